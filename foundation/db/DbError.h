#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace dx::db {

class Database;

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

/// The attachment's connection to the server is gone: the server was
/// restarted or stopped, the network failed, the server ended the attachment,
/// or it stopped answering (ConnectParams::answerTimeout). Whatever the
/// attachment had not committed is lost. Every later use of the Database
/// throws this too, until Database::reconnect() attaches anew.
class ConnectionLost : public DbError {
public:
    ConnectionLost(QString where, QString message, long engineCode, std::weak_ptr<Database*> db,
                   bool serverSilent = false, unsigned generation = 0);
    /// The Database that lost its connection, or nullptr when it no longer
    /// exists. Only for the GUI thread that used it.
    Database* database() const;
    /// Whether `other` was met on the same Database object (also after it
    /// is gone: a later Database is never the same).
    bool sameDatabase(const ConnectionLost& other) const {
        return !m_db.owner_before(other.m_db) && !other.m_db.owner_before(m_db);
    }
    /// The attachment the failure belongs to (Database::generation() when it
    /// was met): smaller than the Database's generation once it attached
    /// anew or tried to.
    unsigned generation() const { return m_generation; }
    /// Whether the connection was ended because the server stopped
    /// answering (taken for gone, or the user stopped waiting): attaching
    /// again at once would most likely wait for it the same way.
    bool serverSilent() const { return m_serverSilent; }

private:
    std::weak_ptr<Database*> m_db;
    bool m_serverSilent;
    unsigned m_generation;
};

/// Receives every ConnectionLost the access layer throws, just before it is
/// thrown, on the thread that met it: the window layer's one path of a lost
/// connection installs itself here (widgets/LostConnection.h), so that a
/// loss met where nobody can tell the user (a list painting, a detail list
/// following its master) still reaches the user, once. It must not throw.
/// An empty function removes it.
using LossHook = std::function<void(const ConnectionLost&)>;
void SetLossHook(LossHook hook);
/// Hands `lost` to the hook (the access layer's own use).
void NoticeLoss(const ConnectionLost& lost);

/// Thrown when text holds a character that the windows-1257 code page cannot
/// store; nothing is sent to the server. The character is a whole code point
/// (an emoji is one character, not two halves of a surrogate pair).
class EncodingError : public DbError {
public:
    explicit EncodingError(char32_t character);
    char32_t character() const { return m_character; }

private:
    char32_t m_character;
};

/// What a failure to reach or use the database means, in Latvian, with
/// what the user can do, followed by the server's own text: for the
/// failures of the connection (no server, a lost connection, the server's
/// login refused, a database shut down or not found). Empty for any other
/// failure, which is shown as "Sistēmas kļūda: " + the server's text.
QString ConnectionAdvice(const DbError& error);

/// Whether the server refused a write because another transaction holds the
/// row: changed and not yet committed, or committed after this transaction
/// began (the lock conflict of a transaction that does not wait, the
/// deadlock and update conflict of one that does).
bool IsUpdateConflict(const DbError& error);

}  // namespace dx::db
