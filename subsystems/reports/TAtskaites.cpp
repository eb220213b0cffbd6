/*
 * Builds the general report catalogue: a main group of four report forms, a second group of own
 * forms shown only for the Pelnaks organisation, a period with a long-period note, an
 * invoiced-only switch and buttons for the shared selection builder and for the report. The two
 * radio groups behave as one choice: clicking in either clears the other, so VeidotBitBtnClick
 * tries the main group first, then the own group, and complains when neither has a checked button.
 * Each report gets the period, the invoiced switch and the builder's current outputs through one
 * HoursInput. The builder is fetched through the given function on each use rather than held.
 */
#include "reports/TAtskaites.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Organisation.h"
#include "core/TData.h"
#include "kit/FormBuilder.h"
#include "reports/ReportLaunch.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/OwnForms.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::reports {
TAtskaites::TAtskaites(core::TData& app, std::function<TAtlaseAtsk&()> builder, QWidget* parent)
    : QDialog(parent), m_app(app), m_builder(std::move(builder)) {
    const kit::FormBuilder make(this);
    setObjectName("TAtskaites");
    setWindowTitle("Atskaites");
    auto* layout = new QVBoxLayout(this);

    auto* formBox = new QGroupBox("Atskaites forma", this);
    m_forms = make.RadioButtons(
        formBox, "rgAtskaitesForma",
        {"Summārā ", "Izvērstā ar atšifrējumiem sakārtota pēc klienta",
         "Stundu izlietojums par mēnešiem", "Izvērstā ar atšifrējumiem sakārtota pēc datuma"});
    // Form 0 starts checked, so the own group starts with nothing checked and VeidotBitBtnClick
    // reaches it only after a click in it.
    m_forms->button(0)->setChecked(true);
    connect(m_forms, &QButtonGroup::idClicked, this, [this] { rgAtskaitesFormaClick(); });
    layout->addWidget(formBox);

    m_ownPanel = new QWidget(this);
    m_ownPanel->setObjectName("m_pPanelPelnaks");
    auto* ownLayout = new QVBoxLayout(m_ownPanel);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    auto* ownBox = new QGroupBox("Pelnaka atskaites forma", m_ownPanel);
    m_ownForms = make.RadioButtons(ownBox, "rgPelnakaAtskaitesForma",
                                   {"Stundu izliet. pa mēn. + izrakstīto p/z summas",
                                    "Stundu izlietojums pa aģentiem", "Ar maršruta lapu numuriem"});
    m_ownForms->setExclusive(true);
    connect(m_ownForms, &QButtonGroup::idClicked, this, [this] { rgPelnakaAtskaitesFormaClick(); });
    ownLayout->addWidget(ownBox);
    m_zeroHours = new QCheckBox("Tikai tie klienti, kam patērētas 0 stundas", m_ownPanel);
    m_zeroHours->setObjectName("chbNullesStundas");
    // Stays disabled until own form 0 is chosen; rgPelnakaAtskaitesFormaClick is the only place
    // that enables it.
    m_zeroHours->setEnabled(false);
    ownLayout->addWidget(m_zeroHours);
    // For other organisations the own group is hidden and stays unchecked, so only the main
    // group's four forms can run.
    m_ownPanel->setVisible(app.IsPelnaksOrg());
    layout->addWidget(m_ownPanel);

    auto* period = new QGroupBox("Laika periods", this);
    auto* periodLayout = new QFormLayout(period);
    const QDate today = util::Clock::today();
    // The period defaults to the whole current month, first day to last day.
    m_from = make.In(period).Date("DatumsNo", util::FirstDayOfMonth(today));
    m_to = make.In(period).Date("DatumsLidz", util::LastDayOfMonth(today));
    periodLayout->addRow("No :", m_from);
    periodLayout->addRow("Līdz :", m_to);
    m_periodNote = LongPeriodNote(period);
    periodLayout->addRow(m_periodNote);
    connect(m_from, &QDateEdit::dateChanged, this, [this] { UpdatePeriodNote(); });
    connect(m_to, &QDateEdit::dateChanged, this, [this] { UpdatePeriodNote(); });
    layout->addWidget(period);

    m_invoiced = new QCheckBox("Tikai klienti, kam paredzēts izrakstīt rēķinu", this);
    m_invoiced->setObjectName("chbRekins");
    layout->addWidget(m_invoiced);

    auto* select = make.Button("m_pSBtnAtlase", "&Atlase/Kārtošana");
    connect(select, &QPushButton::clicked, this, [this] { m_pSBtnAtlaseClick(); });
    auto* run = make.Button("VeidotBitBtn", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { VeidotBitBtnClick(); });
    auto* buttons = ReportButtons(this, run, "AizvertBitBtn", "Ai&zvērt", select);
    layout->addLayout(buttons);
    // Called once here so the note matches the starting dates and form before any date changes.
    UpdatePeriodNote();
}

void TAtskaites::UpdatePeriodNote() {
    // The monthly form and the own monthly form have twelve month columns.
    UpdateLongPeriodNote(m_periodNote, m_from->date(), m_to->date(),
                         m_forms->checkedId() == 2 || m_ownForms->checkedId() == 0);
}

void TAtskaites::rgAtskaitesFormaClick() {
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while every
    // own button is cleared and then restored; otherwise an own form would stay checked beside the
    // main one.
    m_ownForms->setExclusive(false);
    for (QAbstractButton* b : m_ownForms->buttons()) b->setChecked(false);
    m_ownForms->setExclusive(true);
    // The tick itself is kept; it is read only for own form 0, which enables the box again.
    m_zeroHours->setEnabled(false);
    UpdatePeriodNote();
}

void TAtskaites::rgPelnakaAtskaitesFormaClick() {
    m_forms->setExclusive(false);
    for (QAbstractButton* b : m_forms->buttons()) b->setChecked(false);
    m_forms->setExclusive(true);
    // The same clearing as above, the other way round; the zero-hours box is usable only for own
    // form 0.
    m_zeroHours->setEnabled(m_ownForms->checkedId() == 0);
    UpdatePeriodNote();
}

void TAtskaites::m_pSBtnAtlaseClick() {
    // Names the six pages this report reads each time, since the builder hides every page when it
    // closes.
    TAtlaseAtsk& builder = m_builder();
    builder.ShowPages({SelectionPage::Agents, SelectionPage::ClientGroups, SelectionPage::Clients,
                       SelectionPage::OrderNumbers, SelectionPage::WorkKinds,
                       SelectionPage::Equipment});
    widgets::Dialogs::exec(builder);
}

// The selection used is whatever the builder holds now, even when the selection dialog was not
// opened this time.
bool TAtskaites::VeidotBitBtnClick() {
    TAtlaseAtsk& builder = m_builder();
    HoursInput input;
    input.from = m_from->date();
    input.to = m_to->date();
    input.selection = builder.Outputs();
    input.invoicedOnly = m_invoiced->isChecked();
    db::Database& db = m_app.Database();
    switch (m_forms->checkedId()) {
        case 0:
            input.title = SummaryTitle(input.from, input.to);
            return ShowTimeReport(this, db, input, &ReadHoursSummary, &HoursSummaryReport);
        case 1:
        case 3:
            // Forms 1 and 3 share readers; byDate alone makes form 3 order by date instead of by
            // client.
            input.byDate = m_forms->checkedId() == 3;
            input.title = ExpandedTitle(input.from, input.to);
            // The Pelnaks organisation gets its own expanded reader and layout; the title stays
            // the same.
            if (m_app.IsPelnaksOrg())
                return ShowTimeReport(this, db, input, &ReadOwnExpanded, &OwnExpandedReport);
            return ShowTimeReport(this, db, input, &ReadExpanded, &ExpandedReport);
        case 2:
            // Both month-column forms refuse a period that does not fit their columns before
            // anything is read.
            if (!PeriodFitsMonthColumns(this, input.from, input.to)) return false;
            input.title = MonthlyTitle(input.from, input.to);
            return ShowTimeReport(this, db, input, &ReadClientMonths, &ClientMonthsReport);
        default:
            break;
    }
    // Reached only when the main group has no checked button (id -1), which happens after a click
    // in the own group.
    switch (m_ownForms->checkedId()) {
        case 0: {
            if (!PeriodFitsMonthColumns(this, input.from, input.to)) return false;
            input.title = MonthlyTitle(input.from, input.to);
            const bool zeroHours = m_zeroHours->isChecked();
            report::Rows rows;
            // The report lambda captures input by reference, so it sees the organisation name the
            // read lambda filled in.
            return ReadAndShow(
                this,
                [&] {
                    input.organisation = core::ReadOrganisation(db).name.trimmed();
                    rows = ReadOwnClientMonths(db, input, zeroHours);
                },
                [&] { return OwnClientMonthsReport(input); }, rows);
        }
        case 1: {
            input.title = AgentHoursTitle(input.from, input.to);
            AgentHours hours;
            return ReadAndShow(
                this,
                [&] {
                    input.organisation = core::ReadOrganisation(db).name.trimmed();
                    hours = ReadAgentHours(db, input);
                },
                [&] { return AgentHoursReport(input, hours.captions); }, hours.rows);
        }
        default:
            break;
    }
    // Own form 2 uses ShowTimeReport like the plain forms, outside the switch.
    if (m_ownForms->checkedId() == 2) {
        input.title = RouteSheetsTitle(input.from, input.to);
        return ShowTimeReport(this, db, input, &ReadRouteSheets, &RouteSheetsReport);
    }
    // Neither group has a checked button.
    widgets::Dialogs::information(this, "Izvēlieties atskaites formu.");
    return false;
}

}  // namespace dx::reports
