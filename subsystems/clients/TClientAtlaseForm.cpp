/*
 * A dialog that edits a ClientSelection through three tick boxes and their controls, and keeps it
 * with LoadClientSelection and StoreClientSelection. m_selection is the selection in force:
 * LoadState fills it from the store, accept replaces it from the controls and stores it, and
 * reject puts it back on the controls. ShowSelection and ControlsSelection convert between it and
 * the controls. The query helpers build their text from m_selection, never from the controls. The
 * agent dataset is either the caller's or one the form makes and parents to itself.
 */
#include "clients/TClientAtlaseForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "data/Dataset.h"
#include "db/DbError.h"
#include "db/Win1257Text.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::clients {

TClientAtlaseForm::TClientAtlaseForm(db::Database& db, QWidget* parent, data::Dataset* agents)
    : QDialog(parent), m_db(db), m_agents(agents) {
    setObjectName(QStringLiteral("ClientAtlaseForm"));
    setWindowTitle(QStringLiteral("Klienta atlase"));
    // The own dataset is made only when the caller gives none and is parented to this form, so it
    // goes with the form. m_agents is a QPointer, so a caller's dataset destroyed elsewhere reads
    // as null.
    if (!m_agents) {
        m_ownAgents = new data::Dataset(db, QStringLiteral("N_AGENTS"), this);
        m_ownAgents->setSelectSql(AgentListSql());
        m_agents = m_ownAgents;
    }

    cbPrimaraisAgents = new QCheckBox(QStringLiteral("Primārais aģents"), this);
    cbPrimaraisAgents->setObjectName(QStringLiteral("cbPrimaraisAgents"));
    dblcbPrimaraisAgents = new widgets::DbLookupBox(this);
    dblcbPrimaraisAgents->setObjectName(QStringLiteral("dblcbPrimaraisAgents"));
    cbSekundaraisAgents = new QCheckBox(QStringLiteral("Sekundārais aģents"), this);
    cbSekundaraisAgents->setObjectName(QStringLiteral("cbSekundaraisAgents"));
    dblcbSekundaraisAgents = new widgets::DbLookupBox(this);
    dblcbSekundaraisAgents->setObjectName(QStringLiteral("dblcbSekundaraisAgents"));
    chbLigumaTipi = new QCheckBox(QStringLiteral("Liguma tips"), this);
    chbLigumaTipi->setObjectName(QStringLiteral("chbLigumaTipi"));
    cbLigumaTipi = new QComboBox(this);
    cbLigumaTipi->setObjectName(QStringLiteral("cbLigumaTipi"));
    // Items are added in ContractTypeNames' order, so the combo's index equals the contract index.
    cbLigumaTipi->addItems(ContractTypeNames());
    bbAtlasit = new QPushButton(QStringLiteral("Atlasīt"), this);
    bbAtlasit->setObjectName(QStringLiteral("bbAtlasit"));
    bbAtlasit->setDefault(true);
    bbAtcelt = new QPushButton(QStringLiteral("Atcelt"), this);
    bbAtcelt->setObjectName(QStringLiteral("bbAtcelt"));

    // Both boxes key by ISN and show GNOS from the same dataset.
    for (widgets::DbLookupBox* box : {dblcbPrimaraisAgents, dblcbSekundaraisAgents})
        box->setList(m_agents, QStringLiteral("ISN"), QStringLiteral("GNOS"));

    auto* grid = new QGridLayout;
    grid->addWidget(cbPrimaraisAgents, 0, 0);
    grid->addWidget(dblcbPrimaraisAgents, 0, 1);
    grid->addWidget(cbSekundaraisAgents, 1, 0);
    grid->addWidget(dblcbSekundaraisAgents, 1, 1);
    grid->addWidget(chbLigumaTipi, 2, 0);
    grid->addWidget(cbLigumaTipi, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbAtlasit);
    buttons->addWidget(bbAtcelt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cbPrimaraisAgents, &QCheckBox::toggled, this,
            &TClientAtlaseForm::cbPrimaraisAgentsClick);
    connect(cbSekundaraisAgents, &QCheckBox::toggled, this,
            &TClientAtlaseForm::cbSekundaraisAgentsClick);
    connect(chbLigumaTipi, &QCheckBox::toggled, this, &TClientAtlaseForm::chbLigumaTipiClick);
    connect(bbAtlasit, &QPushButton::clicked, this, &TClientAtlaseForm::accept);
    connect(bbAtcelt, &QPushButton::clicked, this, &TClientAtlaseForm::reject);

    // Runs last, once every control exists and the toggled slots are connected.
    LoadState();
}

TClientAtlaseForm::~TClientAtlaseForm() = default;

QString TClientAtlaseForm::AgentListSql() {
    return QStringLiteral("SELECT ISN, GNOS\n FROM N_AGENTS\n ORDER BY ") +
           db::LatvianOrder("GNOS");
}

// The store is read again on each run, so the controls start from the selection stored now, not
// from what they showed when last closed.
bool TClientAtlaseForm::Execute() {
    LoadState();
    return widgets::Dialogs::exec(*this) == QDialog::Accepted;
}

QString TClientAtlaseForm::ClientSelectionCondition() const {
    return clients::ClientSelectionCondition(m_selection);
}

// Uses m_selection, so after a cancelled dialog the clients still follow the stored selection.
QList<int> TClientAtlaseForm::SelectedClients() { return MatchingClients(m_db, m_selection); }

void TClientAtlaseForm::LoadState() {
    m_selection = LoadClientSelection();
    ShowSelection(m_selection);
    // Agents added since the last showing are offered too.
    ReopenAgents();
}

void TClientAtlaseForm::ReopenAgents() {
    // m_agents is null only after a caller's dataset has been destroyed; nothing is re-read then.
    if (!m_agents) return;
    try {
        // A failed reopen is shown with Dialogs::databaseError and does not stop the dialog from
        // opening.
        m_agents->reopen();
    } catch (const db::DbError& e) {
        widgets::Dialogs::databaseError(this, e);
    }
}

void TClientAtlaseForm::ShowSelection(const ClientSelection& s) {
    // A key of 0 or below is shown as -1, no agent chosen; a stored 0, for example, selects no
    // agent.
    dblcbPrimaraisAgents->setKeyValue(s.primaryAgent > 0 ? s.primaryAgent : -1);
    dblcbSekundaraisAgents->setKeyValue(s.secondaryAgent > 0 ? s.secondaryAgent : -1);
    // An index outside 0..7 sets -1, so the combo has no current item.
    cbLigumaTipi->setCurrentIndex(
        s.contractIndex >= 0 && s.contractIndex < kContractTypeCount ? s.contractIndex : -1);
    cbPrimaraisAgents->setChecked(s.primaryChecked);
    cbSekundaraisAgents->setChecked(s.secondaryChecked);
    chbLigumaTipi->setChecked(s.contractChecked);
    // toggled() does not fire when a box keeps its state.
    cbPrimaraisAgentsClick();
    cbSekundaraisAgentsClick();
    chbLigumaTipiClick();
}

ClientSelection TClientAtlaseForm::ControlsSelection() const {
    ClientSelection s;
    s.primaryChecked = cbPrimaraisAgents->isChecked();
    s.primaryAgent = dblcbPrimaraisAgents->keyValue().toInt();
    s.secondaryChecked = cbSekundaraisAgents->isChecked();
    s.secondaryAgent = dblcbSekundaraisAgents->keyValue().toInt();
    s.contractChecked = chbLigumaTipi->isChecked();
    s.contractIndex = cbLigumaTipi->currentIndex();
    // A key of 0 or less is stored as -1; a keyValue that doesn't convert also gives 0 from toInt
    // and becomes -1.
    if (s.primaryAgent <= 0) s.primaryAgent = -1;
    if (s.secondaryAgent <= 0) s.secondaryAgent = -1;
    return s;
}

void TClientAtlaseForm::cbPrimaraisAgentsClick() {
    dblcbPrimaraisAgents->setEnabled(cbPrimaraisAgents->isChecked());
}

void TClientAtlaseForm::cbSekundaraisAgentsClick() {
    dblcbSekundaraisAgents->setEnabled(cbSekundaraisAgents->isChecked());
}

void TClientAtlaseForm::chbLigumaTipiClick() {
    cbLigumaTipi->setEnabled(chbLigumaTipi->isChecked());
}

void TClientAtlaseForm::accept() {
    // The selection is taken and stored before QDialog::accept, so Execute's caller reads the new
    // condition as soon as it returns true.
    m_selection = ControlsSelection();
    StoreClientSelection(m_selection);
    QDialog::accept();
}

void TClientAtlaseForm::reject() {
    // Nothing is stored; the controls go back to the selection in force.
    ShowSelection(m_selection);
    QDialog::reject();
}

}  // namespace dx::clients
