#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace dx::db {

class Database;
class Transaction;

/// The kind of a result column, as the server describes it.
enum class FieldType { Integer, SmallInt, BigInt, Double, Numeric, Timestamp, Date, Time, Text, TextBlob, BinaryBlob, Boolean, Other };

/// One result column of a prepared statement.
struct FieldInfo {
    QString name;      ///< the alias (or column name), upper case
    QString relation;  ///< the table it comes from, empty for expressions
    FieldType type = FieldType::Other;
    int size = 0;  ///< characters for text, bytes otherwise
    int scale = 0; ///< decimal places for exact numerics
    bool nullable = true;
};

/// A prepared SQL statement with named parameters (":NAME"; one name may
/// appear several times and all of its places get the value). Values cross as
/// QVariant: a null QVariant is SQL NULL; QString text (windows-1257, refused
/// with EncodingError when a character does not fit); int, qint64, double;
/// QDate and QDateTime for dates (dialect 1 DATE holds date and time);
/// QByteArray for binary blobs. Results come back the same way: timestamps as
/// QDateTime, text blobs as QString, other blobs as QByteArray.
///
/// Rows are fetched one at a time with next(); nothing is read ahead.
///
/// Preparing costs the server a few calls, so a statement's preparation is
/// kept when it goes and taken by the next statement of the same text on the
/// same attachment (StatementCache): a helper that runs one statement a call
/// prepares it once. A statement that changes the database's definition is
/// never kept, and running one lets every kept preparation go.
///
/// A statement outlives a reconnect of its database: the next execute()
/// prepares it again on the new attachment, with the parameter values set. A
/// cursor opened before the reconnect is gone (next() throws DbError).
/// Failures throw DbError; a lost connection throws ConnectionLost.
class Statement {
public:
    /// Prepares `sql` in the database's default transaction.
    Statement(Database& db, const QString& sql);
    /// Prepares `sql` to run in `tr` (which must outlive the statement).
    Statement(Database& db, Transaction& tr, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Sets a parameter by name (case-insensitive). Throws DbError for a name
    /// that the statement does not have. Values stay set for the next execute.
    Statement& set(const QString& name, const QVariant& value);
    bool hasParam(const QString& name) const;
    /// The distinct parameter names, upper case, in order of first appearance.
    QStringList paramNames() const;
    /// Sets every parameter to NULL.
    void clearParams();

    /// Runs the statement. A select opens its cursor (read it with next());
    /// an INSERT ... RETURNING or procedure call makes its one row available
    /// through next(). A cursor left open is closed first.
    void execute();
    /// execute() in `tr` instead of the transaction given at construction
    /// (another transaction of the same database, which must outlive the
    /// statement); later calls keep it.
    void executeIn(Transaction& tr);
    /// Moves to the next row; false at the end.
    bool next();
    /// Closes an open cursor (the statement stays prepared).
    void close();

    int columnCount() const { return int(m_fields.size()); }
    const FieldInfo& field(int index) const { return m_fields.at(index); }
    /// The index of a column by name (case-insensitive), or -1.
    int fieldIndex(const QString& name) const;

    /// The current row's value of a column. Throws DbError for an unknown name.
    QVariant value(int index);
    QVariant value(const QString& name);

    /// Rows inserted, updated or deleted by the last execute.
    int affectedRows();

    /// Convenience: execute and return the first column of the first row
    /// (a null QVariant when there is no row).
    QVariant scalar();

    /// The server's plan of the prepared statement, as it would run now, e.g.
    /// "PLAN JOIN (O_SERVIS_PIET ORDER IX_O_SERVIS_PIET_DATUMS_DESC, ...)":
    /// which indexes it walks, for which order, and which streams it sorts.
    /// Leading and trailing white space is removed; empty for a statement
    /// the server plans nothing for. Throws DbError.
    QString plan();

    /// The engine's handle and data areas, with what its preparation found
    /// (Statement.cpp); kept by the attachment's StatementCache between
    /// uses of the same text.
    struct Engine;

private:
    void prepare();
    void prepareAgainIfStale();
    void bindInput(int index, const QVariant& value);
    void forgetCursor();

    Database& m_db;
    Transaction* m_tr;
    QString m_sql;
    unsigned m_cursorStart = 0;  // the transaction's start the open cursor belongs to
    // Made before prepare() runs, so a constructor that throws still frees
    // the handle.
    std::unique_ptr<Engine> m_engine;
    int m_type = 0;
    bool m_cursorOpen = false;
    bool m_singletonPending = false;
    bool m_singletonRow = false;
    QStringList m_paramNames;  // one per marker
    std::vector<QVariant> m_paramValues;
    std::vector<FieldInfo> m_fields;
};

}  // namespace dx::db
