#pragma once

#include <ibase.h>

namespace dx::db {

class Database;

/// A read-committed, record-version, no-wait read/write transaction. It
/// starts on first use; the retaining forms keep it usable afterwards.
/// A transaction still active when destroyed is rolled back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// The handle for a call; starts the transaction when it is not active.
    isc_tr_handle* handle();
    bool isActive() const { return m_handle != 0; }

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
    isc_tr_handle m_handle = 0;
};

}  // namespace dx::db
