#pragma once

#include <ibase.h>

#include <QString>
#include <memory>

namespace dx::db {

class Transaction;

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
    /// first (the session's work is never silently dropped). Safe to call twice.
    void detach();
    bool isAttached() const { return m_handle != 0; }

    /// The transaction every window shares.
    Transaction& defaultTransaction() { return *m_default; }

    const ConnectParams& params() const { return m_params; }

    /// True when `location` names a server ("host:path"); false for a local
    /// file path. A one-letter prefix ("C:") counts as a local drive.
    static bool isServerLocation(const QString& location);

    isc_db_handle* handle() { return &m_handle; }

private:
    explicit Database(ConnectParams params);

    ConnectParams m_params;
    isc_db_handle m_handle = 0;
    std::unique_ptr<Transaction> m_default;
};

}  // namespace dx::db
