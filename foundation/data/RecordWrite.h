#pragma once

#include <QString>
#include <functional>

namespace dx::db {
class Database;
}
namespace dx::util {
struct NumberedTable;
}

namespace dx::data {

class Dataset;

/// The one way a command writes: its statements run in the connection's
/// default transaction and are committed together (Transaction::commitWork:
/// a commit that ends the transaction, so that it holds back no old record
/// versions, unless a cursor is still open in it); when any of them or the
/// commit fails, the command's writes are rolled back
/// (Transaction::rollbackWork) and the exception is passed on. Every command
/// commits its own work, so the rollback undoes only this command's writes.
/// A lost connection comes out as db::ConnectionLost; nothing of the command
/// was written.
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

/// Writes the current row of a numbered register (`WriteRecord`, one
/// commit). A new row (`inserting`) whose number (the column of `table`)
/// another user stored between the save's checks and this post
/// (util::IsNumberTakenMeanwhile) takes the next free number
/// (util::NumberAfterTaken, each of its notices handed to `notice` as it
/// comes) and is written again; after 50 such numbers the database's
/// refusal is passed on. Returns an empty text when written, otherwise the
/// numbering's error (no number left), the row staying in editing. Throws
/// what WriteRecord and the numbering throw.
QString WriteNumbered(Dataset& record, bool inserting, const util::NumberedTable& table,
                      const std::function<void(const QString&)>& notice);

}  // namespace dx::data
