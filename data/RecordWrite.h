#pragma once

#include <functional>

namespace dx::db {
class Database;
}

namespace dx::data {

class Dataset;

/// The one way a command writes: its statements run in the connection's
/// default transaction and are committed (commit retaining) together; when
/// any of them or the commit fails, the transaction is rolled back retaining
/// and the exception is passed on. Every command commits its own work, so
/// the rollback undoes only this command's writes.
///
/// `work` runs the command's statements. Throws whatever `work` or the
/// commit throws (db::DbError, DataError); a failed rollback is not reported
/// over the original failure.
void WriteAndCommit(db::Database& db, const std::function<void()>& work);

/// Posts the record being edited in `record` and commits it, with the
/// statements of `alongside` (run first, in the same transaction: a
/// parent's status, the rows a rejection carries over to). On any failure of
/// `alongside`, the post or the commit, nothing is written, the record stays
/// in edit or insert with every value as typed, and the exception is passed
/// on for the window to show.
void WriteRecord(Dataset& record, const std::function<void()>& alongside = {});

}  // namespace dx::data
