/*
 * Wraps data::WriteNumbered with dialogs: its notices become information boxes and a returned
 * error string becomes an error box.
 */
#include "kit/NumberedWrite.h"

#include "data/RecordWrite.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::kit {

bool WriteNumbered(QWidget* window, data::Dataset& record, bool inserting,
                   const util::NumberedTable& table) {
    QString error;
    // A false TryDataAction result returns false at once, without looking at the error text.
    if (!widgets::TryDataAction(window, [&] {
            error = data::WriteNumbered(record, inserting, table, [&](const QString& notice) {
                widgets::Dialogs::information(window, notice);
            });
        }))
        return false;
    // An empty error string means the row was written.
    if (error.isEmpty()) return true;
    widgets::Dialogs::error(window, error);
    return false;
}

}  // namespace dx::kit
