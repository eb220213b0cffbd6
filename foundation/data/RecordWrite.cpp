#include "data/RecordWrite.h"

#include "data/Dataset.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "util/Numbers.h"

namespace dx::data {

namespace {

// Runs `work`, which ends with the commit; on any failure rolls the
// command's writes back and passes the failure on.
void undoOnFailure(db::Database& db, const std::function<void()>& work) {
    db::Transaction& transaction = db.defaultTransaction();
    try {
        work();
    } catch (...) {
        try {
            if (transaction.isActive()) transaction.rollbackWork();
        } catch (const db::DbError&) {
            // The original failure is the one to show; a connection that
            // cannot even roll back reports itself at its next use.
        }
        throw;
    }
}

}  // namespace

void WriteAndCommit(db::Database& db, const std::function<void()>& work) {
    undoOnFailure(db, [&] {
        work();
        db.defaultTransaction().commitWork();
    });
}

void WriteRecord(Dataset& record, const std::function<void()>& alongside) {
    db::Database& db = record.database();
    undoOnFailure(db, [&] {
        if (alongside) alongside();
        // The commit is the post's last step: the record leaves editing only
        // once the database holds it.
        record.post([&] { db.defaultTransaction().commitWork(); });
    });
}

QString WriteNumbered(Dataset& record, bool inserting, const util::NumberedTable& table,
                      const std::function<void(const QString&)>& notice) {
    // Numbers other users take while one save goes on, before it gives up:
    // far more than a few workstations can take at one moment.
    constexpr int kMaxTakenNumbers = 50;
    for (int tries = 0;; ++tries) {
        try {
            WriteRecord(record);
            return {};
        } catch (const db::DbError& e) {
            if (!inserting || tries >= kMaxTakenNumbers || !util::IsNumberTakenMeanwhile(e)) throw;
        }
        const util::NumberResult next =
            util::NumberAfterTaken(record.database(), table, record.value(table.column).toString());
        if (notice)
            for (const QString& text : next.notices) notice(text);
        if (!next.ok) return next.error;
        record.setValue(table.column, next.number);
    }
}

}  // namespace dx::data
