#pragma once

class QWidget;

namespace dx::data {
class Dataset;
}
namespace dx::util {
struct NumberedTable;
}

namespace dx::kit {

/// Writes the current row of `record` through `data::WriteNumbered` with its
/// errors shown: the notices of numbers another user took meanwhile as
/// information boxes, a failure (or no number left) as an error, the row
/// then staying in editing. True when written.
bool WriteNumbered(QWidget* window, data::Dataset& record, bool inserting,
                   const util::NumberedTable& table);

}  // namespace dx::kit
