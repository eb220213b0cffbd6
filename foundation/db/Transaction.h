#pragma once

#include <memory>

namespace dx::db {

class Database;
class Statement;
struct TransactionHandle;  // the engine's handle, complete only inside db/ (db/Engine.h)

/// A read-committed, record-version, no-wait transaction: read/write, or
/// read-only (which on Firebird 3 holds back no garbage collection, however
/// long it stays open). It starts on first use; the retaining forms keep it
/// usable afterwards. A transaction still active when destroyed is rolled
/// back.
///
/// A transaction begun on an attachment that has since been replaced
/// (Database::reconnect) is gone with it: it counts as not active, its next
/// use starts a new one, and committing it fails, since its work was lost.
class Transaction {
public:
    enum class Kind { ReadWrite, ReadOnly };

    explicit Transaction(Database& db, Kind kind = Kind::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// The engine's transaction for the access layer's own calls; starts the
    /// transaction when it is not active.
    TransactionHandle& handle();
    /// Whether the transaction has started and not yet ended.
    bool isActive() const;

    /// Ends the transaction, making its work permanent. Throws DbError (or
    /// ConnectionLost) when the server refuses or the transaction was lost.
    void commit();
    /// Ends the transaction, undoing its work. A lost one just ends.
    void rollback();
    /// Makes the work permanent and visible to others; the transaction stays open.
    void commitRetaining();
    /// Undoes the work since the last commit; the transaction stays open.
    void rollbackRetaining();

    /// What a command calls after its writes: makes them permanent with a
    /// commit that ends the transaction, so it holds back no old record
    /// versions, unless a cursor is open in it (then commit retaining, which
    /// keeps the cursor). The next use starts a new transaction. Throws as
    /// commit().
    void commitWork();
    /// Undoes a command's writes after a failure: rollback, or rollback
    /// retaining while a cursor is open in the transaction.
    void rollbackWork();
    /// Cursors opened in this transaction and not yet closed.
    int openCursors() const { return m_openCursors; }
    /// Whether statements other than selects ran in it since it started or
    /// last committed or rolled back: work that only this transaction sees.
    bool hasUncommittedWork() const { return m_written && isActive(); }

    Database& database() { return m_db; }

private:
    friend class Statement;
    void start();
    bool isStale() const;
    void dropStale();
    /// Statement's bookkeeping of the cursors it opens here; `start` names
    /// the start of the transaction the cursor was opened in.
    unsigned cursorOpened();
    void cursorClosed(unsigned start);
    void wrote() { m_written = true; }

    Database& m_db;
    Kind m_kind;
    std::unique_ptr<TransactionHandle> m_handle;
    unsigned m_generation = 0;  // the attachment the handle belongs to
    unsigned m_starts = 0;      // counts starts; cursors belong to one of them
    int m_openCursors = 0;
    bool m_written = false;
};

}  // namespace dx::db
