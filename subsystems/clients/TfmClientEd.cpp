/*
 * Runs the client register: eight tab pages over the datasets of TClientData, a toolbar whose
 * commands act on the client record N_KLIENT from any page, search fields on the list page, and
 * dialogs for selection, attached agents and structural units. Each page gets a Tab that forwards
 * toolbar commands and reports its showing to PageShown, which leaves edits, opens or closes
 * detail datasets and loads units. Shared state links the methods: m_isNew marks an appended
 * client until it is saved or cancelled, m_changingPage guards a switch back after a failed leave,
 * and m_seek holds the search text. MakeSQL rebuilds the list query from m_seek and the stored
 * selection.
 */
#include "clients/TfmClientEd.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "clients/ClientPages.h"
#include "clients/TAgentList.h"
#include "clients/TClientAtlaseForm.h"
#include "clients/TClientData.h"
#include "clients/TN_kl_strvEdit.h"
#include "clients/logic/AgentSets.h"
#include "clients/logic/ClientRecord.h"
#include "core/TData.h"
#include "data/RecordWrite.h"
#include "kit/CommandLooks.h"
#include "kit/LeaveEdited.h"
#include "kit/Navigation.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::clients {

using kit::Command;
using widgets::Dialogs;
using widgets::TryDataAction;

namespace {

// The client rights for new, edit and delete, in that order, handed to the register window.
kit::CommandRights ClientRights(const core::Session& s) {
    return {s.RtKlientiJauns(), s.RtKlientiLabot(), s.RtKlientiDzest()};
}

// Asked when the user leaves a changed client by page, close or modal reopening.
const QString kLeaveQuestion = QStringLiteral("Klienta dati ir mainīti. Saglabāt izmaiņas?");

}  // namespace

/// Each page's part in the toolbar: the commands act on the client record
/// whatever page is shown; showing a page is the window's to handle.
class TfmClientEd::Tab : public kit::RegisterPage {
public:
    // index is the page's position in BuildPages; it is what PageShown receives.
    Tab(TfmClientEd& window, int index) : m_window(window), m_index(index) {}
    data::Dataset& List() override { return m_window.m_data->N_KLIENT; }
    bool Offers(Command command) const override { return kit::IsPlainRegisterCommand(command); }
    void Run(Command command) override {
        switch (command) {
            case Command::New:
                m_window.NewClient();
                break;
            case Command::Edit:
                m_window.EditClient();
                break;
            case Command::Save:
                m_window.SaveClient();
                break;
            case Command::Cancel:
                m_window.CancelClient();
                break;
            case Command::Reject:
                m_window.DeleteClient();
                break;
            // Filter opens the client selection dialog.
            case Command::Filter:
                m_window.SelectClients();
                break;
            default:
                break;
        }
    }
    // Each showing of a page is reported with its position, which PageShown compares with the page
    // constants.
    void Activated() override { m_window.PageShown(m_index); }

private:
    TfmClientEd& m_window;
    int m_index;
};

TfmClientEd::TfmClientEd(core::TData& app, const kit::Navigation* navigation, QWidget* parent)
    : kit::RegisterWindow("TfmClientEd", "Klientu saraksts", ClientRights(app.session()), parent),
      m_data(std::make_unique<TClientData>(app.Database())),
      m_app(app),
      m_navigation(navigation) {
    BuildToolbar({
        {Command::New, "tbNew", "&Jauns", "Jauns klients"},
        {Command::Edit, "tbEdit", "&Labot", "Labot klientu"},
        {Command::Save, "tbSave", "&Saglabāt", "Saglabāt klientu"},
        {Command::Cancel, "tbRollback", "&Atcelt", "Atcelt izmaiņas"},
        {Command::Reject, "tbDelete", "Dzēst", "Dzēst klientu"},
        {Command::Filter, "tbAtlase", "A&tlasīt", "Klientu atlase", true},
    });
    tbClose = AddToolbarAction("tbClose", "Aiz&vērt", "Aizvērt logu", kit::looks::Close(), true);
    // The stored selection applies from the register's first list.
    m_selection = new TClientAtlaseForm(m_data->database(), this, &m_data->N_AGENTS);
    // Pages are built before handlers are connected, since ConnectHandlers reaches into their
    // widgets.
    BuildPages();
    ConnectHandlers();
    RememberLayout(m_list->dbgKlienti);
    RememberLayout(m_prices->grid);
    RememberLayout(m_sums->grid);
    SetMainSearch(m_list->ebGnosSeek);
    FinishSetup();
}

// Cuts dataset and seek field signals before the members go, so no handler reaches a window being
// destroyed.
TfmClientEd::~TfmClientEd() {
    for (data::Dataset* ds : m_data->datasets()) ds->disconnect(this);
    for (QLineEdit* f : m_list->SeekFields()) f->disconnect(this);
}

void TfmClientEd::BuildPages() {
    TClientData& d = *m_data;
    m_list = new ClientListPage(d, this);
    m_card = new ClientCardPage(d, this);
    m_more = new ClientMorePage(d, this);
    m_prices = new DetailPage("dbgSpecCenas", this);
    m_prices->setObjectName("TabSheet3");
    m_prices->grid->setDataset(&d.O_SPECCENAS);
    m_prices->grid->setColumns({"PR_GRUP", "ARTIKULS", "PRECE", "CENA", "ATLAIDE", "Apraksts",
                                "DAT_NO", "DAT_LIDZ", "LIG_NUMURS"});
    // Titles and fields are parallel lists of nine; position i pairs them, so "CENA" gets
    // "Cena/Cenas Nr".
    const QStringList priceTitles = {"Pr.grupa",      "Artikuls",  "Prece",
                                     "Cena/Cenas Nr", "Atlaide",   "Apraksts",
                                     "Dat.No.",       "Dat.Lidz.", "Liguma nr."};
    const QStringList priceFields = {"PR_GRUP",  "ARTIKULS", "PRECE",    "CENA",      "ATLAIDE",
                                     "Apraksts", "DAT_NO",   "DAT_LIDZ", "LIG_NUMURS"};
    for (int i = 0; i < priceFields.size(); ++i)
        m_prices->grid->setColumnTitle(priceFields[i], priceTitles[i]);
    m_sums = new DetailPage("dbgLigumuSummas", this);
    m_sums->setObjectName("TabSheet4");
    m_sums->grid->setDataset(&d.O_SN);
    m_sums->grid->setColumns({"PRECE", "IEN_SN", "LIG_TERM", "LIG_SUM"});
    m_sums->grid->setColumnTitle("PRECE", "Prece");
    m_sums->grid->setColumnTitle("IEN_SN", "S/N");
    m_sums->grid->setColumnTitle("LIG_TERM", "Lig.Term.");
    m_sums->grid->setColumnTitle("LIG_SUM", "Lig.Sum.");
    m_units = new UnitsPage(this);
    m_engineers = new DetailPage("dbgMeistari", this);
    m_engineers->setObjectName("tabMeistari");
    m_engineers->grid->setDataset(&d.Mestari);
    m_engineers->grid->setColumns({"MEISTARS"});
    m_engineers->grid->setColumnTitle("MEISTARS", "Klienta nopirkto iekārtu servisa meistari");
    m_contracts = new ContractTypesPage(d, this);

    // The order here fixes each page's index: 0 for the list through 7 for the contract types. The
    // page constants used in PageShown, ShowPage and FormShow are read against these positions.
    const std::pair<QWidget*, const char*> pages[] = {
        {m_list, "Klienti"},
        {m_card, "Klienta dati"},
        {m_more, "Papildus dati"},
        {m_prices, "Speciālās cenas"},
        {m_sums, "Līgumu summas"},
        {m_units, "Strukrūrvienības"},
        {m_engineers, "Servisa inženieri "},
        {m_contracts, "Pelnaka līgumi tipi"},
    };
    for (const auto& [page, caption] : pages) {
        // The size is read before the push, so the indexes run 0, 1, ..., 7.
        m_tabs.push_back(std::make_unique<Tab>(*this, int(m_tabs.size())));
        AddPage(page, *m_tabs.back(), QString::fromUtf8(caption));
    }
    // The unit editor is made once and reused by EditUnit.
    m_unitEditor = new TN_kl_strvEdit(m_data->database(), this);
}

void TfmClientEd::ConnectHandlers() {
    connect(tbClose, &QAction::triggered, this, &QWidget::close);
    // Each search field is filtered for focus and keys, and its text changes go to SeekChanged
    // with the field captured so the column can be told.
    for (QLineEdit* field : m_list->SeekFields()) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { SeekChanged(field, text); });
    }
    miPiesaistitieAgenti = m_list->pmKlienti->addAction("Pesaistītie aģenti");
    miPiesaistitieAgenti->setObjectName("miPiesaistitieAgenti");
    connect(miPiesaistitieAgenti, &QAction::triggered, this, &TfmClientEd::ShowAttachedAgents);
    connect(m_list->dbgKlienti, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) {
                m_list->pmKlienti->popup(m_list->dbgKlienti->viewport()->mapToGlobal(p));
            });
    // Ctrl+A works only while the client grid has focus and shows the attached agents read-only.
    auto* ctrlA = new QShortcut(QKeySequence("Ctrl+A"), m_list->dbgKlienti);
    ctrlA->setContext(Qt::WidgetShortcut);
    connect(ctrlA, &QShortcut::activated, this, &TfmClientEd::ShowAttachedAgents);

    connect(m_card->btPiesaistAgenti, &QPushButton::clicked, this,
            &TfmClientEd::EditAttachedAgents);
    // Needs the document links callback and a current client; otherwise the click does nothing.
    connect(m_card->btPiesaistDokumenti, &QPushButton::clicked, this, [this] {
        data::Dataset& k = m_data->N_KLIENT;
        if (m_navigation && m_navigation->clientDocumentLinks && k.currentRow() >= 0)
            m_navigation->clientDocumentLinks(k.value("ISN").toInt());
    });
    // Opens the stored contract file with the desktop's default application; an empty path does
    // nothing.
    connect(m_card->btLigums, &QPushButton::clicked, this, [this] {
        const QString path = m_data->N_KLIENT.value("LIGUMS").toString().trimmed();
        if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    // Only while editing. The file dialog starts in the folder of the current file, and the chosen
    // path is written through the field's link, so the record changes as if typed.
    connect(m_card->btLigumsPievienot, &QToolButton::clicked, this, [this] {
        data::Dataset& k = m_data->N_KLIENT;
        if (!k.isEditing()) return;
        const QString current = k.value("LIGUMS").toString().trimmed();
        const QString file = QFileDialog::getOpenFileName(
            this, "Pievienot dokumentu", current.isEmpty() ? QString() : QFileInfo(current).path());
        if (!file.isEmpty()) m_card->dbeLigums->link().write(file);
    });
    connect(m_units->bbLabotStrvAtbPer, &QPushButton::clicked, this, &TfmClientEd::EditUnit);
    connect(m_units->tvStrv, &QTreeWidget::itemDoubleClicked, this, &TfmClientEd::EditUnit);
}

// --- Showing, pages and closing ---------------------------------------------------

void TfmClientEd::FormShow() {
    // The contract types page and the LIG_GNOS column appear only for the Pelnaks organisation.
    const bool pelnaks = m_app.IsPelnaksOrg();
    if (auto* tabs = findChild<QTabWidget*>("PageControl1"))
        tabs->setTabVisible(LigumuTipi, pelnaks);
    QStringList columns = {"GNOS", "ADRESE", "TELEFONS", "REGNR", "AGENTS_GNOS", "AGENTS2_GNOS"};
    if (pelnaks) columns << "LIG_GNOS";
    m_list->dbgKlienti->setColumns(columns);
    TryDataAction(this, [&] {
        m_data->N_AGENTS.close();
        m_data->N_AGENTS.open();
    });
    // Each showing returns to the list and rebuilds the query. Then the client asked for by
    // ShowModalOn is located once; m_locateIsn is cleared so a later plain showing does not move
    // the list.
    m_isNew = false;
    ShowPage(Klienti);
    m_list->dbgKlienti->setFocus();
    MakeSQL();
    if (m_locateIsn != 0) {
        LocateClient(m_locateIsn);
        m_locateIsn = 0;
    }
}

void TfmClientEd::ShowRegister() {
    ShowPage(Klienti);
    show();
    raise();
    activateWindow();
}

// An already visible window first leaves its edit; if that is refused nothing changes. It is
// hidden and shown again so the application modality takes effect.
void TfmClientEd::ShowModalOn(int isn) {
    if (isVisible()) {
        if (m_data->N_KLIENT.isEditing() && !LeaveEditedClient()) return;
        hide();
    }
    m_locateIsn = isn;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &TfmClientEd::destroyed, &loop, &QEventLoop::quit);
    // The loop ends on the closed signal or on destruction. The closed connection is kept so it
    // can be cut afterwards.
    auto closed = connect(this, &TfmClientEd::closed, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    QPointer<TfmClientEd> self(this);
    // The loop runs only if the window did show; otherwise nothing would ever quit it.
    if (isVisible()) loop.exec();
    // The program may be ending, taking the window with it.
    if (!self) return;
    // After the loop the window goes back to non-modal, so a later ShowRegister opens it normally.
    disconnect(closed);
    setWindowModality(Qt::NonModal);
}

void TfmClientEd::LocateClient(int isn) {
    TryDataAction(this, [&] { m_data->N_KLIENT.locate("ISN", isn); });
}

// Signals are blocked so clearing the fields starts no search. m_seek is emptied so the next
// MakeSQL has no search condition.
void TfmClientEd::FormClose() {
    for (QLineEdit* f : m_list->SeekFields()) {
        const QSignalBlocker block(f);
        f->clear();
    }
    m_seek.clear();
}

// closed is emitted only for an accepted close, which ends the loop in ShowModalOn.
void TfmClientEd::closeEvent(QCloseEvent* event) {
    if (m_data->N_KLIENT.isEditing() && !LeaveEditedClient()) {
        event->ignore();
        return;
    }
    kit::RegisterWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

// True when nothing is being edited. A cancel also clears m_isNew, so later saves skip the
// new-client checks.
bool TfmClientEd::LeaveEditedClient() {
    data::Dataset& k = m_data->N_KLIENT;
    if (!k.isEditing()) return true;
    return kit::LeaveEdited(
        this, k.isModified(), kLeaveQuestion, [this] { return SaveClient(); },
        [&] {
            TryDataAction(this, [&] { k.cancel(); });
            m_isNew = false;
        });
}

// m_changingPage is set while this method itself switches the page back; a call arriving during
// that switch does nothing.
void TfmClientEd::PageShown(int index) {
    if (m_changingPage) return;
    const int previous = m_shownPage;
    m_shownPage = index;
    data::Dataset& k = m_data->N_KLIENT;
    switch (index) {
        case Klienti:
            // Going back to the list first leaves the edit; if leaving is refused or the save
            // fails, the previous page is shown again.
            if (k.isEditing() && !LeaveEditedClient()) {
                // The save failed: the client stays in editing where it was.
                m_changingPage = true;
                ShowPage(previous);
                m_shownPage = previous;
                m_changingPage = false;
                return;
            }
            // On the list the details are detached from the client and closed, and the units are
            // cleared, so they are reloaded when their page is shown.
            OpenDetails(false);
            m_units->Clear();
            m_list->dbgKlienti->setFocus();
            break;
        case KlientaDati:
            TryDataAction(this, [&] { m_data->N_BANKA.open(); });
            break;
        case SpecCenas:
        case LigumuSummas:
        case Meistari:
            OpenDetails(true);
            break;
        case Strv:
            ShowUnits();
            break;
        default:
            break;
    }
    UpdateCommands();
}

// Every detail is closed first. With false it is detached from the client; with true it is
// attached and opened only when there is a current client, so an empty list leaves the details
// closed.
void TfmClientEd::OpenDetails(bool open) {
    TryDataAction(this, [&] {
        for (data::Dataset* detail : {&m_data->O_SPECCENAS, &m_data->O_SN, &m_data->Mestari}) {
            detail->close();
            if (!open) {
                detail->detachMaster();
                continue;
            }
            detail->attachMaster();
            if (m_data->N_KLIENT.currentRow() >= 0) detail->open();
        }
    });
}

// A client being edited is saved without going to the list. If the save fails, the card page is
// shown instead, guarded by m_changingPage.
void TfmClientEd::ShowUnits() {
    data::Dataset& k = m_data->N_KLIENT;
    m_units->Clear();
    if (k.isEditing()) {
        // A client being entered is saved first, so its units belong to it.
        if (!SaveClient(false)) {
            m_changingPage = true;
            ShowPage(KlientaDati);
            m_shownPage = KlientaDati;
            m_changingPage = false;
            return;
        }
    }
    if (k.currentRow() < 0) return;
    TryDataAction(this, [&] { m_units->ShowUnits(*m_data, k.value("ISN").toInt()); });
}

// While editing, the search fields and the unit button are off. Attaching agents needs the agent
// change right and either a current client or an edit. Document links need the callback, a current
// client and no edit.
void TfmClientEd::UpdateOwnCommands() {
    const bool editing = m_data->N_KLIENT.isEditing();
    const bool rows = m_data->N_KLIENT.isOpen() && m_data->N_KLIENT.currentRow() >= 0;
    m_card->ShowEditing(editing);
    m_more->ShowEditing(editing);
    m_contracts->ShowEditing(editing);
    m_list->ebGnosSeek->setEnabled(!editing);
    m_list->ebAdrSeek->setEnabled(!editing);
    m_list->ebRNSeek->setEnabled(!editing);
    m_card->btPiesaistAgenti->setEnabled(m_app.session().RtAgentuMaina() && (rows || editing));
    m_card->btPiesaistDokumenti->setEnabled(m_navigation && m_navigation->clientDocumentLinks &&
                                            rows && !editing);
    miPiesaistitieAgenti->setEnabled(rows);
    m_units->bbLabotStrvAtbPer->setEnabled(!editing);
}

// A widget on the client card brings that page forward first, so the focus lands on a visible
// control. An empty or unknown name does nothing.
void TfmClientEd::focusControl(const QString& name) {
    if (name.isEmpty()) return;
    if (auto* w = findChild<QWidget*>(name)) {
        if (w->parentWidget() == m_card->gbKlientaDati || m_card->isAncestorOf(w))
            ShowPage(KlientaDati);
        w->setFocus();
    }
}

// --- Search --------------------------------------------------------------------

bool TfmClientEd::eventFilter(QObject* watched, QEvent* event) {
    // Only the list page's four search fields are handled here; everything else goes to the base
    // filter.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && m_list->SeekFields().contains(field)) {
        // Entering a field clears the other three; a focus the window moves
        // by itself (a page shown, the window activated) clears nothing.
        const auto reason = event->type() == QEvent::FocusIn
                                ? static_cast<QFocusEvent*>(event)->reason()
                                : Qt::OtherFocusReason;
        // Only focus the user gives by mouse, Tab, Backtab or shortcut clears the other fields.
        // Clicking the address field while the name field holds "Rī" empties the name field, with
        // signals blocked so no search starts.
        if (event->type() == QEvent::FocusIn &&
            (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
             reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)) {
            for (QLineEdit* other : m_list->SeekFields()) {
                if (other == field) continue;
                const QSignalBlocker block(other);
                other->clear();
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // These keys are consumed so the line edit never acts on them; SeekKey uses them for
            // searching and moving.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_PageUp ||
                key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down) {
                SeekKey(field, key);
                return true;
            }
        }
    }
    return kit::RegisterWindow::eventFilter(watched, event);
}

namespace {

// Any field other than the name, address and registration number fields is taken as the phone
// field.
QString ColumnOf(const ClientListPage& page, const QLineEdit* field) {
    if (field == page.ebGnosSeek) return kSeekName;
    if (field == page.ebAdrSeek) return kSeekAddress;
    if (field == page.ebRNSeek) return kSeekRegNr;
    return kSeekPhone;
}

}  // namespace

// m_seek takes the text even when no search runs, so Enter can apply it later. Nothing is searched
// on empty text, a closed list or during an edit.
void TfmClientEd::SeekChanged(QLineEdit* field, const QString& text) {
    const QString column = ColumnOf(*m_list, field);
    m_seek.setField(column, text);
    data::Dataset& k = m_data->N_KLIENT;
    if (text.isEmpty() || !k.isOpen() || k.isEditing()) return;
    // Moves to the first listed client whose column starts with the text; a
    // failed search leaves the list where it is.
    TryDataAction(this, [&] {
        for (int r = 0;; ++r) {
            // Rows arrive in batches. When r passes the loaded rows, the search stops if all rows
            // are in or fetchMore brings none; otherwise it goes on with the new rows, so with 100
            // rows loaded and no match, r goes on from 100.
            if (r >= k.rowCount() && (k.allFetched() || k.fetchMore() == 0)) return;
            // A prefix match ignoring case, so "sia" matches "SIA Koks".
            if (StartsWithIgnoringCase(k.value(r, column).toString(), text)) {
                k.setCurrentRow(r);
                return;
            }
        }
    });
}

// Ignored during an edit. Enter applies the field's text as a search and rebuilds the list; PageUp
// and PageDown go to the first and last client; the arrows step one client.
void TfmClientEd::SeekKey(QLineEdit* field, int key) {
    data::Dataset& k = m_data->N_KLIENT;
    if (k.isEditing()) return;
    TryDataAction(this, [&] {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_seek.setField(ColumnOf(*m_list, field), field->text());
                m_seek.apply();
                MakeSQL();
                break;
            case Qt::Key_PageUp:
                k.first();
                break;
            case Qt::Key_PageDown:
                k.last();
                break;
            case Qt::Key_Up:
                k.prior();
                break;
            case Qt::Key_Down:
                k.next();
                break;
        }
    });
    UpdateCommands();
}

// Not run during an edit, since reopening would drop it. The condition comes from the selection
// dialog's stored choice.
void TfmClientEd::MakeSQL() {
    data::Dataset& k = m_data->N_KLIENT;
    if (k.isEditing()) return;
    const QString condition = m_selection->ClientSelectionCondition();
    TryDataAction(this, [&] {
        m_data->MakeSQL(m_seek, condition);
        k.open();
    });
    UpdateCommands();
}

// --- Commands ----------------------------------------------------------------------

bool TfmClientEd::NewClient() {
    data::Dataset& k = m_data->N_KLIENT;
    // Refused during an edit or without the new-client right. A closed list is built first so the
    // append has a dataset to go into.
    if (k.isEditing() || !kit::RequireRight(m_app.session().RtKlientiJauns(), this)) return false;
    if (!k.isOpen()) MakeSQL();
    ShowPage(KlientaDati);
    const bool ok = TryDataAction(this, [&] {
        k.append();
        // The new row gets its default values from NewClientValues before the user types.
        const QVariantMap values = NewClientValues();
        for (auto it = values.cbegin(); it != values.cend(); ++it) k.setValue(it.key(), it.value());
    });
    if (!ok) return false;
    // m_isNew switches on the registration number checks in SaveClient and the agent limits in
    // EditAttachedAgents.
    m_isNew = true;
    UpdateCommands();
    m_card->dbeGnos->setFocus();
    return true;
}

bool TfmClientEd::EditClient() {
    data::Dataset& k = m_data->N_KLIENT;
    if (!k.isOpen() || k.isEditing() || k.currentRow() < 0) return false;
    if (!kit::RequireRight(m_app.session().RtKlientiLabot(), this)) return false;
    if (!TryDataAction(this, [&] { k.edit(); })) return false;
    m_isNew = false;
    // From the list page the card is shown; on any other page the user stays where they are.
    if (ActivePageIndex() == Klienti) ShowPage(KlientaDati);
    UpdateCommands();
    m_card->dbeGnos->setFocus();
    return true;
}

// The toolbar save goes back to the list afterwards.
bool TfmClientEd::SaveClient() { return SaveClient(true); }

bool TfmClientEd::SaveClient(bool showList) {
    data::Dataset& k = m_data->N_KLIENT;
    if (!k.isEditing()) return true;
    const QString name = k.value("GNOS").toString();
    // The name is always checked; a new client also has its registration number format checked and
    // then looked up.
    Check check = CheckClientName(name);
    if (check.ok() && m_isNew) {
        const QString regNr = k.value("REGNR").toString();
        check = CheckRegNrFormat(regNr);
        bool taken = false;
        // A failing lookup ends the save at once, with the client still in editing.
        if (check.ok() && !TryDataAction(this, [&] { taken = RegNrTaken(k.database(), regNr); }))
            return false;
        // A taken number needs the user's yes; a no puts the focus on the registration number
        // field.
        if (taken && !Dialogs::askYesNo(this, RegNrTakenQuestion())) {
            focusControl(controls::RegNr);
            return false;
        }
    }
    // A failed check shows its message and moves the focus to the control it names.
    if (!check.ok()) {
        Dialogs::error(this, check.message);
        focusControl(check.focus);
        return false;
    }
    // After a write the client is no longer new; with showList the list page comes back.
    if (!TryDataAction(this, [&] { data::WriteRecord(k); })) return false;
    m_isNew = false;
    if (showList) ShowPage(Klienti);
    UpdateCommands();
    return true;
}

void TfmClientEd::CancelClient() {
    data::Dataset& k = m_data->N_KLIENT;
    if (k.isEditing()) TryDataAction(this, [&] { k.cancel(); });
    m_isNew = false;
    ShowPage(Klienti);
    UpdateCommands();
}

// Needs a current client, no edit and the delete right. The list is shown before the question, so
// the user sees which client goes.
bool TfmClientEd::DeleteClient() {
    data::Dataset& k = m_data->N_KLIENT;
    if (k.isEditing() || k.currentRow() < 0) return false;
    if (!kit::RequireRight(m_app.session().RtKlientiDzest(), this)) return false;
    ShowPage(Klienti);
    if (!Dialogs::askYesNo(this, "Dzēst klientu?")) return false;
    const int isn = k.value("ISN").toInt();
    bool deleted = false;
    // A false result means the client was not deleted and is reported; otherwise the list is
    // rebuilt without it.
    if (!TryDataAction(this, [&] { deleted = clients::DeleteClient(k.database(), isn); }))
        return false;
    if (!deleted) {
        Dialogs::error(this, CannotDeleteClientText());
        return false;
    }
    MakeSQL();
    return true;
}

void TfmClientEd::SelectClients() {
    if (m_data->N_KLIENT.isEditing()) return;
    // The list is rebuilt only when the selection dialog returns true.
    if (m_selection->Execute()) MakeSQL();
}

// Outside an edit the agents are only shown; the choice is written only while editing.
void TfmClientEd::EditAttachedAgents() {
    data::Dataset& k = m_data->N_KLIENT;
    const core::Session& s = m_app.session();
    if (!kit::RequireRight(s.RtAgentuMaina(), this)) return;
    if (k.currentRow() < 0) return;
    const bool editing = k.isEditing();
    if (!m_agentList) m_agentList = new TAgentList(k.database(), this);
    m_agentList->SetMode(TAgentList::Mode::agenti);
    m_agentList->SetReadOnly(!editing);
    m_agentList->SetAgents(AttachedAgentsForCheckList(k.value("ATLAUTIEAGENTI").toString()));
    m_agentList->Execute();
    if (!editing) return;
    QString chosen = m_agentList->Agents();
    // For a new client, agents outside the session's allowed agents are dropped and named. Chosen
    // 3, 5 and 8 with 3 and 8 allowed gives outside 5 and remaining 3 and 8.
    if (m_isNew) {
        const QList<int> keys = AgentKeys(chosen);
        const QList<int> outside = AgentsNotAllowed(keys, s.AllowedAgents);
        if (!outside.isEmpty()) {
            QStringList names;
            QList<int> remaining;
            data::Dataset& agents = m_data->N_AGENTS;
            TryDataAction(this, [&] {
                agents.open();
                agents.fetchAll();
            });
            // Names are found by scanning every fetched agent row for each key left outside.
            for (int key : outside)
                for (int r = 0; r < agents.rowCount(); ++r)
                    if (agents.value(r, "ISN").toInt() == key)
                        names << agents.value(r, "GNOS").toString();
            for (int key : keys)
                if (!outside.contains(key)) remaining << key;
            Dialogs::information(this,
                                 "Sekojošie aģenti nav piesaistīti lietotājam un tāpēc "
                                 "nevar būt piesaistīti klientam: " +
                                     names.join(", "));
            chosen = AgentSetText(remaining);
        }
    }
    // The choice is written into the record in its stored form and is saved with the client.
    TryDataAction(this, [&] { k.setValue("ATLAUTIEAGENTI", AttachedAgentsToStore(chosen)); });
}

void TfmClientEd::ShowAttachedAgents() {
    data::Dataset& k = m_data->N_KLIENT;
    if (k.currentRow() < 0) return;
    if (!m_agentList) m_agentList = new TAgentList(k.database(), this);
    m_agentList->SetMode(TAgentList::Mode::agenti);
    m_agentList->SetReadOnly(true);
    m_agentList->SetAgents(AttachedAgentsForCheckList(k.value("ATLAUTIEAGENTI").toString()));
    m_agentList->Execute();
}

// ChosenUnit of zero or less means no unit is chosen. Units are not edited while the client itself
// is being edited.
void TfmClientEd::EditUnit() {
    const int unit = m_units->ChosenUnit();
    if (unit <= 0 || m_data->N_KLIENT.isEditing()) return;
    // The persons need the right to see the register, whatever window opened it.
    if (!kit::RequireRight(m_app.session().RtKlientiSkatit(), this)) return;
    m_unitEditor->SetUnit(unit);
    m_unitEditor->Execute();
}

}  // namespace dx::clients
