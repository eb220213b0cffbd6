#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

#include "core/Organisation.h"
#include "report/Definition.h"
#include "report/Rows.h"
#include "reports/logic/HoursReports.h"

class QDialog;
class QLabel;
class QHBoxLayout;
class QPushButton;

namespace dx::db {
class Database;
}

namespace dx::reports {

/// Reads a report's rows with `read` and shows them in the preview; a database error or a
/// time that cannot be read is told to the user and nothing is shown.
/// Returns whether the report was shown.
bool ReadAndShow(QWidget* parent, const std::function<void()>& read,
                 const std::function<report::Definition()>& definition, const report::Rows& rows);

/// The month tables hold twelve month columns: a longer period is refused
/// with a message saying so. True when the period fits.
bool PeriodFitsMonthColumns(QWidget* parent, const QDate& from, const QDate& to);

/// The note a launcher with month columns shows while its period is longer
/// than twelve months (hidden otherwise; UpdateLongPeriodNote).
QLabel* LongPeriodNote(QWidget* parent);
void UpdateLongPeriodNote(QLabel* note, const QDate& from, const QDate& to, bool monthColumns);

// --- Pieces of the report dialogs ------------------------------------------

/// The row of a report dialog's buttons: `leading` (such as
/// "&Atlase/Kārtošana") at the left when given, `run` (made the default
/// button) and the button `closeName` that closes the dialog at the right.
QHBoxLayout* ReportButtons(QDialog* dialog, QPushButton* run, const QString& closeName,
                           const QString& closeCaption, QWidget* leading = nullptr);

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
            input.organisation = core::ReadOrganisation(db).name.trimmed();
            rows = read(db, input);
        },
        [&] { return define(input); }, rows);
}

}  // namespace dx::reports
