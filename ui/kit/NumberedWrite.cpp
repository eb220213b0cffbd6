#include "kit/NumberedWrite.h"

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "util/Numbers.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::kit {
namespace {

// Numbers other users take while one save goes on, before it gives up: far
// more than a few workstations can take at one moment.
constexpr int kMaxTakenNumbers = 50;

}  // namespace

bool WriteNumbered(QWidget* window, data::Dataset& record, bool inserting,
                   const util::NumberedTable& table) {
    using widgets::TryDataAction;
    for (int tries = 0;; ++tries) {
        bool taken = false;
        const bool ok = TryDataAction(window, [&] {
            try {
                data::WriteRecord(record);
            } catch (const db::DbError& e) {
                if (!inserting || tries >= kMaxTakenNumbers || !util::IsNumberTakenMeanwhile(e))
                    throw;
                taken = true;
            }
        });
        if (!ok) return false;
        if (!taken) return true;
        util::NumberResult next;
        if (!TryDataAction(window, [&] {
                next = util::NumberAfterTaken(record.database(), table,
                                              record.value(table.column).toString());
            }))
            return false;
        for (const QString& notice : next.notices) widgets::Dialogs::information(window, notice);
        if (!next.ok) {
            widgets::Dialogs::error(window, next.error);
            return false;
        }
        if (!TryDataAction(window, [&] { record.setValue(table.column, next.number); }))
            return false;
    }
}

}  // namespace dx::kit
