/*
 * Builds the window that moves chosen clients from one agent to another, shared by two subclasses
 * that differ only in which clients are listed and how the move is written. The constructor
 * creates the agents and clients datasets, lays out the from-agent choice, the client grid, a
 * read-only details form, the to-agent choice and the buttons, and makes choosing or clearing the
 * from-agent reload the list. A show from code reopens the agents and reloads the clients. Mainit
 * checks the right and both agents, turns selected grid rows into keys, calls the subclass Move
 * and reloads. TAgentuMaina adds a day count whose limit date draws neglected clients red.
 */
#include "clients/AgentChangeWindows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "clients/logic/AgentChange.h"
#include "core/TData.h"
#include "data/Dataset.h"
#include "data/ListQuery.h"
#include "db/Win1257Text.h"
#include "kit/FormBuilder.h"
#include "kit/RegisterPage.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::clients {

using widgets::Dialogs;
using widgets::TryDataAction;

AgentChangeWindow::AgentChangeWindow(const QString& name, core::TData& app, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app) {
    setObjectName(name);
    setWindowTitle("Aģentu maiņa");
    db::Database& db = app.Database();
    // Both lookup boxes read from this one agents dataset, sorted by name through
    // db::LatvianOrder.
    N_AGENTS = new data::Dataset(db, "N_AGENTS", this);
    N_AGENTS->setSelectSql("SELECT ISN, GNOS\n FROM N_AGENTS\n ORDER BY " +
                           db::LatvianOrder("GNOS"));
    N_AGENTS->setKeyFields({"ISN"});
    // No select statement is set here; ReloadClients sets it from the subclass ClientsSql before
    // each open.
    N_KLIENT = new data::Dataset(db, "N_KLIENT", this);
    N_KLIENT->setKeyFields({"ISN"});

    const kit::FormBuilder make(this, N_KLIENT);
    dblcbNoAgenta = make.Choice("dblcbNoAgenta", *N_AGENTS);
    sbNotirit = make.ClearButton("sbNotirit", "Nodzēst klienta altasi");
    dbgKlienti = make.Make<widgets::DbGrid>("dbgKlienti");
    dbgKlienti->setDataset(N_KLIENT);
    dbgKlienti->setColumns({"GNOS"});
    dbgKlienti->setColumnTitle("GNOS", "Nosaukums");
    // Several rows can be chosen at once, which SelectedClients and Mainit depend on.
    dbgKlienti->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgKlienti->horizontalHeader()->setStretchLastSection(true);
    dblcbUzAgentu = make.Choice("dblcbUzAgentu", *N_AGENTS);
    btMainit = make.Button("btMainit", "Mainīt");
    btAizvert = make.Button("btAizvert", "Ai&zvērt");

    m_details = new QWidget(this);
    m_details->setObjectName("pnKlientaDati");
    // The detail builder binds the fields in m_details to N_KLIENT, so they follow the grid's
    // current row.
    const kit::FormBuilder detail(m_details, N_KLIENT);
    // m_details owns this QFormLayout; TAgentuMaina fetches it with a static_cast on
    // m_details->layout(), so it must stay a QFormLayout.
    auto* form = new QFormLayout(m_details);
    const struct {
        const char* label;
        const char* field;
    } rows[] = {{"Nosaukums:", "GNOS"},     {"Valsts:", "VALSTS"}, {"Telefons:", "TELEFONS"},
                {"Mob. tel.:", "MOBTELEFONS"}, {"Fakss:", "FAKSS"}, {"Reg.Nr.:", "REGNR"},
                {"Adrese:", "ADRESE"}};
    for (const auto& r : rows) {
        auto* edit = detail.Field<widgets::DbLineEdit>(QString("dbe") + r.field, r.field);
        edit->setReadOnly(true);
        form->addRow(QString::fromUtf8(r.label), edit);
    }

    auto* from = new QHBoxLayout;
    from->addWidget(make.Label("Aģents:"));
    from->addWidget(dblcbNoAgenta, 1);
    from->addWidget(sbNotirit);
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgKlienti, 1);
    middle->addWidget(m_details, 1);
    auto* to = new QHBoxLayout;
    to->addWidget(make.Label("Mainīt aģentu atzīmētiem klientiem uz:"));
    to->addWidget(dblcbUzAgentu, 1);
    to->addWidget(btMainit);
    to->addWidget(btAizvert);
    // TAgentuMaina inserts its day row into this layout at index 1, between the from-agent row and
    // the grid row.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(from);
    layout->addLayout(middle, 1);
    layout->addLayout(to);
    resize(800, 550);

    connect(dblcbNoAgenta, &widgets::DbLookupBox::keyChosen, this, [this] { ReloadClients(); });
    connect(sbNotirit, &QToolButton::clicked, this, [this] {
        // -1 is the value Key returns when no agent is chosen; FilterAgent turns it into 0, so the
        // list shows all clients.
        dblcbNoAgenta->setKeyValue(-1);
        ReloadClients();
    });
    connect(btMainit, &QPushButton::clicked, this, &AgentChangeWindow::Mainit);
    connect(btAizvert, &QPushButton::clicked, this, &QWidget::close);
}

// Drops the connections from the two datasets to this window, so signals they send while being
// destroyed as children after this body do not reach a half-destroyed window.
AgentChangeWindow::~AgentChangeWindow() {
    N_KLIENT->disconnect(this);
    N_AGENTS->disconnect(this);
}

// Any key value that does not convert to an int, such as an empty one, gives -1.
int AgentChangeWindow::Key(const widgets::DbLookupBox* box) const {
    bool ok = false;
    const int key = box->keyValue().toInt(&ok);
    return ok ? key : -1;
}

// Clamps every negative key to 0, which ClientsSql takes as all clients: Key -1 gives max(-1, 0) =
// 0, while key 7 stays 7.
int AgentChangeWindow::FilterAgent() const { return std::max(Key(dblcbNoAgenta), 0); }

void AgentChangeWindow::SetFromAgent(int agent) {
    dblcbNoAgenta->setKeyValue(agent);
    ReloadClients();
}

void AgentChangeWindow::SetToAgent(int agent) { dblcbUzAgentu->setKeyValue(agent); }

void AgentChangeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored; only a show() from code refreshes the data.
    if (event->spontaneous()) return;
    // The agents are reopened on each show so agents added meanwhile appear; TryDataAction reports
    // a failure instead of letting it escape.
    TryDataAction(this, [&] {
        N_AGENTS->close();
        N_AGENTS->open();
    });
    ReloadClients();
}

void AgentChangeWindow::ReloadClients() {
    const data::SqlFragment sql = ClientsSql(FilterAgent());
    TryDataAction(this, [&] {
        N_KLIENT->close();
        data::SetSelect(*N_KLIENT, sql);
        N_KLIENT->open();
    });
}

// The old selection is cleared first, so only the given keys end up chosen. fetchAll makes
// rowCount cover every row rather than only those fetched so far. Keys not in the list are
// ignored.
void AgentChangeWindow::SelectClients(const QList<int>& keys) {
    QItemSelectionModel* selection = dbgKlienti->selectionModel();
    selection->clearSelection();
    TryDataAction(this, [&] { N_KLIENT->fetchAll(); });
    for (int r = 0; r < N_KLIENT->rowCount(); ++r)
        if (keys.contains(N_KLIENT->value(r, "ISN").toInt()))
            selection->select(dbgKlienti->model()->index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// selectedRows comes in the order the user chose the rows; sorting the row numbers gives the keys
// in list order. Each grid row is read as the same row of N_KLIENT.
QList<int> AgentChangeWindow::SelectedClients() const {
    QList<int> rows;
    for (const QModelIndex& index : dbgKlienti->selectionModel()->selectedRows()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<int> keys;
    for (int r : rows) keys << N_KLIENT->value(r, "ISN").toInt();
    return keys;
}

bool AgentChangeWindow::Mainit() {
    // The right is checked before anything else. The agent pair is then checked, even when the
    // from-agent is -1, and its message is shown on failure.
    if (!kit::RequireRight(m_app.session().RtAgentuMaina(), this)) return false;
    const int from = Key(dblcbNoAgenta);
    const int to = Key(dblcbUzAgentu);
    const Check check = CheckAgentChange(from, to);
    if (!check.ok()) {
        Dialogs::error(this, check.message);
        return false;
    }
    const QList<int> clients = SelectedClients();
    // An empty selection counts as success and writes nothing.
    if (clients.isEmpty()) return true;
    const bool ok = TryDataAction(this, [&] { Move(clients, from, to); });
    // Reloads even after a failed move, so the list matches the database either way.
    ReloadClients();
    return ok;
}

// --- The attached agents ----------------------------------------------------------

TAgentuMaina::TAgentuMaina(core::TData& app, QWidget* parent)
    : AgentChangeWindow("TAgentuMaina", app, parent) {
    // The cast relies on the base constructor having given m_details a QFormLayout.
    auto* form = static_cast<QFormLayout*>(m_details->layout());
    auto* last = kit::FormBuilder(m_details, N_KLIENT).Field<widgets::DbLineEdit>("dbePedKontakts", "PED_KONTAKT");
    last->setReadOnly(true);
    form->addRow("Ped. kontakts:", last);
    // The default of 30 matches the limit set at the end of the constructor, so the field and
    // m_limit agree before the first TakeDayCount.
    edDienas = kit::FormBuilder(this).Make<QLineEdit>("edDienas");
    edDienas->setText("30");
    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel("Nebija kontaktēti:", this));
    days->addWidget(edDienas);
    days->addWidget(new QLabel("dienas.", this));
    days->addStretch();
    // Index 1 places the day row between the from-agent row and the grid.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, days);
    N_KLIENT->setDisplayFormat("PED_KONTAKT", "dd.MM.yyyy");
    // The styler reads m_limit while painting, so a new limit needs only a repaint, not a reload.
    dbgKlienti->setRowStyler([this](int row, data::RowStyle& style) {
        if (IsNeglected(N_KLIENT->value(row, "PED_KONTAKT"), m_limit)) style.foreground = Qt::red;
    });
    // Only an accepted day count moves to the first row and repaints the grid, so the colours
    // follow the new limit; a refused text leaves the grid as it was.
    connect(edDienas, &QLineEdit::editingFinished, this, [this] {
        if (TakeDayCount()) {
            N_KLIENT->first();
            dbgKlienti->viewport()->update();
        }
    });
    m_limit = ContactLimit(util::Clock::today(), 30);
}

// The text is trimmed before parsing, so " 45 " gives 45, while "4.5" or an empty field is refused
// and m_limit keeps its value. Negative numbers are accepted.
bool TAgentuMaina::TakeDayCount() {
    bool ok = false;
    const int days = edDienas->text().trimmed().toInt(&ok);
    if (!ok) {
        Dialogs::error(this, "'" + edDienas->text() + "' nav vesels skaitlis.");
        return false;
    }
    m_limit = ContactLimit(util::Clock::today(), days);
    return true;
}

void TAgentuMaina::showEvent(QShowEvent* event) {
    // The limit is recomputed from today's date on each show from code, before the base reloads
    // the list; a refused day count still lets the window show.
    if (!event->spontaneous()) TakeDayCount();
    AgentChangeWindow::showEvent(event);
}

data::SqlFragment TAgentuMaina::ClientsSql(int agent) const { return AttachedAgentClientsSql(agent); }

void TAgentuMaina::Move(const QList<int>& clients, int from, int to) {
    MoveAttachedAgents(N_KLIENT->database(), clients, from, to);
}

// --- The primary agent ---------------------------------------------------------------

TApkAgentuMaina::TApkAgentuMaina(core::TData& app, QWidget* parent)
    : AgentChangeWindow("TApkAgentuMaina", app, parent) {}

data::SqlFragment TApkAgentuMaina::ClientsSql(int agent) const { return PrimaryAgentClientsSql(agent); }

// The from-agent is ignored: the chosen clients get `to` as primary agent, whatever agent they had
// before.
void TApkAgentuMaina::Move(const QList<int>& clients, int, int to) {
    MovePrimaryAgent(N_KLIENT->database(), clients, to);
}

}  // namespace dx::clients
