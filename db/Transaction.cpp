/*
 * Wraps one Firebird transaction on a Database's attachment. The handle stays 0 until handle()
 * starts the transaction with a read/write, read-committed, record-version, no-wait parameter
 * block. Every ending form does nothing while the handle is 0. The retaining forms keep the same
 * handle open.
 */
#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Engine.h"

namespace dx::db {

Transaction::Transaction(Database& db)
    : m_db(db), m_handle(std::make_unique<TransactionHandle>()) {}

// The status is not checked because a destructor cannot report a failure.
Transaction::~Transaction() {
    if (m_handle->value) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &m_handle->value);
    }
}

bool Transaction::isActive() const { return m_handle->value != 0; }

void Transaction::start() {
    // The attachment must be open first; otherwise the start is refused here without calling the
    // engine.
    if (!m_db.isAttached()) throw DbError("start transaction", "Nav savienojuma ar datu bāzi.");
    static const char tpb[] = {isc_tpb_version3,      isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version,   isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    // One attachment: the transaction spans only this database.
    isc_start_transaction(status, &m_handle->value, 1, &m_db.handle().value, short(sizeof tpb),
                          tpb);
    throwIfError(status, "start transaction");
}

TransactionHandle& Transaction::handle() {
    if (!m_handle->value) start();
    return *m_handle;
}

void Transaction::commit() {
    if (!m_handle->value) return;
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle->value);
    throwIfError(status, "commit");
}

void Transaction::rollback() {
    if (!m_handle->value) return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle->value);
    throwIfError(status, "rollback");
}

void Transaction::commitRetaining() {
    if (!m_handle->value) return;
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &m_handle->value);
    throwIfError(status, "commit retaining");
}

void Transaction::rollbackRetaining() {
    if (!m_handle->value) return;
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &m_handle->value);
    throwIfError(status, "rollback retaining");
}

}  // namespace dx::db
