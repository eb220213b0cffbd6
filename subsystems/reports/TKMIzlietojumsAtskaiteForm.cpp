/*
 * Builds the kilometre report dialog: a period defaulting to the current month with a note that
 * always assumes month columns, an optional client picker with a clear button, and a button that
 * reads and shows the report. The client list is read again each time the dialog is shown, so the
 * dialog keeps its choices across shows while newly added clients still appear. The report refuses
 * a period that does not fit its month columns before reading anything.
 */
#include "reports/TKMIzlietojumsAtskaiteForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "reports/ReportLaunch.h"
#include "reports/logic/HoursReports.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbLookupBox.h"
#include "widgets/FieldLink.h"

namespace dx::reports {

TKMIzlietojumsAtskaiteForm::TKMIzlietojumsAtskaiteForm(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    setObjectName("TKMIzlietojumsAtskaiteForm");
    setWindowTitle("Atskaite");
    auto* layout = new QVBoxLayout(this);
    auto* period = new QGroupBox("Laika periods", this);
    auto* form = new QFormLayout(period);
    const kit::FormBuilder make(this);
    const QDate today = util::Clock::today();
    m_from = make.In(period).Date("DatumsNo", util::FirstDayOfMonth(today));
    m_to = make.In(period).Date("DatumsLidz", util::LastDayOfMonth(today));
    form->addRow("No :", m_from);
    form->addRow("Līdz :", m_to);
    m_periodNote = LongPeriodNote(period);
    form->addRow(m_periodNote);
    for (QDateEdit* e : {m_from, m_to})
        connect(e, &QDateEdit::dateChanged, this,
                [this] { UpdateLongPeriodNote(m_periodNote, m_from->date(), m_to->date(), true); });
    layout->addWidget(period);

    m_client = make.Choice("dblcbKlients");
    auto* clientForm = new QFormLayout;
    clientForm->addRow("Klients:",
                       make.WithClearButton(m_client, "SpeedButton1", "Notīrīt klientu"));
    layout->addLayout(clientForm);

    auto* run = make.Button("AtskaiteBitBtn", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* buttons = ReportButtons(this, run, "AizvertBitBtn", "Ai&zvērt");
    layout->addLayout(buttons);
}

void TKMIzlietojumsAtskaiteForm::showEvent(QShowEvent* event) {
    // Reloads before the base show so the list is current when the dialog appears.
    ReloadClients();
    QDialog::showEvent(event);
}

void TKMIzlietojumsAtskaiteForm::ReloadClients() {
    // Clients are listed by name in Latvian sort order, keyed by ISN.
    m_client->readList(m_app.Database(),
                       "SELECT ISN, GNOS FROM N_KLIENT ORDER BY " + db::LatvianOrder("GNOS"));
}

bool TKMIzlietojumsAtskaiteForm::AtskaiteClick() {
    KilometreInput input;
    input.from = m_from->date();
    input.to = m_to->date();
    if (!PeriodFitsMonthColumns(this, input.from, input.to)) return false;
    // The chosen key is passed on as it is; the period check above has already passed.
    input.client = m_client->chosenKey();
    input.title = KilometreTitle(input.from, input.to);
    return ShowTimeReport(this, m_app.Database(), input, &ReadKilometres, &KilometreReport);
}

}  // namespace dx::reports
