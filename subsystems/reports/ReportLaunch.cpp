/*
 * Shared helpers for the report dialogs. ReadAndShow runs a read step and, only when it succeeds,
 * builds the definition and opens the preview; the other helpers warn about periods longer than
 * the twelve month columns and build the standard button row.
 */
#include "reports/ReportLaunch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "db/Database.h"
#include "kit/FormBuilder.h"
#include "util/Times.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::reports {

bool ReadAndShow(QWidget* parent, const std::function<void()>& read,
                 const std::function<report::Definition()>& definition, const report::Rows& rows) {
    bool ok = false;
    try {
        // TryDataAction reports database errors itself and returns false; the two time errors are
        // caught here instead, each shown with its text.
        ok = widgets::TryDataAction(parent, read);
    } catch (const UnreadableTime& e) {
        widgets::Dialogs::error(
            parent, QStringLiteral("Laiku \"%1\" nevar nolasīt (%2); atskaite netiek veidota.")
                        .arg(e.text(), e.sheet()));
        // Every failure returns before definition() is called, so no definition is built from
        // half-read input.
        return false;
    } catch (const util::ConversionError& e) {
        widgets::Dialogs::error(
            parent,
            QStringLiteral("Laiku \"%1\" nevar nolasīt; atskaite netiek veidota.").arg(e.text()));
        return false;
    }
    if (!ok) return false;
    // definition() runs after the read, so a lambda that uses fields set during reading, like the
    // organisation in ShowTimeReport, sees them.
    return widgets::PreviewReport(parent, definition(), rows);
}

bool PeriodFitsMonthColumns(QWidget* parent, const QDate& from, const QDate& to) {
    // A period that fits passes silently; only a longer one shows the warning.
    if (!LongerThanTwelveMonths(from, to)) return true;
    widgets::Dialogs::warning(parent,
                              "Periods ir garāks par 12 mēnešiem: atskaitē ir tikai 12 mēnešu "
                              "kolonnas. Lūdzu, izvēlieties īsāku periodu.");
    return false;
}

QLabel* LongPeriodNote(QWidget* parent) {
    auto* note = new QLabel("Periods ir garāks par 12 mēnešiem", parent);
    note->setObjectName("lblPeriodsGars");
    note->setStyleSheet("color: #a00000");
    // The note is created hidden; UpdateLongPeriodNote shows it.
    note->setVisible(false);
    return note;
}

void UpdateLongPeriodNote(QLabel* note, const QDate& from, const QDate& to, bool monthColumns) {
    // The note shows only when the report uses month columns and the period is longer than twelve
    // months.
    note->setVisible(monthColumns && LongerThanTwelveMonths(from, to));
}

QHBoxLayout* ReportButtons(QDialog* dialog, QPushButton* run, const QString& closeName,
                           const QString& closeCaption, QWidget* leading) {
    // As the default button, run is triggered by Enter in the dialog.
    run->setDefault(true);
    QPushButton* close = kit::FormBuilder(dialog).Button(closeName, closeCaption);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    auto* row = new QHBoxLayout;
    if (leading) row->addWidget(leading);
    // The stretch keeps leading at the left edge and run and close at the right.
    row->addStretch(1);
    row->addWidget(run);
    row->addWidget(close);
    return row;
}

}  // namespace dx::reports
