#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

#include "report/Definition.h"
#include "report/Rows.h"
#include "reports/logic/HoursReports.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QDateEdit;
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
                 const std::function<report::Definition()>& definition,
                 const report::Rows& rows);

/// The month tables hold twelve month columns: a longer period is refused
/// with a message saying so. True when the period fits.
bool PeriodFitsMonthColumns(QWidget* parent, const QDate& from, const QDate& to);

/// The note a launcher with month columns shows while its period is longer
/// than twelve months (hidden otherwise; UpdateLongPeriodNote).
QLabel* LongPeriodNote(QWidget* parent);
void UpdateLongPeriodNote(QLabel* note, const QDate& from, const QDate& to, bool monthColumns);

// --- Pieces of the report dialogs ------------------------------------------

/// A date picker "dd.mm.yyyy" named `name`.
QDateEdit* DateEdit(const QString& name, const QDate& date, QWidget* parent);
/// A choice box of keys and names named `name` (nothing chosen).
QComboBox* KeyBox(const QString& name, QWidget* parent);
/// Reads the box's rows (key, name) with `sql` again, keeping the chosen key
/// when it is still there. A database error is told to the user.
void FillKeyBox(QWidget* parent, QComboBox* box, db::Database& db, const QString& sql);
/// The chosen key, -1 when nothing is chosen.
int ChosenKey(const QComboBox* box);
/// Chooses `key`; a key the box does not hold (-1 included) leaves it empty.
void ChooseKey(QComboBox* box, int key);
/// The box with its clear button `clearName` (hint `hint`) beside it.
QHBoxLayout* WithClearButton(QComboBox* box, const QString& clearName, const QString& hint);
/// Radio buttons `name`_0, `name`_1, ... of `items` in `box`, in one group
/// named `name` whose ids are the items' positions.
QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& items, const QString& name);
/// A push button named `name`.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent);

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
