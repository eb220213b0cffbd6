#pragma once

#include <QWidget>
#include <functional>

#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

/// Reads a report's rows with `read` and shows them in the preview; a database error or a
/// time that cannot be read is told to the user and nothing is shown.
/// Returns whether the report was shown.
bool ReadAndShow(QWidget* parent, const std::function<void()>& read,
                 const std::function<report::Definition()>& definition,
                 const report::Rows& rows);

}  // namespace dx::reports
