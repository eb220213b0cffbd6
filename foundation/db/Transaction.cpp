/*
 * Wraps an engine transaction handle that starts lazily on the first handle() and is tied to the
 * attachment generation current at that start. After a reconnect the generation no longer matches,
 * so each entry point first drops the stale handle without calling the engine, and commit then
 * reports the lost work. Statement reports its cursors through cursorOpened and cursorClosed, and
 * that count decides whether commitWork and rollbackWork end the transaction or use the retaining
 * forms that keep cursors usable.
 */
#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Engine.h"

namespace dx::db {

Transaction::Transaction(Database& db, Kind kind)
    : m_db(db), m_kind(kind), m_handle(std::make_unique<TransactionHandle>()) {}

Transaction::~Transaction() {
    // Only a live handle on the current, still attached connection is rolled back.
    if (m_handle->value && !isStale() && m_db.isAttached()) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &m_handle->value);
    }
}

bool Transaction::isStale() const { return m_handle->value && m_generation != m_db.generation(); }

void Transaction::dropStale() {
    // The attachment it belonged to is gone, and the engine's handle with it.
    m_handle->value = 0;
    m_openCursors = 0;
}

bool Transaction::isActive() const { return m_handle->value != 0 && !isStale(); }

void Transaction::start() {
    m_db.requireUsable("start transaction");
    static const char readWrite[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_nowait};
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};
    const bool reading = m_kind == Kind::ReadOnly;
    ISC_STATUS_ARRAY status;
    m_db.call([&] {
        isc_start_transaction(status, &m_handle->value, 1, &m_db.handle().value,
                              short(reading ? sizeof readOnly : sizeof readWrite),
                              reading ? readOnly : readWrite);
    });
    check(m_db, status, "start transaction");
    // isStale compares against this generation, and bumping m_starts makes cursors from earlier
    // starts unrecognisable to cursorClosed.
    m_generation = m_db.generation();
    ++m_starts;
    m_openCursors = 0;
    m_written = false;
}

TransactionHandle& Transaction::handle() {
    if (isStale()) dropStale();
    if (!m_handle->value) start();
    return *m_handle;
}

void Transaction::commit() {
    // A lost transaction's work cannot be committed: requireUsable gets the first chance to report
    // the dead connection, and otherwise the DbError says the work was not saved.
    if (isStale()) {
        dropStale();
        m_db.requireUsable("commit");
        throw DbError("commit", "Savienojums ar datu bāzi tika pārtraukts; darbs nav saglabāts.");
    }
    // Never started, or already ended: there is nothing to commit.
    if (!m_handle->value) return;
    m_db.requireUsable("commit");
    ISC_STATUS_ARRAY status;
    m_db.call([&] { isc_commit_transaction(status, &m_handle->value); });
    check(m_db, status, "commit");
    m_openCursors = 0;
    m_written = false;
}

void Transaction::rollback() {
    if (isStale()) dropStale();
    if (!m_handle->value) return;
    if (m_db.isLost()) {
        // The server undid it when the connection went.
        m_handle->value = 0;
        m_openCursors = 0;
        return;
    }
    ISC_STATUS_ARRAY status;
    m_db.call([&] { isc_rollback_transaction(status, &m_handle->value); });
    check(m_db, status, "rollback");
    m_openCursors = 0;
    m_written = false;
}

void Transaction::commitRetaining() {
    // Delegating to commit drops the stale handle and throws the same lost-work error.
    if (isStale()) {
        commit();  // reports the lost work
        return;
    }
    if (!m_handle->value) return;
    m_db.requireUsable("commit retaining");
    ISC_STATUS_ARRAY status;
    m_db.call([&] { isc_commit_retaining(status, &m_handle->value); });
    check(m_db, status, "commit retaining");
    // Cursors stay open across a retaining commit, so the open-cursor count is kept.
    m_written = false;
}

void Transaction::rollbackRetaining() {
    if (isStale()) dropStale();
    if (!m_handle->value) return;
    m_db.requireUsable("rollback retaining");
    ISC_STATUS_ARRAY status;
    m_db.call([&] { isc_rollback_retaining(status, &m_handle->value); });
    check(m_db, status, "rollback retaining");
    m_written = false;
}

void Transaction::commitWork() {
    // Ending the transaction would close its open cursors. A stale transaction has none left to
    // keep, so it goes to commit, which throws.
    if (m_openCursors > 0 && !isStale())
        commitRetaining();
    else
        commit();
}

void Transaction::rollbackWork() {
    if (m_openCursors > 0 && !isStale())
        rollbackRetaining();
    else
        rollback();
}

unsigned Transaction::cursorOpened() {
    ++m_openCursors;
    return m_starts;
}

// Example: a cursor opened at start 3 outlives a commit and a new start 4. Closing it passes 3, so
// the new transaction's count is untouched.
void Transaction::cursorClosed(unsigned start) {
    if (start == m_starts && m_openCursors > 0) --m_openCursors;
}

}  // namespace dx::db
