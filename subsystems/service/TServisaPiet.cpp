/*
 * Builds the service-request window: a register with two pages, requests and execution sheets,
 * over one shared data module, together with its own menus, three status panels and the handlers
 * that link controls to the command objects. The constructor creates the filter, both pages and
 * RequestCommands. It then creates the objects that use RequestCommands, builds the toolbar,
 * pages, extra commands and status bar, connects handlers and opens the data. Handlers hand the
 * work to the command objects and usually end with UpdateCommands. Entry points such as
 * OpenOnRequest, OpenOnSheet and OpenWithFilter cancel request editing, switch page and bring the
 * window forward. The destructor cuts the links back to this window before the pages go.
 */
#include "service/TServisaPiet.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "clients/TfmClientList.h"
#include "core/TData.h"
#include "kit/CommandLooks.h"
#include "kit/GridEntry.h"
#include "kit/Navigation.h"
#include "service/ClientMailCommand.h"
#include "service/DeviceLists.h"
#include "service/RequestCommands.h"
#include "service/RequestList.h"
#include "service/RequestPage.h"
#include "service/ServiceRights.h"
#include "service/SheetPage.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPietFiltrs.h"
#include "service/TServisaPietKlientaApstForm.h"
#include "service/TServisaPietSistemasForm.h"
#include "service/TServisaPiet_plan_izpForm.h"
#include "service/WarehouseCommands.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"

namespace dx::service {

TServisaPiet::TServisaPiet(TServisaPietDati& data, core::TData& app,
                           const kit::Navigation* navigation, QWidget* parent)
    : kit::RegisterWindow("TServisaPiet", "Servisa pieteikumi", ServiceRights(app.session()),
                          parent),
      m_data(data),
      m_app(app),
      m_navigation(navigation) {
    // The filter comes first because RequestCommands and RequestList take it.
    m_filter = new TServisaPietFiltrs(m_data, this);
    m_requestPage = new RequestPage(m_data, this);
    m_requestPage->setObjectName("tsPieteikumi");
    m_sheetPage = new SheetPage(m_data, app.session(), this);
    m_sheetPage->setObjectName("tsIzpildesLapas");

    // RequestCommands is given m_defaults, which FormShow refills from ReadServiceDefaults and
    // FormClose writes out.
    m_commands = std::make_unique<RequestCommands>(m_data, *m_requestPage, *m_filter, m_defaults,
                                                   ServiceRights(app.session()), this);
    // These callbacks let the command object reach the window: it can show contract panels, ask
    // IsMorvelaOrg and choose clients.
    m_commands->showPanels = [this](const ContractPanels& p) { ShowPanels(p); };
    m_commands->morvelaOrg = [this] { return m_app.IsMorvelaOrg(); };
    m_commands->chooseClients = [this] {
        // The client list dialog is created on first use and then kept, parented to this window.
        if (!m_clientList)
            m_clientList = new clients::TfmClientList(m_data.O_SERVIS_PIET.database(), this);
        return m_clientList->Execute();
    };
    m_clientMail = std::make_unique<ClientMailCommand>(m_data, ServiceRights(app.session()), this);
    m_requests = std::make_unique<RequestList>(m_data, *m_requestPage, *m_commands, *m_filter);
    // A sheet rejected from the sheet page goes through the same rejection object as the request
    // commands.
    m_sheetPage->rejectSheet = [this] { m_commands->SheetRejection().Reject(); };

    using kit::Command;
    BuildToolbar({
        {Command::New, "tbNew", "&Jauns", "Izveidot ierakstu"},
        {Command::Edit, "tbEdit", "&Labot", "Labot ierakstu"},
        {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu"},
        {Command::Cancel, "tbCancel", "&Atcelt", "Atcelt izmaiņas"},
        {Command::Copy, "tbCopy", "&Kopēt", "Kopēt ieraksta saturu", true},
        {Command::QuickCopy, "tbQuickCopy", "Ātri kopēt ", "Ātri kopēt "},
        {Command::Reject, "tbReject", "&Noraidīt", "Noraidīt"},
        {Command::Print, "tbPrint", "Dr&ukāt", "Izdrukāt pieteikumu"},
        {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus", true},
    });
    // Page 0 is the request page and page 1 the sheet page; the ShowPage(0) and ShowPage(1) calls
    // below rely on this order.
    AddPage(m_requestPage, *m_requests, "Pieteikumi");
    AddPage(m_sheetPage, *m_sheetPage, "Izpildes lapas");
    // Must come before DeviceLists and WarehouseCommands, which receive the pmPiet and pmIzp menus
    // this creates, and before ConnectHandlers, which connects its actions.
    BuildOwnCommands();
    m_deviceLists = new DeviceLists(m_data, app, navigation, *m_requestPage, *m_sheetPage, this);
    m_warehouse = new WarehouseCommands(m_data, app, pmPiet, pmIzp, this);
    BuildStatusBar(3);
    ConnectHandlers();

    // Whatever TryDataAction returns, the setup below still runs.
    widgets::TryDataAction(this, [&] { m_data.OpenForWindow(); });
    RememberLayout(m_requestPage->dbgPiet);
    RememberLayout(m_requestPage->dbgDetalas);
    RememberLayout(m_sheetPage->Controls().dbgIzpLapas);
    FinishSetup();
}

TServisaPiet::~TServisaPiet() {
    // The data module outlives the window: nothing of it may call back here
    // while the pages are being taken down (nor may the pages, whose controls
    // lose the focus as they go).
    m_requestPage->disconnect(this);
    // disconnect(this) drops only the connections whose receiver or context is this window; the
    // other receivers of these objects keep theirs.
    for (QObject* control : m_requestPage->findChildren<QObject*>()) control->disconnect(this);
    // This covers O_SERVIS_PIET, whose signals ConnectHandlers hooked to lambdas with this window
    // as context.
    for (data::Dataset* ds : m_data.datasets()) ds->disconnect(this);
}

void TServisaPiet::BuildOwnCommands() {
    tbDokSastiba = AddToolbarAction("tbDokSastiba", "Dok. sastība", "Dok. sastība",
                                    kit::looks::DocumentLinks());
    pmPiet = new QMenu(this);
    pmPiet->setObjectName("pmPiet");
    miNoraidijumaAtcelsana = pmPiet->addAction("Noraidījuma atcelšana");
    miNoraidijumaAtcelsana->setObjectName("miNoraidijumaAtcelsana");
    miKlientaRekviziti = pmPiet->addAction("Klienta rekvizīti");
    miKlientaRekviziti->setObjectName("miKlientaRekviziti");
    miEpastsApkalpes = pmPiet->addAction("e-pasts apkalpes klientam");
    miEpastsApkalpes->setObjectName("miEpastsApkalpes");
    miEpastsUzturesanas = pmPiet->addAction("e-pasts uzturēšanas klientam");
    miEpastsUzturesanas->setObjectName("miEpastsUzturesanas");
    // The request grid's context menu.
    m_requestPage->dbgPiet->setContextMenu(pmPiet);

    // The sheet grid's menu: the toolbar's own commands on the sheet list
    // (enabled as the toolbar is), and the undoing of a sheet's rejection.
    pmIzp = new QMenu(this);
    pmIzp->setObjectName("pmIzp");
    using kit::Command;
    // Copy, Print and Filter are left out of the sheet grid's menu.
    for (Command command : {Command::New, Command::Edit, Command::Save, Command::Cancel,
                            Command::QuickCopy, Command::Reject})
        pmIzp->addAction(CommandAction(command));
    miIzpNoraidijumaAtcelsana = pmIzp->addAction("Noraidījuma atcelšana");
    miIzpNoraidijumaAtcelsana->setObjectName("miIzpNoraidijumaAtcelsana");
    m_sheetPage->Controls().dbgIzpLapas->setContextMenu(pmIzp);
}

// All handlers are connected here.
void TServisaPiet::ConnectHandlers() {
    RequestPage& r = *m_requestPage;
    connect(tbDokSastiba, &QAction::triggered, this, &TServisaPiet::tbDokSastibaClick);
    connect(miNoraidijumaAtcelsana, &QAction::triggered, this,
            &TServisaPiet::miNoraidijumaAtcelsanaClick);
    connect(miKlientaRekviziti, &QAction::triggered, this, &TServisaPiet::miKlientaRekvizitiClick);
    // Both mail items run the same command with a different ClientMail kind, then refresh the
    // commands.
    connect(miEpastsApkalpes, &QAction::triggered, this, [this] {
        m_clientMail->Run(ClientMail::Maintenance);
        UpdateCommands();
    });
    connect(miEpastsUzturesanas, &QAction::triggered, this, [this] {
        m_clientMail->Run(ClientMail::Upkeep);
        UpdateCommands();
    });
    connect(miIzpNoraidijumaAtcelsana, &QAction::triggered, this,
            &TServisaPiet::miIzpNoraidijumaAtcelsanaClick);
    connect(m_sheetPage->Controls().btnIzpKlientaInfo, &QToolButton::clicked, this,
            &TServisaPiet::miKlientaRekvizitiClick);
    // A state change on the sheet page re-enables commands; pageWanted switches to page 1, the
    // sheet page.
    connect(m_sheetPage, &SheetPage::stateChanged, this, &TServisaPiet::UpdateCommands);
    connect(m_sheetPage, &SheetPage::pageWanted, this, [this] { ShowPage(1); });
    connect(r.sbMarsrutaLapa, &QToolButton::clicked, this, &TServisaPiet::sbMarsrutaLapaClick);
    // Clicking a column title sorts the request list by that field.
    connect(r.dbgPiet, &widgets::DbGrid::titleClicked, this,
            [this](const QString& field) { m_requests->SortBy(field); });
    connect(r.dbgPiet, &QAbstractItemView::clicked, this, &TServisaPiet::UpdateCommands);
    connect(r.edPietKlientaMekl, &QLineEdit::textChanged, this,
            &TServisaPiet::edPietKlientaMeklChange);
    connect(r.edPietKlientaMekl, &QLineEdit::returnPressed, this,
            &TServisaPiet::edPietKlientaMeklReturn);
    // Leaving the search field or the client list both end with the default executor being set;
    // see edPietKlientaMeklExit and dblcbKlientsExit.
    connect(&r, &RequestPage::searchLeft, this, &TServisaPiet::edPietKlientaMeklExit);
    connect(r.dblcbKlients, &widgets::DbLookupBox::keyChosen, this,
            &TServisaPiet::dblcbKlientsClick);
    connect(&r, &RequestPage::clientListLeft, this, &TServisaPiet::dblcbKlientsExit);
    connect(r.dblcbPieteicejs, &widgets::DbLookupBox::keyChosen, this,
            &TServisaPiet::dblcbPieteicejsClick);
    connect(r.cmbPersona, &widgets::DbTextCombo::entryChosen, this, &TServisaPiet::cmbPersonaClick);
    connect(r.btnKlientaApst, &QPushButton::clicked, this, &TServisaPiet::btnKlientaApstClick);
    connect(r.btnSistemas, &QPushButton::clicked, this, &TServisaPiet::btnSistemasClick);
    connect(r.btnPlanotsIzpildit, &QPushButton::clicked, this,
            &TServisaPiet::btnPlanotsIzpilditClick);
    connect(r.btnSkanets, &QToolButton::clicked, this, &TServisaPiet::btnSkanetsClick);
    connect(r.btnKlientaInfo, &QToolButton::clicked, this, &TServisaPiet::miKlientaRekvizitiClick);
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // The status line follows any change of row, field or current row in the request dataset.
    connect(&p, &data::Dataset::rowChanged, this, [this] { m_requestPage->ShowStatus(); });
    connect(&p, &data::Dataset::fieldChanged, this, [this] { m_requestPage->ShowStatus(); });
    connect(&p, &data::Dataset::currentRowChanged, this, [this] { m_requestPage->ShowStatus(); });
    // Entering the request grid cancels the request being edited (dbgPietEnter).
    kit::CancelOnEnteringGrid(*r.dbgPiet, [this] { dbgPietEnter(); });
}

void TServisaPiet::UpdateOwnCommands() {
    // editing concerns only the active page's list. The route-sheet button also needs the right,
    // an open non-empty request list and the sheet page not in editing.
    const bool editing = ActivePage().List().isEditing();
    const data::Dataset& p = m_data.O_SERVIS_PIET;
    m_requestPage->sbMarsrutaLapa->setEnabled(!editing && m_app.session().RtServissJauns() &&
                                              p.isOpen() && !p.isEmpty() &&
                                              !m_sheetPage->IsEditing());
    // Each navigation feature is checked with Can, and its buttons are disabled when the feature
    // is not available.
    const bool clientCard = Can(&kit::Navigation::clientCard);
    tbDokSastiba->setEnabled(Can(&kit::Navigation::dataManagement));
    miKlientaRekviziti->setEnabled(clientCard);
    m_requestPage->btnKlientaInfo->setEnabled(clientCard);
    m_sheetPage->Controls().btnIzpKlientaInfo->setEnabled(clientCard);
    const data::Dataset& s = m_data.O_SERVIS_IZP;
    miIzpNoraidijumaAtcelsana->setEnabled(s.isOpen() && !s.isEmpty() && !s.isEditing() &&
                                          m_app.session().RtServissDzest());
    m_requestPage->btnSkanets->setEnabled(Can(&kit::Navigation::attachedDocuments));
    // Client search and the client lookup work only while the active list is being edited.
    m_requestPage->edPietKlientaMekl->setEnabled(editing);
    m_requestPage->dblcbKlients->setEnabled(editing);
    m_requestPage->ShowStatus();
    // This guards calls made before the constructor creates m_deviceLists and m_warehouse.
    // anyEditing is true when either page or the request dataset is being edited.
    if (m_deviceLists) {
        const bool anyEditing =
            editing || m_sheetPage->IsEditing() || m_data.O_SERVIS_PIET.isEditing();
        m_deviceLists->UpdateButtons(anyEditing);
        m_warehouse->UpdateCommands(anyEditing);
    }
    // Out of editing the panels tell the current request's device contract;
    // on an empty list or the sheet page, nothing of a request shown before.
    if (!editing) {
        // Device panels are shown only on the request page; on the sheet page the panels are
        // emptied.
        if (RequestPageActive())
            ShowDevicePanels();
        else
            ShowPanels({});
    }
}

// --- Showing and closing -----------------------------------------------------

void TServisaPiet::FormShow() {
    // The systems button and both mail items are shown only when IsPelnaksOrg holds.
    m_requestPage->btnSistemas->setVisible(m_app.IsPelnaksOrg());
    miEpastsApkalpes->setVisible(m_app.IsPelnaksOrg());
    miEpastsUzturesanas->setVisible(m_app.IsPelnaksOrg());
    // These defaults are the ones RequestCommands uses and FormClose writes back.
    m_defaults = ReadServiceDefaults();
    ShowDevicePanels();
}

void TServisaPiet::FormClose() { WriteRequestDefaults(m_defaults); }

void TServisaPiet::ShowDevicePanels() {
    data::Dataset& d = m_data.O_DETALAS;
    ContractPanels panels;
    const data::Dataset& p = m_data.O_SERVIS_PIET;
    // The panels are filled only when both the request list and the device list are open and on a
    // row. Otherwise all three stay empty and ShowPanels clears them.
    if (p.isOpen() && p.currentRow() >= 0 && d.isOpen() && d.currentRow() >= 0) {
        panels.type = "Līguma tips ir: " + d.value("LIG_TIPS").toString();
        const QDate term = d.value("LIG_TERM").toDate();
        // Invalid dates, and dates not after 1900-01-01, leave the term panel empty.
        if (term.isValid() && term > QDate(1900, 1, 1))
            panels.term = "Līg. darbības termiņš līdz: " + term.toString("dd.MM.yyyy");
        const double sum = d.value("LIG_SUM").toDouble();
        // A zero sum leaves the panel empty. Other sums use QString::number's default format, so
        // 1250.5 prints as "1250.5" but 1234567 prints as "1.23457e+06".
        if (sum != 0) panels.sum = "Līguma summa: " + QString::number(sum);
    }
    ShowPanels(panels);
}

void TServisaPiet::ShowPanels(const ContractPanels& panels) {
    // Panel 0 shows the type, panel 1 the term and panel 2 the sum, matching the three panels from
    // BuildStatusBar(3).
    Panel(0)->setText(panels.type);
    Panel(1)->setText(panels.term);
    Panel(2)->setText(panels.sum);
}

void TServisaPiet::OpenOnRequest(int isn) {
    QString number;
    QDate date;
    // If the request cannot be read, nothing changes. Otherwise editing is cancelled, the filter
    // is narrowed to that request's number and date, and the row is located.
    if (!m_commands->ReadRequest(isn, number, date)) return;
    m_commands->CancelRequest();
    m_filter->SetToOneRequest(number, date, date);
    // The list is refreshed or shown before locate, so the row is searched for in the narrowed
    // list.
    ShowRequestList();
    m_data.O_SERVIS_PIET.locate("ISN", isn);
    UpdateCommands();
}

void TServisaPiet::NewRequestFrom(const kit::RequestDraft& draft) {
    // If the edited records cannot be left, the window stays as it was.
    if (!LeaveEditedRecords()) return;
    ShowPage(0);
    if (!isVisible()) show();
    raise();
    activateWindow();
    m_commands->NewRequestFrom(draft);
}

void TServisaPiet::OpenWithFilter(const RequestFilter& filter) {
    m_commands->CancelRequest();
    m_filter->SetFilter(filter);
    m_filter->Build();
    ShowRequestList();
    UpdateCommands();
}

void TServisaPiet::ShowRequestList() {
    ShowPage(0);
    // An already visible window refreshes the list now.
    if (isVisible()) {
        m_requests->Refresh();
    } else {
        // Showing applies the filter as it now stands.
        show();
    }
    raise();
    activateWindow();
}

void TServisaPiet::OpenOnSheet(int isn) {
    // Request editing is cancelled before switching to page 1; the sheet page then opens the
    // sheet.
    m_commands->CancelRequest();
    if (!isVisible()) show();
    ShowPage(1);
    raise();
    activateWindow();
    m_sheetPage->OpenOnSheet(isn);
    UpdateCommands();
}

void TServisaPiet::KindsChanged() {
    widgets::TryDataAction(this, [&] {
        // Both kind lists are closed and reopened to reread their rows. An exception leaves the
        // loop at that dataset.
        for (data::Dataset* kinds : {&m_data.N_VEIDI, &m_data.N_VEIDI_PIET}) {
            kinds->close();
            kinds->open();
        }
    });
}

// --- Handlers ------------------------------------------------------------------

void TServisaPiet::sbMarsrutaLapaClick() {
    m_sheetPage->MakeRouteSheet();
    UpdateCommands();
}

void TServisaPiet::miNoraidijumaAtcelsanaClick() {
    m_commands->RequestRejection().UndoReject();
    UpdateCommands();
}

void TServisaPiet::miIzpNoraidijumaAtcelsanaClick() {
    m_commands->SheetRejection().UndoReject();
    UpdateCommands();
}

void TServisaPiet::tbDokSastibaClick() {
    // The active page picks the dataset and the code passed to data management: SP for requests,
    // SI for sheets. The row's date is passed as both ends of the range.
    const bool requests = RequestPageActive();
    data::Dataset& list = requests ? m_data.O_SERVIS_PIET : m_data.O_SERVIS_IZP;
    // With no open list or no current row, a message names what to select.
    if (!list.isOpen() || list.currentRow() < 0) {
        widgets::Dialogs::information(this, requests ? "Vajag norādīt servisa pieteikumu!"
                                                     : "Vajag norādīt servisa izpildes lapu!");
        return;
    }
    // Without the data-management feature nothing happens, and no message is shown.
    if (!Can(&kit::Navigation::dataManagement)) return;
    const QDate date = list.value("DATUMS").toDate();
    m_navigation->dataManagement({list.value("ISN").toInt(), requests ? "SP" : "SI", date, date});
}

void TServisaPiet::miKlientaRekvizitiClick() {
    data::Dataset& list = RequestPageActive() ? m_data.O_SERVIS_PIET : m_data.O_SERVIS_IZP;
    // The client is the ISKLIENT field of the active page's current row.
    if (list.currentRow() < 0) return;
    ShowClientCard(list.value("ISKLIENT").toInt());
}

void TServisaPiet::ShowClientCard(int client) {
    if (!Can(&kit::Navigation::clientCard)) return;
    m_navigation->clientCard(client);
    // After the card call, the client list is reopened and moved to that client.
    widgets::TryDataAction(this, [&] {
        m_data.N_KLIENT.reopen();
        m_data.N_KLIENT.locate("ISN", client);
    });
}

void TServisaPiet::btnSkanetsClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Needs the feature, a current request row and a row ISN of at least 1.
    if (!Can(&kit::Navigation::attachedDocuments) || p.currentRow() < 0 ||
        p.value("ISN").toInt() < 1)
        return;
    m_navigation->attachedDocuments(p);
    UpdateCommands();
}

void TServisaPiet::dbgPietEnter() {
    m_commands->CancelRequest();
    UpdateCommands();
}

void TServisaPiet::edPietKlientaMeklChange(const QString& text) {
    // Runs on every change of the search text.
    widgets::TryDataAction(this, [&] { FindClientInto(m_data.O_SERVIS_PIET, text); });
}

void TServisaPiet::edPietKlientaMeklReturn() { m_requestPage->dblcbKlients->setFocus(); }

void TServisaPiet::edPietKlientaMeklExit() {
    // Only while the request is being edited: the client choice is applied first, then the default
    // executor.
    if (!m_data.O_SERVIS_PIET.isEditing()) return;
    m_commands->ClientChoice();
    m_commands->DefaultExecutor();
}

void TServisaPiet::dblcbKlientsClick() {
    // The chosen client is applied only during editing, while dblcbKlientsExit sets the default
    // executor either way.
    if (m_data.O_SERVIS_PIET.isEditing()) m_commands->ClientChoice();
}

void TServisaPiet::dblcbKlientsExit() { m_commands->DefaultExecutor(); }

void TServisaPiet::dblcbPieteicejsClick(const QVariant& agent) {
    m_commands->RequesterChosen(agent);
}

void TServisaPiet::cmbPersonaClick(int index) { m_commands->PersonChosen(index); }

void TServisaPiet::btnKlientaApstClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    // Opens only while the request is being edited, or when the list is open and has rows.
    if (!p.isEditing() && (!p.isOpen() || p.isEmpty())) return;
    // Created on first use and kept; its callback lets the form start editing the request.
    if (!m_confirmationForm)
        m_confirmationForm = new TServisaPietKlientaApstForm(
            m_data, [this] { return m_commands->EditRequest(); }, this);
    m_confirmationForm->Execute();
    UpdateCommands();
}

void TServisaPiet::btnSistemasClick() {
    // Created once and reused.
    if (!m_systemsForm) m_systemsForm = new TServisaPietSistemasForm(m_data, this);
    widgets::Dialogs::exec(*m_systemsForm);
}

void TServisaPiet::btnPlanotsIzpilditClick() {
    data::Dataset& p = m_data.O_SERVIS_PIET;
    if (!p.isEditing() && (!p.isOpen() || p.isEmpty())) return;
    // Created on first use with three callbacks: edit, save and cancel. The cancel callback always
    // reports true.
    if (!m_planForm)
        m_planForm = new TServisaPiet_plan_izpForm(m_data,
                                                   {[this] { return m_commands->EditRequest(); },
                                                    [this] { return m_commands->SaveRequest(); },
                                                    [this] {
                                                        m_commands->CancelRequest();
                                                        return true;
                                                    }},
                                                   this);
    m_planForm->Execute();
    UpdateCommands();
}

}  // namespace dx::service
