#pragma once

#include <QWidget>
#include <functional>

#include "report/Definition.h"
#include "report/Rows.h"
#include "reports/logic/HoursReports.h"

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

/// A report of the time-report kind: the organisation's name and the rows
/// read by `read`, then the preview of `define`'s layout.
template <class Input>
bool ShowTimeReport(QWidget* parent, db::Database& db, Input input,
                    report::Rows (*read)(db::Database&, const Input&),
                    report::Definition (*define)(const Input&)) {
    report::Rows rows;
    return ReadAndShow(
        parent,
        [&] {
            input.organisation = ReadOrganisationName(db);
            rows = read(db, input);
        },
        [&] { return define(input); }, rows);
}

}  // namespace dx::reports
