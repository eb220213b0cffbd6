#pragma once

#include <memory>

namespace dx::db {

class Database;
struct TransactionHandle;  // the engine's handle, complete only inside db/ (db/Engine.h)

/// A read-committed, record-version, no-wait read/write transaction. It
/// starts on first use; the retaining forms keep it usable afterwards.
/// A transaction still active when destroyed is rolled back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// The engine's transaction for the access layer's own calls; starts the
    /// transaction when it is not active.
    TransactionHandle& handle();
    /// Whether the transaction has started and not yet ended.
    bool isActive() const;

    void commit();
    void rollback();
    /// Makes the work permanent and visible to others; the transaction stays open.
    void commitRetaining();
    /// Undoes the work since the last commit; the transaction stays open.
    void rollbackRetaining();

    Database& database() { return m_db; }

private:
    void start();

    Database& m_db;
    std::unique_ptr<TransactionHandle> m_handle;
};

}  // namespace dx::db
