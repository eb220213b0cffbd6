#pragma once

class QWidget;

namespace dx::data {
class Dataset;
}
namespace dx::util {
struct NumberedTable;
}

namespace dx::kit {

/// Writes the current row of `record` (`data::WriteRecord`, one commit) with
/// its errors shown. A new row whose number (the column of `table`) another
/// user stored between the save's checks and this post
/// (util::IsNumberTakenMeanwhile) takes the next free number
/// (util::NumberAfterTaken, its notices shown as information boxes) and is
/// written again; after 50 such numbers, or when no number is left, it stays
/// in editing. True when written.
bool WriteNumbered(QWidget* window, data::Dataset& record, bool inserting,
                   const util::NumberedTable& table);

}  // namespace dx::kit
