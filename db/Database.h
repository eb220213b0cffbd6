#pragma once

#include <QString>
#include <memory>

namespace dx::db {

class Transaction;
struct AttachmentHandle;  // the engine's handle, complete only inside db/ (db/Engine.h)

/// Where and as whom to connect. A location "server:path" (or
/// "server/port:path") goes to a Firebird server; any other location is a
/// local database file opened by the embedded engine, which needs no password.
struct ConnectParams {
    QString location;
    QString user = "SYSDBA";
    QString password;
    QString role;
};

/// One attachment to a database, in SQL dialect 1 with the WIN1257 character
/// set, and its default transaction (read committed, record version, no wait,
/// started on first use). Not copyable; not thread-safe: one GUI thread uses it.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Creates a new database file (dialect 1, default character set WIN1257)
    /// and returns it attached. Throws DbError when the file exists, the
    /// folder is missing or the server refuses.
    static std::unique_ptr<Database> create(const ConnectParams& params, int pageSize = 8192);

    /// Attaches to an existing database. Throws DbError on failure.
    static std::unique_ptr<Database> attach(const ConnectParams& params);

    /// Ends the attachment. A default transaction still open is committed
    /// first (the session's work is never silently dropped). When that commit
    /// fails, the transaction is rolled back, the attachment still ends, and
    /// the commit's DbError is thrown. Safe to call twice.
    void detach();
    /// Whether the attachment is open (false after detach()).
    bool isAttached() const;

    /// The transaction every window shares.
    Transaction& defaultTransaction() { return *m_default; }

    const ConnectParams& params() const { return m_params; }

    /// True when `location` names a server ("host:path"); false for a local
    /// file path. A one-letter prefix ("C:") counts as a local drive.
    static bool isServerLocation(const QString& location);

    /// The engine's attachment, for the access layer's own calls.
    AttachmentHandle& handle() { return *m_handle; }

private:
    explicit Database(ConnectParams params);

    ConnectParams m_params;
    std::unique_ptr<AttachmentHandle> m_handle;
    std::unique_ptr<Transaction> m_default;
};

}  // namespace dx::db
