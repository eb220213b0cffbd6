#pragma once

#include <QString>
#include <stdexcept>

namespace dx::db {

/// A failure reported by the database engine or found by this layer before
/// calling it. Carries the server's message text, its SQL code and the first
/// engine (gds) code, and the operation that failed.
class DbError : public std::runtime_error {
public:
    DbError(QString where, QString message, int sqlCode = 0, long engineCode = 0);

    /// The server's text (or this layer's own text), without the location.
    const QString& message() const { return m_message; }
    /// The operation that failed, e.g. "prepare" or "attach".
    const QString& where() const { return m_where; }
    int sqlCode() const { return m_sqlCode; }
    long engineCode() const { return m_engineCode; }

private:
    QString m_where;
    QString m_message;
    int m_sqlCode;
    long m_engineCode;
};

/// Thrown when text holds a character that the windows-1257 code page cannot
/// store; nothing is sent to the server.
class EncodingError : public DbError {
public:
    explicit EncodingError(QChar character);
    QChar character() const { return m_character; }

private:
    QChar m_character;
};

}  // namespace dx::db
