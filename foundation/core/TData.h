#pragma once

#include <QVariantMap>
#include <memory>

#include "core/Session.h"
#include "db/Database.h"

namespace dx::core {

/// The application data module and context: the one database connection
/// and default transaction every window shares, the session, and the
/// organisation's and this program's settings rows (N_ISI, N_ISI2). The
/// program makes one and hands it to the windows; a test makes its own.
///
/// The connection keeps the location, user and password of the login: after
/// a lost connection it attaches anew with them (db::Database::reconnect,
/// which widgets::TryDataAction calls), and the Database object, which every
/// window holds, stays the same.
class TData {
public:
    TData() = default;
    ~TData();
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    /// Connects to `location` with the user and password of the settings
    /// store (section "Connection"), closing any earlier connection first.
    /// A server connection takes its timeouts from the same section
    /// ("ConnectTimeout", "AnswerTimeout", in seconds; see db::ConnectParams)
    /// when they are set. Throws db::DbError.
    void Connect(const QString& location);
    /// Closes the connection (committing the default transaction's work).
    void Disconnect();
    bool IsConnected() const { return m_db && m_db->isAttached(); }

    /// The connection; throws db::DbError when there is none.
    db::Database& Database();
    /// Uses an already attached database (tests, tools). Takes ownership.
    void UseDatabase(std::unique_ptr<db::Database> database);

    /// Commits the default transaction's work (Transaction::commitWork):
    /// what a command calls after its writes when it does not write through
    /// data::WriteAndCommit. Throws db::DbError.
    void CommitWork();
    /// Undoes the default transaction's uncommitted work
    /// (Transaction::rollbackWork). Throws db::DbError.
    void RollbackWork();
    /// Ends the write transaction when it holds no uncommitted work and no
    /// open cursor: reading between saves (lookups, calculated fields) starts
    /// it, and left open it would hold the database's oldest snapshot until
    /// the next save. The main window calls it while the user is idle. Never
    /// throws: a failure is left for the next command to meet.
    void ReleaseIdleTransaction();

    /// The first row of N_ISI / N_ISI2 as column -> value (empty when none).
    QVariantMap ReadN_ISI();
    QVariantMap ReadN_ISI2();

    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    /// Forgets who was logged in (the state before a login).
    void ResetSession() { m_session = Session(); }

    bool IsPelnaksOrg() const { return m_session.IsPelnaksOrg(); }
    bool IsMorvelaOrg() const { return m_session.IsMorvelaOrg(); }

    /// The connection user and password: settings "Connection"/"User"
    /// (SYSDBA when not set) and "Connection"/"Password" (none built in:
    /// empty when not set, which a server refuses).
    static QString ConnectionUser();
    static QString ConnectionPassword();

private:
    QVariantMap readFirstRow(const QString& table);

    std::unique_ptr<db::Database> m_db;
    Session m_session;
};

}  // namespace dx::core
