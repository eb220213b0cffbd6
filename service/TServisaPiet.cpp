/*
 * Main window for service requests, with a tab for the request list and a tab for sheets. Each
 * toolbar and page handler sends its work to RequestCommands when the first tab is current and to
 * SheetPage otherwise, then calls UpdateToolbar to recompute the enabled states. RefreshRequests
 * hands the filter dialog's WHERE text and the sort order held in m_requests to the commands
 * object. Showing the window reads back the saved defaults, sort order and filter. Closing writes
 * them out and cancels any pending request edit. The destructor cuts signal links before the pages
 * are destroyed.
 */
#include "service/TServisaPiet.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "clients/TfmClientList.h"
#include "core/TData.h"
#include "shell/WindowRegistry.h"
#include "service/DbTextCombo.h"
#include "service/RequestCommands.h"
#include "service/RequestPage.h"
#include "service/ServiceToolbar.h"
#include "service/SheetPage.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPietFiltrs.h"
#include "service/TServisaPietKlientaApstForm.h"
#include "service/TServisaPietSistemasForm.h"
#include "service/TServisaPiet_plan_izpForm.h"
#include "settings/SettingsStore.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::service {
namespace {

// Registry names of other windows. The controls that open them are enabled only while the registry
// knows the name, and their methods are called by name through QMetaObject.
const QString kClientCard = QStringLiteral("TfmClientEd");
const QString kAttachedDocuments = QStringLiteral("TPievDok");
const QString kDataManagement = QStringLiteral("TDatVadForm");

// Session of the shared data object; UpdateToolbar reads the create, edit and delete rights from
// it.
core::Session& session() { return core::TData::EnsureData().session(); }

}  // namespace

TServisaPiet::TServisaPiet(TServisaPietDati& data, shell::WindowRegistry* registry,
                           QWidget* parent)
    : QMainWindow(parent),
      m_data(data),
      m_registry(registry),
      m_requests(kPietBaseSql, RequestOrders()) {
    setObjectName("TServisaPiet");
    setWindowTitle("Servisa pieteikumi");
    setWindowFlag(Qt::Window);

    // The filter and the request page must exist before RequestCommands is built, because the
    // commands object takes both as arguments.
    m_filter = new TServisaPietFiltrs(m_data, this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    m_requestPage = new RequestPage(m_data, PageControl1);
    m_requestPage->setObjectName("tsPieteikumi");
    m_sheetPage = new SheetPage(m_data, PageControl1);
    m_sheetPage->setObjectName("tsIzpildesLapas");
    PageControl1->addTab(m_requestPage, "Pieteikumi");
    PageControl1->addTab(m_sheetPage, "Izpildes lapas");
    setCentralWidget(PageControl1);

    m_commands = std::make_unique<RequestCommands>(m_data, *m_requestPage, *m_filter,
                                                   m_defaults, this);
    // These callbacks let the commands object reach window-level behaviour: the status panels, the
    // organisation check and the client chooser.
    m_commands->showPanels = [this](const ContractPanels& p) { ShowPanels(p); };
    m_commands->morvelaOrg = [] { return core::TData::EnsureData().IsMorvelaOrg(); };
    m_commands->chooseClients = [this] {
        // The client list is built on first use and reused afterwards; as a child of this window,
        // Qt deletes it with the window.
        if (!m_clientList)
            m_clientList = new clients::TfmClientList(m_data.O_SERVIS_PIET.database(), this);
        return m_clientList->Execute();
    };

    // The toolbar and menu actions must exist before ConnectHandlers connects to their pointers.
    BuildToolbar();
    BuildStatusBar();
    ConnectHandlers();

    // Grid layouts are restored only after the data module has opened its datasets; TryDataAction
    // wraps the open step.
    widgets::TryDataAction(this, [&] { m_data.OpenForWindow(); });
    m_requestPage->dbgPiet->restoreLayout();
    m_requestPage->dbgDetalas->restoreLayout();
    settings::RestoreWindowPlacement(*this, true);
    UpdateToolbar();
}

TServisaPiet::~TServisaPiet() {
    // The data module outlives the window: nothing of it may call back here
    // while the pages are being taken down.
    // (nor may the pages, whose controls lose the focus as they go).
    PageControl1->disconnect(this);
    // The page's own signals and those of every child control are cut, so focus changes during
    // teardown reach no handler here.
    m_requestPage->disconnect(this);
    for (QObject* control : m_requestPage->findChildren<QObject*>()) control->disconnect(this);
    for (data::Dataset* ds : m_data.datasets()) ds->disconnect(this);
    // Column layouts and window placement are saved here, the counterpart of the restore calls in
    // the constructor.
    m_requestPage->dbgPiet->saveLayout();
    m_requestPage->dbgDetalas->saveLayout();
    settings::SaveWindowPlacement(*this, true);
}

void TServisaPiet::BuildToolbar() {
    auto* bar = addToolBar("ToolBar1");
    bar->setObjectName("ToolBar1");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Helper that adds a text-only action and sets its object name and tooltip.
    auto add = [&](const QString& name, const QString& caption, const QString& hint) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    tbNew = add("tbNew", "&Jauns", "Izveidot ierakstu");
    tbEdit = add("tbEdit", "&Labot", "Labot ierakstu");
    tbSave = add("tbSave", "&Saglabāt", "Saglabāt ierakstu");
    tbCancel = add("tbCancel", "&Atcelt", "Atcelt izmaiņas");
    bar->addSeparator();
    tbCopy = add("tbCopy", "&Kopēt", "Kopēt ieraksta saturu");
    tbQuickCopy = add("tbQuickCopy", "Ātri kopēt ", "Ātri kopēt ");
    tbReject = add("tbReject", "&Noraidīt", "Noraidīt");
    tbPrint = add("tbPrint", "Dr&ukāt", "Izdrukāt pieteikumu");
    bar->addSeparator();
    tbFilter = add("tbFilter", "At&lasīt", "Atlasīt ierakstus");
    tbDokSastiba = add("tbDokSastiba", "Dok. sastība", "Dok. sastība");

    // Context menu for the request grid. The requested position is in viewport coordinates, so it
    // is mapped from the viewport to global coordinates.
    pmPiet = new QMenu(this);
    pmPiet->setObjectName("pmPiet");
    miNoraidijumaAtcelsana = pmPiet->addAction("Noraidījuma atcelšana");
    miNoraidijumaAtcelsana->setObjectName("miNoraidijumaAtcelsana");
    miKlientaRekviziti = pmPiet->addAction("Klienta rekvizīti");
    miKlientaRekviziti->setObjectName("miKlientaRekviziti");
    m_requestPage->dbgPiet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_requestPage->dbgPiet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                pmPiet->popup(m_requestPage->dbgPiet->viewport()->mapToGlobal(pos));
            });
}

void TServisaPiet::BuildStatusBar() {
    auto* bar = statusBar();
    bar->setObjectName("StatusBar1");
    // Three status labels, filled in order by ShowPanels: contract type, term and sum.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QString("sbPanel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(200);
        bar->addWidget(m_panels[i]);
    }
}

// All handlers are connected here.
void TServisaPiet::ConnectHandlers() {
    RequestPage& r = *m_requestPage;
    connect(tbNew, &QAction::triggered, this, &TServisaPiet::tbNewClick);
    connect(tbEdit, &QAction::triggered, this, &TServisaPiet::tbEditClick);
    connect(tbSave, &QAction::triggered, this, &TServisaPiet::tbSaveClick);
    connect(tbCancel, &QAction::triggered, this, &TServisaPiet::tbCancelClick);
    connect(tbCopy, &QAction::triggered, this, &TServisaPiet::tbCopyClick);
    connect(tbQuickCopy, &QAction::triggered, this, &TServisaPiet::tbQuickCopyClick);
    connect(tbReject, &QAction::triggered, this, &TServisaPiet::tbRejectClick);
    connect(tbFilter, &QAction::triggered, this, &TServisaPiet::tbFilterClick);
    connect(tbDokSastiba, &QAction::triggered, this, &TServisaPiet::tbDokSastibaClick);
    connect(miNoraidijumaAtcelsana, &QAction::triggered, this,
            &TServisaPiet::miNoraidijumaAtcelsanaClick);
    connect(miKlientaRekviziti, &QAction::triggered, this, &TServisaPiet::miKlientaRekvizitiClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TServisaPiet::PageControl1Change);
    connect(m_sheetPage, &SheetPage::stateChanged, this, &TServisaPiet::UpdateToolbar);
    // A sheet page that asks to be shown switches the tab, which in turn runs PageControl1Change.
    connect(m_sheetPage, &SheetPage::pageWanted, this,
            [this] { PageControl1->setCurrentWidget(m_sheetPage); });
    connect(r.sbMarsrutaLapa, &QToolButton::clicked, this, &TServisaPiet::sbMarsrutaLapaClick);
    connect(r.dbgPiet, &widgets::DbGrid::titleClicked, this, &TServisaPiet::dbgPietTitleClick);
    connect(r.dbgPiet, &QAbstractItemView::clicked, this, &TServisaPiet::UpdateToolbar);
    connect(r.edPietKlientaMekl, &QLineEdit::textChanged, this,
            &TServisaPiet::edPietKlientaMeklChange);
    connect(r.edPietKlientaMekl, &QLineEdit::returnPressed, this,
            &TServisaPiet::edPietKlientaMeklReturn);
    connect(&r, &RequestPage::searchLeft, this, &TServisaPiet::edPietKlientaMeklExit);
    connect(r.dblcbKlients, &widgets::DbLookupBox::keyChosen, this,
            &TServisaPiet::dblcbKlientsClick);
    connect(&r, &RequestPage::clientListLeft, this, &TServisaPiet::dblcbKlientsExit);
    connect(r.dblcbPieteicejs, &widgets::DbLookupBox::keyChosen, this,
            &TServisaPiet::dblcbPieteicejsClick);
    connect(r.cmbPersona, &DbTextCombo::entryChosen, this, &TServisaPiet::cmbPersonaClick);
    connect(r.btnKlientaApst, &QPushButton::clicked, this, &TServisaPiet::btnKlientaApstClick);
    connect(r.btnSistemas, &QPushButton::clicked, this, &TServisaPiet::btnSistemasClick);
    connect(r.btnPlanotsIzpildit, &QPushButton::clicked, this,
            &TServisaPiet::btnPlanotsIzpilditClick);
    connect(r.btnSkanets, &QToolButton::clicked, this, &TServisaPiet::btnSkanetsClick);
    connect(r.btnKlientaInfo, &QToolButton::clicked, this, &TServisaPiet::miKlientaRekvizitiClick);
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // These dataset signals keep the toolbar and the status text in step with editing and row
    // moves made outside the handlers.
    connect(&p, &data::Dataset::stateChanged, this, &TServisaPiet::UpdateToolbar);
    connect(&p, &data::Dataset::currentRowChanged, this, &TServisaPiet::UpdateToolbar);
    connect(&p, &data::Dataset::rowChanged, this, [this] { m_requestPage->ShowStatus(); });
    connect(&p, &data::Dataset::fieldChanged, this, [this] { m_requestPage->ShowStatus(); });
    connect(&p, &data::Dataset::resetDone, this, &TServisaPiet::UpdateToolbar);
    // The event filter catches focus entering the request grid; see eventFilter.
    r.dbgPiet->installEventFilter(this);
}

// The request page was added first, so tab index 0 means requests and any other index means
// sheets.
bool TServisaPiet::RequestPageActive() const { return PageControl1->currentIndex() == 0; }

void TServisaPiet::UpdateToolbar() {
    // Enablement follows whichever dataset belongs to the current tab.
    data::Dataset& current = RequestPageActive() ? m_data.O_SERVIS_PIET : m_data.O_SERVIS_IZP;
    const core::Session& s = session();
    const ToolbarState state = ComputeToolbarState(
        current.isEditing(), !RequestPageActive(),
        {s.RtServissJauns(), s.RtServissLabot(), s.RtServissDzest()});
    // Edit, copy, quick copy and reject also need at least one row in an open dataset.
    const bool rows = current.isOpen() && !current.isEmpty();
    tbNew->setEnabled(state.create);
    tbEdit->setEnabled(state.edit && rows);
    tbSave->setEnabled(state.save);
    tbCancel->setEnabled(state.cancel);
    tbCopy->setEnabled(state.copy && rows);
    tbQuickCopy->setEnabled(state.quickCopy && rows);
    // The route-sheet button needs the route-sheet state and the create right, at least one
    // request row, and a sheet page that is not in the middle of an edit.
    m_requestPage->sbMarsrutaLapa->setEnabled(state.routeSheet && state.create && m_data.O_SERVIS_PIET.isOpen() &&
                                              !m_data.O_SERVIS_PIET.isEmpty() && !m_sheetPage->IsEditing());
    tbReject->setEnabled(state.reject && rows);
    // Printouts come with the report engine.
    tbPrint->setEnabled(false);
    // With no registry, all four registry-dependent controls stay disabled; the short-circuit &&
    // keeps m_registry from being dereferenced.
    const bool registered = m_registry != nullptr;
    tbDokSastiba->setEnabled(registered && m_registry->IsRegistered(kDataManagement));
    miKlientaRekviziti->setEnabled(registered && m_registry->IsRegistered(kClientCard));
    m_requestPage->btnKlientaInfo->setEnabled(registered &&
                                              m_registry->IsRegistered(kClientCard));
    m_requestPage->btnSkanets->setEnabled(registered &&
                                          m_registry->IsRegistered(kAttachedDocuments));
    m_requestPage->edPietKlientaMekl->setEnabled(state.search);
    m_requestPage->dblcbKlients->setEnabled(state.search);
    m_requestPage->ShowStatus();
}

// --- Showing and closing -----------------------------------------------------

void TServisaPiet::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore from minimized,
    // so FormShow runs only for shows the application itself starts.
    if (!event->spontaneous()) FormShow();
}

void TServisaPiet::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

// Runs on each non-spontaneous show and rereads the defaults, sort order and filter each time.
void TServisaPiet::FormShow() {
    const bool pelnaks = core::TData::EnsureData().IsPelnaksOrg();
    m_requestPage->btnSistemas->setVisible(pelnaks);
    m_defaults = ReadServiceDefaults();
    // The saved order text is applied first, so the bold grid title marks the field actually in
    // use.
    m_requests.restoreOrder(ReadSortTexts().requests);
    m_requestPage->dbgPiet->datasetModel()->setBoldTitle(m_requests.orderField());
    // The filter is rebuilt from the current controls, so a filter narrowed by OpenOnRequest
    // before the show survives into this refresh.
    if (RequestPageActive()) {
        m_filter->SetMode(RequestFilterMode::Service);
        m_filter->Build();
        RefreshRequests();
    }
    m_sheetPage->WindowShown();
    ShowDevicePanels();
    UpdateToolbar();
}

void TServisaPiet::FormClose() {
    // Each page writes its own remembered values and ordering.
    m_sheetPage->WindowClosing();
    WriteRequestDefaults(m_defaults);
    settings::WriteSettingString(m_requests.orderText(), "piet_order", {});
    // A request left in edit is cancelled and not saved.
    m_commands->CancelRequest();
    // A filter narrowed to one request is forgotten.
    m_filter->Restore();
}

void TServisaPiet::RefreshRequests() {
    // The filter's WHERE text from its last Build goes with the current order into the query.
    m_requests.setFilter(m_filter->WhereText());
    m_commands->RefreshRequests(m_requests);
    UpdateToolbar();
}

// Status panels come from the current O_DETALAS row. When that dataset is closed or has no current
// row, all three texts stay empty and the labels are cleared.
void TServisaPiet::ShowDevicePanels() {
    data::Dataset& d = m_data.O_DETALAS;
    ContractPanels panels;
    if (d.isOpen() && d.currentRow() >= 0) {
        panels.type = "Līguma tips ir: " + d.value("LIG_TIPS").toString();
        const QDate term = d.value("LIG_TERM").toDate();
        // Dates up to and including 1900-01-01 count as having no term. For example, a stored
        // 1900-01-01 gives no term panel, while 1900-01-02 shows one.
        if (term.isValid() && term > QDate(1900, 1, 1))
            panels.term = "Līg. darbības termiņš līdz: " + term.toString("dd.MM.yyyy");
        const double sum = d.value("LIG_SUM").toDouble();
        // A zero sum leaves the sum panel blank.
        if (sum != 0) panels.sum = "Līguma summa: " + QString::number(sum);
    }
    ShowPanels(panels);
}

void TServisaPiet::ShowPanels(const ContractPanels& panels) {
    m_panels[0]->setText(panels.type);
    m_panels[1]->setText(panels.term);
    m_panels[2]->setText(panels.sum);
}

void TServisaPiet::OpenOnRequest(int isn) {
    QString number;
    QDate date;
    // If the request can't be read, the window and the filter stay as they were.
    if (!m_commands->ReadRequest(isn, number, date)) return;
    m_commands->CancelRequest();
    // Both ends of the date range are the request's own date, so the list narrows to that request.
    m_filter->SetToOneRequest(number, date, date);
    // If another tab was current, this switch also runs PageControl1Change, which rebuilds and
    // refreshes.
    PageControl1->setCurrentIndex(0);
    if (isVisible()) {
        RefreshRequests();
    } else {
        // Showing applies the filter as it now stands.
        show();
    }
    raise();
    activateWindow();
    // The cursor is placed on the request only after the refresh has loaded it.
    m_data.O_SERVIS_PIET.locate("ISN", isn);
    UpdateToolbar();
}

bool TServisaPiet::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the request grid cancels a pending edit; the event is still passed on and not
    // consumed.
    if (watched == m_requestPage->dbgPiet && event->type() == QEvent::FocusIn) dbgPietEnter();
    return QMainWindow::eventFilter(watched, event);
}

// --- Handlers ------------------------------------------------------------------

void TServisaPiet::tbNewClick() {
    // Every dual handler follows this pattern: act on the current tab, then recompute the toolbar
    // because the action changes dataset state.
    if (RequestPageActive())
        m_commands->NewRequest();
    else
        m_sheetPage->NewSheet();
    UpdateToolbar();
}

void TServisaPiet::tbEditClick() {
    if (RequestPageActive())
        m_commands->EditRequest();
    else
        m_sheetPage->EditSheet();
    UpdateToolbar();
}

void TServisaPiet::tbSaveClick() {
    if (RequestPageActive())
        m_commands->SaveRequest();
    else
        m_sheetPage->SaveSheet();
    UpdateToolbar();
}

void TServisaPiet::tbCancelClick() {
    if (RequestPageActive())
        m_commands->CancelRequest();
    else
        m_sheetPage->CancelSheet();
    UpdateToolbar();
}

void TServisaPiet::sbMarsrutaLapaClick() {
    m_sheetPage->MakeRouteSheet();
    UpdateToolbar();
}

void TServisaPiet::tbCopyClick() {
    // Copying to clients exists only for requests; on the sheet tab this only refreshes the
    // toolbar.
    if (RequestPageActive()) m_commands->CopyToClients();
    UpdateToolbar();
}

void TServisaPiet::tbQuickCopyClick() {
    if (RequestPageActive())
        m_commands->QuickCopy();
    else
        m_sheetPage->QuickCopy();
    UpdateToolbar();
}

void TServisaPiet::tbRejectClick() {
    // Both tabs share the commands object's Reject, with the dataset and a flag telling requests
    // from sheets.
    if (RequestPageActive())
        m_commands->Reject(m_data.O_SERVIS_PIET, true);
    else
        m_commands->Reject(m_data.O_SERVIS_IZP, false);
    UpdateToolbar();
}

void TServisaPiet::miNoraidijumaAtcelsanaClick() {
    // Undoing a reject is offered only for requests, from the grid's context menu.
    m_commands->UndoReject(m_data.O_SERVIS_PIET, true);
    UpdateToolbar();
}

void TServisaPiet::tbFilterClick() {
    if (RequestPageActive()) {
        m_filter->SetMode(RequestFilterMode::Service);
        // The list refreshes only when the dialog was closed through its apply button, which is
        // what ExecuteFilter reports.
        if (m_filter->ExecuteFilter()) RefreshRequests();
    } else {
        m_sheetPage->ShowFilter();
    }
    UpdateToolbar();
}

void TServisaPiet::tbDokSastibaClick() {
    const bool requests = RequestPageActive();
    data::Dataset& list = requests ? m_data.O_SERVIS_PIET : m_data.O_SERVIS_IZP;
    // Without a current row the user is told and nothing opens; the message names requests or
    // sheets to match the tab.
    if (!list.isOpen() || list.currentRow() < 0) {
        widgets::Dialogs::information(this, requests ? "Vajag norādīt servisa pieteikumu!"
                                                     : "Vajag norādīt servisa izpildes lapu!");
        return;
    }
    if (!m_registry) return;
    const int isn = list.value("ISN").toInt();
    const QDate date = list.value("DATUMS").toDate();
    // The record kind code tells the data-management window whether the record is a request or a
    // sheet.
    const QString kind = requests ? "SP" : "SI";
    m_registry->Open(kDataManagement, [&](QWidget* w) {
        // Called by name, so the target window must offer an invokable OpenOnRecord(int, QString,
        // QDate, QDate). The record date is passed as both ends of the range.
        QMetaObject::invokeMethod(w, "OpenOnRecord", Q_ARG(int, isn), Q_ARG(QString, kind),
                                  Q_ARG(QDate, date), Q_ARG(QDate, date));
    });
}

void TServisaPiet::miKlientaRekvizitiClick() {
    data::Dataset& list = RequestPageActive() ? m_data.O_SERVIS_PIET : m_data.O_SERVIS_IZP;
    // Nothing happens without a current row in the current tab's dataset.
    if (list.currentRow() < 0) return;
    ShowClientCard(list.value("ISKLIENT").toInt());
}

void TServisaPiet::ShowClientCard(int client) {
    // Silently does nothing when the client card window isn't registered.
    if (!m_registry || !m_registry->IsRegistered(kClientCard)) return;
    m_registry->Open(kClientCard, [&](QWidget* w) {
        QMetaObject::invokeMethod(w, "ShowClient", Q_ARG(int, client));
    });
    // The client list is reloaded and placed on the client after the card opens, so lookups bound
    // to it show the current data.
    widgets::TryDataAction(this, [&] {
        m_data.N_KLIENT.reopen();
        m_data.N_KLIENT.locate("ISN", client);
    });
}

void TServisaPiet::btnSkanetsClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Needs a current request that already has a positive ISN, so a request that has never been
    // saved gets no documents window.
    if (!m_registry || p.currentRow() < 0 || p.value("ISN").toInt() < 1) return;
    m_registry->Open(kAttachedDocuments, [&](QWidget* w) {
        // The request dataset itself is passed, not a copied key.
        QMetaObject::invokeMethod(w, "ShowFor", Q_ARG(QObject*, &p));
    });
    UpdateToolbar();
}

void TServisaPiet::PageControl1Change(int index) {
    // Returning to requests rebuilds the filter in Service mode and reloads the list; the sheet
    // tab does its own activation.
    if (index == 0) {
        m_filter->SetMode(RequestFilterMode::Service);
        m_filter->Build();
        RefreshRequests();
    } else {
        m_sheetPage->Activate();
    }
    UpdateToolbar();
}

void TServisaPiet::dbgPietTitleClick(const QString& field) {
    // When sortBy rejects the field, the order, the bold title and the list all stay unchanged.
    if (!m_requests.sortBy(field)) return;
    m_requestPage->dbgPiet->datasetModel()->setBoldTitle(field);
    RefreshRequests();
}

void TServisaPiet::dbgPietEnter() {
    // Moving back into the grid drops any unsaved changes of the request being edited.
    m_commands->CancelRequest();
    UpdateToolbar();
}

// Every change to the text starts a new client search.
void TServisaPiet::edPietKlientaMeklChange(const QString& text) { m_commands->SearchClient(text); }

void TServisaPiet::edPietKlientaMeklReturn() { m_requestPage->dblcbKlients->setFocus(); }

// Leaving the search box applies the client choice and the default executor only while a request
// is in edit.
void TServisaPiet::edPietKlientaMeklExit() {
    if (!m_data.O_SERVIS_PIET.isEditing()) return;
    m_commands->ClientChoice();
    m_commands->DefaultExecutor();
}

void TServisaPiet::dblcbKlientsClick() {
    if (m_data.O_SERVIS_PIET.isEditing()) m_commands->ClientChoice();
}

// Unlike leaving the search box, leaving the client list applies the default executor without
// checking the edit state.
void TServisaPiet::dblcbKlientsExit() { m_commands->DefaultExecutor(); }

void TServisaPiet::dblcbPieteicejsClick(const QVariant& agent) {
    m_commands->RequesterChosen(agent);
}

void TServisaPiet::cmbPersonaClick(int index) { m_commands->PersonChosen(index); }

void TServisaPiet::btnKlientaApstClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Goes on if a request is in edit, or if the open list has at least one row.
    if (!p.isEditing() && (!p.isOpen() || p.isEmpty())) return;
    if (!m_confirmationForm)
        m_confirmationForm = new TServisaPietKlientaApstForm(
            m_data, [this] { return m_commands->EditRequest(); }, this);
    m_confirmationForm->Execute();
    UpdateToolbar();
}

void TServisaPiet::btnSistemasClick() {
    // Built on first use and shown modally each time.
    if (!m_systemsForm) m_systemsForm = new TServisaPietSistemasForm(m_data, this);
    widgets::Dialogs::exec(*m_systemsForm);
}

void TServisaPiet::btnPlanotsIzpilditClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isEditing() && (!p.isOpen() || p.isEmpty())) return;
    // The form gets edit, save and cancel callbacks. Cancel has no result of its own, so its
    // wrapper always reports true.
    if (!m_planForm)
        m_planForm = new TServisaPiet_plan_izpForm(
            m_data,
            {[this] { return m_commands->EditRequest(); },
             [this] { return m_commands->SaveRequest(); },
             [this] {
                 m_commands->CancelRequest();
                 return true;
             }},
            this);
    m_planForm->Execute();
    UpdateToolbar();
}

}  // namespace dx::service
