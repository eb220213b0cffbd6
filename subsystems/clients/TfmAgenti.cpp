/*
 * Builds the agent register: a grid of agents beside a form of the chosen agent's fields, with a
 * department lookup and toolbar commands for new, edit, save, cancel and delete. The nested Page
 * tells the register window which commands this page takes and forwards each one to the window's
 * agent methods. Two datasets are shared by all methods: N_AGENTI, with its own insert, update,
 * delete and refresh SQL, and N_NODALAS, which feeds the department lookup. Each command checks
 * the editing state and the session right, runs its dataset work through TryDataAction, then calls
 * UpdateCommands so the toolbar follows the new state. Entering the grid and closing the window
 * both go through LeaveEditedAgent, which offers to save a changed agent.
 */
#include "clients/TfmAgenti.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>

#include "clients/AgentChangeWindows.h"
#include "clients/logic/AgentSets.h"
#include "core/TData.h"
#include "data/Dataset.h"
#include "data/NewKeys.h"
#include "data/RecordWrite.h"
#include "db/Win1257Text.h"
#include "kit/CommandLooks.h"
#include "kit/FormBuilder.h"
#include "kit/LeaveEdited.h"
#include "kit/Navigation.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::clients {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

class TfmAgenti::Page : public kit::RegisterPage {
public:
    explicit Page(TfmAgenti& window) : m_window(window) {}
    data::Dataset& List() override { return *m_window.N_AGENTI; }
    // Only these five commands are taken by this page; every other command stays unoffered and
    // falls to the default branch in Run.
    bool Offers(Command command) const override {
        return command == Command::New || command == Command::Edit || command == Command::Save ||
               command == Command::Cancel || command == Command::Reject;
    }
    void Run(Command command) override {
        switch (command) {
            case Command::New:
                m_window.NewAgent();
                break;
            case Command::Edit:
                m_window.EditAgent();
                break;
            case Command::Save:
                m_window.SaveAgent();
                break;
            case Command::Cancel:
                m_window.CancelAgent();
                break;
            case Command::Reject:
                m_window.DeleteAgent();
                break;
            default:
                break;
        }
    }

private:
    TfmAgenti& m_window;
};

namespace {

// Columns written on insert and update. Each name is also its bind parameter, so "MAIL" gives
// "MAIL = :MAIL" in the update and ":MAIL" in the insert values. ISN is left out here and bound on
// its own.
const QStringList kAgentColumns = {"GNOS", "KODS",     "IEVDAT",   "IEVLAIKS", "IEVKODS",
                                   "MAIL", "TELEFONS", "ISPARENT", "ISNODALA", "BLOKETS"};

// The agent rights for new, edit and delete, in that order, handed to the register window.
kit::CommandRights AgentRights(const core::Session& s) {
    return {s.RtAgentiJauns(), s.RtAgentiLabot(), s.RtAgentiDzest()};
}

}  // namespace

TfmAgenti::TfmAgenti(core::TData& app, const kit::Navigation* navigation, QWidget* parent)
    : kit::RegisterWindow("TfmAgenti", "Aģenti", AgentRights(app.session()), parent),
      m_app(app),
      m_navigation(navigation) {
    db::Database& db = app.Database();
    N_AGENTI = new data::Dataset(db, "N_AGENTI", this);
    N_AGENTI->setSelectSql("SELECT *\n FROM N_AGENTS\n ORDER BY " + db::LatvianOrder("GNOS"));
    N_AGENTI->setKeyFields({"ISN"});
    N_AGENTI->setAutoEdit(false);
    N_AGENTI->setRequired("GNOS");
    // One loop builds both SQL parts. With the ten columns, sets becomes "GNOS = :GNOS, ...,
    // BLOKETS = :BLOKETS" and params becomes ":GNOS, ..., :BLOKETS".
    QStringList sets, params;
    for (const QString& c : kAgentColumns) {
        sets << c + " = :" + c;
        params << ":" + c;
    }
    N_AGENTI->setInsertSql("INSERT INTO N_AGENTS (ISN, " + kAgentColumns.join(", ") +
                           ") VALUES (:ISN, " + params.join(", ") + ") RETURNING ISN");
    data::UseNewKeys(*N_AGENTI, "N_AGENTS", "ISN");
    // The update and delete match on OLD_ISN, the key the row had before editing.
    N_AGENTI->setModifySql("UPDATE N_AGENTS SET " + sets.join(", ") + " WHERE ISN = :OLD_ISN");
    N_AGENTI->setDeleteSql("DELETE FROM N_AGENTS WHERE ISN = :OLD_ISN");
    N_AGENTI->setRefreshSql("SELECT * FROM N_AGENTS WHERE ISN = :ISN");
    N_NODALAS = new data::Dataset(db, "N_NODALAS", this);
    N_NODALAS->setSelectSql("select isn, gnos from n_depart\norder by " + db::LatvianOrder("gnos"));
    N_NODALAS->setKeyFields({"ISN"});

    BuildToolbar({
        {Command::New, "tbNew", "Jauns", "Jauns aģents"},
        {Command::Edit, "tbEdit", "Labot", "Labot aģentu"},
        {Command::Reject, "tbDelete", "Dzēst", "Dzēst aģentu"},
        {Command::Save, "tbSave", "Saglabāt", "Saglabāt aģentu", true},
        {Command::Cancel, "tbCancel", "Atcelt", "Atcelt izmaiņas"},
    });
    // These two actions are switched on and off in UpdateOwnCommands rather than by the command
    // rights.
    tbAgentuMaina = AddToolbarAction("tbAgentuMaina", "Aģentu maiņa", "Aģentu maiņa",
                                     kit::looks::AgentChange(), true);
    tbSutitGrafiku =
        AddToolbarAction("tbSutitGrafiku", "Sūtīt grafiku", "Aģenta plānotie darbi kalendāra failā",
                         kit::looks::SendSchedule(), true);
    tbClose = AddToolbarAction("tbClose", "Aizvērt", "Aizvērt logu", kit::looks::Close());

    auto* page = new QWidget(this);
    page->setObjectName("pnAgenti");
    const kit::FormBuilder make(page, N_AGENTI);
    dbgAgenti = make.Make<widgets::DbGrid>("dbgAgenti");
    dbgAgenti->setDataset(N_AGENTI);
    dbgAgenti->setColumns({"GNOS"});
    dbgAgenti->setColumnTitle("GNOS", "Aģents");
    dbgAgenti->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see the grid gaining focus, so an edit is left when the user goes back to
    // the list.
    dbgAgenti->installEventFilter(this);
    dbeGnos = make.Field<widgets::DbLineEdit>("dbeGnos", "GNOS");
    auto* fields = new QFormLayout;
    fields->addRow("Aģenta vārds:", dbeGnos);
    fields->addRow("Kods:", make.Field<widgets::DbLineEdit>("dbeKods", "KODS"));
    fields->addRow("e-mail adrese:", make.Field<widgets::DbLineEdit>("dbeMail", "MAIL"));
    fields->addRow("Telefons:", make.Field<widgets::DbLineEdit>("dbeTelefons", "TELEFONS"));
    fields->addRow("Nodaļa:", make.Lookup("dblcbNodala", "ISNODALA", *N_NODALAS, 16));
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(dbgAgenti, 1);
    layout->addLayout(fields, 2);
    // The window owns the Page, and AddPage receives a reference to it, so the Page lives as long
    // as the window.
    m_page = std::make_unique<Page>(*this);
    AddPage(page, *m_page, "Aģenti");
    RememberLayout(dbgAgenti);

    // The change window is made once, then shown again and brought to the front on each use.
    connect(tbAgentuMaina, &QAction::triggered, this, [this] {
        TApkAgentuMaina& w = AgentChange();
        w.show();
        w.raise();
        w.activateWindow();
    });
    connect(tbSutitGrafiku, &QAction::triggered, this, [this] {
        // The current agent ticked (others can be ticked in the dialog); the
        // next seven days.
        QList<int> agents;
        // With no current agent the list goes out empty. The range is today plus six days, seven
        // days inclusive, so a Monday gives Monday to Sunday. The action is enabled only when
        // m_navigation and its sendSchedule exist, so the call here relies on UpdateOwnCommands.
        if (N_AGENTI->currentRow() >= 0) agents << N_AGENTI->value("ISN").toInt();
        const QDate today = util::Clock::today();
        m_navigation->sendSchedule(agents, today, today.addDays(6));
    });
    connect(tbClose, &QAction::triggered, this, &QWidget::close);
    FinishSetup();
}

// Cuts the dataset signals and the grid filter before the members go, so no callback reaches a
// window being destroyed.
TfmAgenti::~TfmAgenti() {
    N_AGENTI->disconnect(this);
    dbgAgenti->removeEventFilter(this);
}

// Each showing reloads the departments first, so the lookup has rows, then the agents. While an
// agent is being edited nothing is reopened, because reopening would drop the edit.
void TfmAgenti::FormShow() {
    TryDataAction(this, [&] {
        if (N_AGENTI->isEditing()) return;
        N_NODALAS->close();
        N_NODALAS->open();
        N_AGENTI->close();
        N_AGENTI->open();
    });
}

// Both extra actions are off while editing. Sending a schedule also needs navigation with a
// sendSchedule to call.
void TfmAgenti::UpdateOwnCommands() {
    const bool editing = N_AGENTI->isEditing();
    tbAgentuMaina->setEnabled(!editing && m_app.session().RtAgentuMaina());
    tbSutitGrafiku->setEnabled(!editing && m_navigation && m_navigation->sendSchedule);
}

TApkAgentuMaina& TfmAgenti::AgentChange() {
    if (!m_change) m_change = new TApkAgentuMaina(m_app, this);
    return *m_change;
}

bool TfmAgenti::NewAgent() {
    // Refused while an agent is already being edited or when the session lacks the new-agent
    // right. The list is opened before the append so a row can be added to it.
    if (N_AGENTI->isEditing() || !kit::RequireRight(m_app.session().RtAgentiJauns(), this))
        return false;
    if (!TryDataAction(this, [&] {
            N_AGENTI->open();
            N_AGENTI->append();
        }))
        return false;
    UpdateCommands();
    dbeGnos->setFocus();
    return true;
}

bool TfmAgenti::EditAgent() {
    // Needs a current agent; with an empty list nothing happens.
    if (N_AGENTI->isEditing() || N_AGENTI->currentRow() < 0) return false;
    if (!kit::RequireRight(m_app.session().RtAgentiLabot(), this)) return false;
    if (!TryDataAction(this, [&] { N_AGENTI->edit(); })) return false;
    UpdateCommands();
    dbeGnos->setFocus();
    return true;
}

// Not editing counts as success, so LeaveEditedAgent and closing go on. A failed write leaves the
// agent in editing, and UpdateCommands still runs.
bool TfmAgenti::SaveAgent() {
    if (!N_AGENTI->isEditing()) return true;
    const bool ok = TryDataAction(this, [&] { data::WriteRecord(*N_AGENTI); });
    UpdateCommands();
    return ok;
}

void TfmAgenti::CancelAgent() {
    if (N_AGENTI->isEditing()) TryDataAction(this, [&] { N_AGENTI->cancel(); });
    UpdateCommands();
}

// The delete goes to the database through clients::DeleteAgent, not through the dataset. False
// from it means the agent was not deleted, which is reported to the user; after a delete the list
// is refreshed.
bool TfmAgenti::DeleteAgent() {
    if (N_AGENTI->isEditing() || N_AGENTI->currentRow() < 0) return false;
    if (!kit::RequireRight(m_app.session().RtAgentiDzest(), this)) return false;
    const int isn = N_AGENTI->value("ISN").toInt();
    bool deleted = false;
    if (!TryDataAction(this, [&] { deleted = clients::DeleteAgent(N_AGENTI->database(), isn); }))
        return false;
    if (!deleted) {
        Dialogs::error(this, CannotDeleteAgentText());
        return false;
    }
    TryDataAction(this, [&] { N_AGENTI->refresh(); });
    UpdateCommands();
    return true;
}

// True when nothing is being edited. Otherwise LeaveEdited gets the modified flag, the question
// and the save and cancel callbacks, and its answer says whether leaving may go on.
bool TfmAgenti::LeaveEditedAgent() {
    if (!N_AGENTI->isEditing()) return true;
    return kit::LeaveEdited(
        this, N_AGENTI->isModified(), "Aģenta dati ir mainīti. Saglabāt izmaiņas?",
        [this] { return SaveAgent(); }, [this] { CancelAgent(); });
}

bool TfmAgenti::eventFilter(QObject* watched, QEvent* event) {
    // Entering the list leaves the agent being edited.
    if (watched == dbgAgenti && event->type() == QEvent::FocusIn && N_AGENTI->isEditing())
        LeaveEditedAgent();
    return kit::RegisterWindow::eventFilter(watched, event);
}

// A refused leave or a failed save keeps the window open.
void TfmAgenti::closeEvent(QCloseEvent* event) {
    if (!LeaveEditedAgent()) {
        event->ignore();
        return;
    }
    kit::RegisterWindow::closeEvent(event);
}

}  // namespace dx::clients
