/*
 * Builds and runs four report dialogs over the client data: contact persons by birthday, passive
 * clients, activities with one client, and clients with their agents. Each constructor lays out
 * its inputs with kit::FormBuilder and wires its run button through ReportButtons. Each click
 * handler copies the widgets into an input struct, with -1 for a lookup left empty, and then hands
 * a read lambda and a definition lambda to ReadAndShow. The lookup lists are read again from the
 * database each time a dialog is shown. TfmKlAgenti takes its choices from the shared selection
 * builder, whose outputs are fixed when the builder closes, so the selection must be made before
 * the report is run.
 */
#include "reports/ClientReportDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TData.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "reports/ReportLaunch.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/logic/ClientReports.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::reports {
namespace {

// Both lookups list the key and the name, sorted by name with db::LatvianOrder; the readList calls
// below use them as their query.
const QString kClientsSql =
    QStringLiteral("SELECT ISN, GNOS FROM N_KLIENT ORDER BY ") + db::LatvianOrder("GNOS");
const QString kAgentsSql =
    QStringLiteral("SELECT ISN, GNOS FROM N_AGENTS ORDER BY ") + db::LatvianOrder("GNOS");

}  // namespace

// --- Contact persons by birthday ---------------------------------------------

TKl_IntAtlAtsk::TKl_IntAtlAtsk(core::TData& app, QWidget* parent) : QDialog(parent), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TKl_IntAtlAtsk");
    setWindowTitle("Klientu personu atskaite");
    const QDate today = util::Clock::today();
    auto* form = new QFormLayout;
    // The default window is the current month from its first to its last day, taken from
    // util::Clock: on 14 March it is 1 March to 31 March.
    m_from = make.Date("DatumsNo", util::FirstDayOfMonth(today));
    m_to = make.Date("DatumsLidz", util::LastDayOfMonth(today));
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(new QLabel("Līdz:", this));
    dates->addWidget(m_to);
    dates->addStretch(1);
    form->addRow("Datums No:", dates);
    m_client = make.Choice("cbKlient");
    form->addRow("Klients:",
                 make.WithClearButton(m_client, "sbDzestKlientu", "Dzēst izpildītāja atlasi"));
    m_hobby = make.Choice("cbHobbijs");
    form->addRow("Hobbijs:",
                 make.WithClearButton(m_hobby, "sbDzestHobiju", "Dzēst izpildītāja atlasi"));
    auto* sortBox = new QGroupBox("Kārtot pēc:", this);
    m_sort = make.RadioButtons(sortBox, "rgKartot",
                               {"Firmas nosaukuma", "Personas vārda", "Dz. datuma", "Hobija"});
    // The birthday order is checked by default; VeidotClick passes m_sort->checkedId() to the
    // report as the sort.
    m_sort->button(SortByBirthday)->setChecked(true);
    auto* run = make.Button("btVeidot", "Veidot");
    connect(run, &QPushButton::clicked, this, [this] { VeidotClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sortBox);
    layout->addLayout(ReportButtons(this, run, "btAtcelt", "Atcelt"));
}

void TKl_IntAtlAtsk::showEvent(QShowEvent* event) {
    // The lists are read before the dialog appears, so a client or hobby added since the last
    // showing is offered.
    Reload();
    QDialog::showEvent(event);
}

void TKl_IntAtlAtsk::Reload() {
    db::Database& db = m_app.Database();
    m_client->readList(db, kClientsSql);
    // The hobby text and whether a hobby was chosen are taken before the list is cleared, so the
    // choice can be restored by its text afterwards.
    const QString hobby = m_hobby->currentText();
    const bool chosen = m_hobby->currentIndex() >= 0;
    widgets::TryDataAction(this, [&] {
        // ReadHobbies runs before clear(), so if it throws, the old list stays in place.
        const QStringList hobbies = ReadHobbies(db);
        m_hobby->clear();
        m_hobby->addItems(hobbies);
    });
    // findText gives -1 when the old hobby is gone, which leaves nothing chosen; when nothing was
    // chosen before, -1 undoes the first item that addItems makes current.
    m_hobby->setCurrentIndex(chosen ? m_hobby->findText(hobby) : -1);
}

bool TKl_IntAtlAtsk::VeidotClick() {
    PersonsInput input;
    input.from = m_from->date();
    input.to = m_to->date();
    // -1 stands for no client, and an empty hobby stands for no hobby.
    input.client = m_client->chosenKey().value_or(-1);
    input.hobby = m_hobby->currentIndex() >= 0 ? m_hobby->currentText() : QString();
    input.sort = m_sort->checkedId();
    report::Rows rows;
    // rows is captured by reference: the read lambda fills it, and ReadAndShow previews that same
    // object once reading has succeeded.
    return ReadAndShow(
        this, [&] { rows = ReadPersons(m_app.Database(), input); }, [] { return PersonsReport(); },
        rows);
}

// --- Passive clients -----------------------------------------------------------

TPasKlAtlaseForm::TPasKlAtlaseForm(core::TData& app, QWidget* parent)
    : QDialog(parent), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TPasKlAtlaseForm");
    auto* form = new QFormLayout;
    m_to = make.Date("DatumsLidz", util::Clock::today());
    form->addRow("Līdz:", m_to);
    m_days = new QLineEdit("30", this);
    m_days->setObjectName("edPeriods");
    // At most five characters, so a parsed count stays below 100000.
    m_days->setMaxLength(5);
    auto* days = new QHBoxLayout;
    days->addWidget(m_days);
    days->addWidget(new QLabel("dienas", this));
    days->addStretch(1);
    form->addRow("Periods:", days);
    m_agent = make.Choice("cmbAgents");
    form->addRow("Agents:",
                 make.WithClearButton(m_agent, "sbDzestAgentu", "Atcelt atlasi pēc klienta"));
    auto* run = make.Button("btAtskaite", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ReportButtons(this, run, "btAizvert", "Ai&zvērt"));
}

void TPasKlAtlaseForm::showEvent(QShowEvent* event) {
    setWindowTitle("Atskaite par pasīviem klientiem");
    m_agent->readList(m_app.Database(), kAgentsSql);
    // The agent list is read again on each showing and its choice is cleared, so every showing
    // starts with no agent filter.
    m_agent->setCurrentIndex(-1);
    QDialog::showEvent(event);
}

bool TPasKlAtlaseForm::AtskaiteClick() {
    bool ok = false;
    // The trimmed text must parse as a whole number: " 30 " gives 30, while "", "abc" or "3.5"
    // fail, and "-2" is refused below; 0 is accepted.
    const int days = m_days->text().trimmed().toInt(&ok);
    if (!ok || days < 0) {
        widgets::Dialogs::error(this, "Periodam jābūt veselam dienu skaitam.");
        m_days->setFocus();
        return false;
    }
    PassiveInput input;
    input.to = m_to->date();
    input.days = days;
    input.agent = m_agent->chosenKey().value_or(-1);
    report::Rows rows;
    // The definition lambda runs only after the read has succeeded and captures the same input, so
    // the layout gets the same period and agent.
    return ReadAndShow(
        this, [&] { rows = ReadPassive(m_app.Database(), input); },
        [&] { return PassiveReport(input); }, rows);
}

// --- Activities with one client ----------------------------------------------

TAtskKlients::TAtskKlients(core::TData& app, QWidget* parent) : QDialog(parent), m_app(app) {
    const kit::FormBuilder make(this);
    setObjectName("TAtskKlients");
    setWindowTitle("Atskaite par klientu");
    auto* form = new QFormLayout;
    m_client = make.Choice("cmbDBKlients");
    form->addRow("Klients:", m_client);
    m_agent = make.Choice("cmbDBAgents");
    form->addRow("Aģents:",
                 make.WithClearButton(m_agent, "sbDzestAgentu", "Atcelt atlasi pēc aģenta"));
    auto* period = new QGroupBox("Laika periods", this);
    auto* dates = new QFormLayout(period);
    const QDate today = util::Clock::today();
    m_from = make.In(period).Date("DatumsNo", util::FirstDayOfMonth(today));
    m_to = make.In(period).Date("DatumsLidz", today);
    dates->addRow("No :", m_from);
    dates->addRow("Līdz :", m_to);
    auto* run = make.Button("btAtskaite", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(period);
    layout->addLayout(ReportButtons(this, run, "btAizvert", "Aizvērt"));
    // The constructor also fills the lookups, so they hold data before the first showing.
    Reload();
}

void TAtskKlients::showEvent(QShowEvent* event) {
    Reload();
    QDialog::showEvent(event);
}

void TAtskKlients::Reload() {
    m_client->readList(m_app.Database(), kClientsSql);
    m_agent->readList(m_app.Database(), kAgentsSql);
}

bool TAtskKlients::AtskaiteClick() {
    ActivitiesInput input;
    input.client = m_client->chosenKey().value_or(-1);
    // Unlike the other dialogs, this report requires a client.
    if (input.client == -1) {
        widgets::Dialogs::information(this, "Nav izvēlēts klients!");
        return false;
    }
    input.clientName = m_client->currentText();
    input.agent = m_agent->chosenKey().value_or(-1);
    input.from = m_from->date();
    input.to = m_to->date();
    // The organisation's name comes from the session and travels in the report's input.
    input.organisation = m_app.session().OrgName;
    report::Rows rows;
    // The rows are read here, outside ReadAndShow, so an empty result can be reported as "Atskaite
    // ir tukša!" instead of showing an empty preview; a failed read ends the click with false.
    if (!widgets::TryDataAction(this, [&] { rows = ReadActivities(m_app.Database(), input); }))
        return false;
    if (rows.isEmpty()) {
        widgets::Dialogs::information(this, "Atskaite ir tukša!");
        return false;
    }
    // The rows are already read, so the read step is empty and ReadAndShow only builds the
    // definition and previews the rows.
    return ReadAndShow(
        this, [] {}, [&] { return ActivitiesReport(input); }, rows);
}

// --- Clients with their agents ------------------------------------------------

TfmKlAgenti::TfmKlAgenti(core::TData& app, std::function<TAtlaseAtsk&()> builder, QWidget* parent)
    : QDialog(parent), m_app(app), m_builder(std::move(builder)) {
    const kit::FormBuilder make(this);
    setObjectName("TfmKlAgenti");
    setWindowTitle("Klienti ar aģentiem");
    auto* select = make.Button("m_pBtnAtlase", "&Atlase/Kārtošana");
    connect(select, &QPushButton::clicked, this, [this] { AtlaseClick(); });
    auto* run = make.Button("VeidotBitBtn", "Atskaite");
    connect(run, &QPushButton::clicked, this, [this] { AtskaiteClick(); });
    auto* row = ReportButtons(this, run, "AizvertBitBtn", "Ai&zvērt", select);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
}

void TfmKlAgenti::AtlaseClick() {
    // m_builder returns the one shared builder, so choices made here are the same ones TAtskaites
    // sees.
    TAtlaseAtsk& builder = m_builder();
    // Only the agent, client group and client pages are shown; the builder hides every tab again
    // when it closes.
    builder.ShowPages({SelectionPage::Agents, SelectionPage::ClientGroups, SelectionPage::Clients});
    // The builder runs modally; closing it stores the shown pages' choices in its outputs, which
    // AtskaiteClick reads.
    widgets::Dialogs::exec(builder);
}

bool TfmKlAgenti::AtskaiteClick() {
    TAtlaseAtsk& builder = m_builder();
    ClientAgentsInput input;
    // These are the outputs fixed at the builder's last close, not its current ticks.
    input.selection = builder.Outputs();
    input.ownOrganisation = m_app.IsPelnaksOrg();
    // A box that cannot be found counts as unticked.
    const auto ticked = [&](const char* name) {
        const QCheckBox* box = builder.ContractBox(name);
        return box && box->isChecked();
    };
    ContractKinds& k = input.kinds;
    // The contract kind boxes are read live from the builder's contract page, whether or not that
    // tab was shown.
    k.apkDat = ticked("chbApk_dat");
    k.apkKases = ticked("chbApk_kases");
    k.apkProg = ticked("chbApk_prog");
    k.uztDat = ticked("chbUzt_dat");
    k.uztKases = ticked("chbUzt_kases");
    k.uztProg = ticked("chbUzt_prog");
    k.special = ticked("chbSpec");
    k.buyer = ticked("chbPircejs");
    k.supplier = ticked("chbPiegadatajs");
    report::Rows rows;
    return ReadAndShow(
        this, [&] { rows = ReadClientAgents(m_app.Database(), input); },
        [] { return ClientAgentsReport(); }, rows);
}

}  // namespace dx::reports
