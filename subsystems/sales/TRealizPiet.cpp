/*
 * Shows the sales requests and their execution sheets as two pages of one window. Each page has
 * its own commands object, and the two objects reach each other only through callbacks set in the
 * constructor. Almost every user action is followed by UpdateCommands, which leads to
 * UpdateOwnCommands. That method enables the window's own buttons and menu items from four things:
 * which page is active, whether each list is open, has a row or is being edited, the session
 * rights, and which navigation calls are present. The Open* methods let other windows bring this
 * one forward on a chosen record or filter.
 */
#include "sales/TRealizPiet.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/TData.h"
#include "kit/CommandLooks.h"
#include "kit/Navigation.h"
#include "sales/GoodsLineCommands.h"
#include "sales/SalesFilterDialogs.h"
#include "sales/SalesPages.h"
#include "sales/SalesRequestCommands.h"
#include "sales/SalesSheetCommands.h"
#include "sales/TRealizPietData.h"
#include "service/logic/RequestFilter.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::sales {
namespace {

// Built from the session on each call. The constructor calls it twice: once for the base window
// and once for the rights passed to both commands objects.
kit::CommandRights SalesRights(const core::Session& s) {
    return {s.RtRealizJauns(), s.RtRealizLabot(), s.RtRealizDzest()};
}

}  // namespace

TRealizPiet::TRealizPiet(TRealizPietData& data, core::TData& app, const kit::Navigation* navigation,
                         QWidget* parent)
    : kit::RegisterWindow("TRealizPiet", "Realizācijas pieteikumi", SalesRights(app.session()),
                          parent),
      m_data(data),
      m_app(app),
      m_navigation(navigation) {
    // Goes through TryDataAction with this window, so a failure while opening the lookups does not
    // end construction. FormShow opens any that are still closed.
    widgets::TryDataAction(this, [&] { m_data.OpenLookups(); });
    m_requestPage = new SalesRequestPage(m_data, this);
    m_requestPage->setObjectName("tsPieteikums");
    m_sheetPage = new SalesSheetPage(m_data, this);
    m_sheetPage->setObjectName("tsIzpildits");
    const kit::CommandRights rights = SalesRights(app.session());
    // Both commands objects get m_defaults, which FormShow later reassigns from ReadSalesDefaults
    // on each showing.
    m_requests = std::make_unique<SalesRequestCommands>(m_data, *m_requestPage, m_defaults, rights,
                                                        navigation, this);
    m_sheets = std::make_unique<SalesSheetCommands>(m_data, *m_sheetPage, m_defaults, rights,
                                                    navigation, this);
    // The other page's list is refreshed only when it is open and not being edited, so a record in
    // progress there is left alone.
    m_requests->refreshSheets = [this] {
        if (m_data.O_REALIZ_IZP.isOpen() && !m_data.O_REALIZ_IZP.isEditing()) m_sheets->Refresh();
    };
    m_sheets->refreshRequests = [this] {
        if (m_data.O_REALIZ_PIET.isOpen() && !m_data.O_REALIZ_PIET.isEditing())
            m_requests->Refresh();
    };
    m_sheets->showPage = [this](int page) { ShowPage(page); };
    // Switches to the request page before creating the request, and returns whatever NewRequestFor
    // returns.
    m_sheets->newRequestFor = [this](int client, int agent) {
        ShowPage(0);
        return m_requests->NewRequestFor(client, agent);
    };

    using kit::Command;
    BuildToolbar({
        {Command::New, "tbNew", "&Jauns", "Izveidot ierakstu"},
        {Command::Edit, "tbEdit", "&Labot", "Labot ierakstu"},
        {Command::Reject, "tbReject", "&Noraidīt", "Noraidīt"},
        {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu"},
        {Command::Cancel, "tbCancel", "&Atcelt", "Atcelt izmaiņas"},
        {Command::Print, "tbPrint", "Dr&ukāt", "Izdrukāt pieteikumu", true},
        {Command::QuickCopy, "tbQuickCopy", "Ātri kopēt ", "Ātri kopēt ", true},
        {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus"},
    });
    // The pages are added before BuildOwnCommands. This is why UpdateOwnCommands must allow
    // tbClose to still be null.
    AddPage(m_requestPage, *m_requests, "Pieteikums");
    AddPage(m_sheetPage, *m_sheets, "Izpildīts");
    BuildOwnCommands();
    BuildStatusBar(1);
    // Must follow BuildOwnCommands, because it connects the actions and menus created there.
    ConnectHandlers();
    RememberLayout(m_requestPage->dbgPiet);
    RememberLayout(m_sheetPage->dbgIzp);
    FinishSetup();
}

TRealizPiet::~TRealizPiet() {
    // The data module outlives the window: nothing of it may call back here.
    for (data::Dataset* ds : m_data.datasets()) ds->disconnect(this);
    // Child widgets and actions are disconnected too, not only the datasets.
    for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TRealizPiet::BuildOwnCommands() {
    tbSaraksts = AddToolbarAction("tbSaraksts", "Saraks&ts", "Saraksta izdruka",
                                  kit::looks::ListPrint(), true);
    tbKlienti =
        AddToolbarAction("tbKlienti", "&Klienti", "Klientu reģistrs", kit::looks::Clients());
    tbDokSaistiba = AddToolbarAction("tbDokSaistiba", "Dok. saistība", "Dok. saistība",
                                     kit::looks::DocumentLinks());
    tbClose = AddToolbarAction("tbClose", "Aiz&vērt", "Aizvērt logu", kit::looks::Close(), true);

    // Creates a menu entry and gives it an object name, so it can be found by name like the
    // toolbar actions.
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    pmPiet = new QMenu(this);
    pmPiet->setObjectName("pmPiet");
    miIzveidotPasutijumu = item(pmPiet, "miIzveidotPasutijumu", "Izveidot pasūtījumu");
    miKlientaRekviziti = item(pmPiet, "miKlientaRekviziti", "Klienta rekvizīti");
    miNoraidijumaAtcelsana = item(pmPiet, "miNoraidijumaAtcelsana", "Noraidījuma atcelšana");
    // Each grid gets its own menu, so the request and sheet entries act on their own list.
    m_requestPage->dbgPiet->setContextMenu(pmPiet);

    pmIzp = new QMenu(this);
    pmIzp->setObjectName("pmIzp");
    miIzpKlientaRekviziti = item(pmIzp, "miIzpKlientaRekviziti", "Klienta rekvizīti");
    miDrukatPiedavajumu = item(pmIzp, "miDrukatPiedavajumu", "Drukāt piedāvājumu");
    miDrukatPiedavajumuBezKopsummas =
        item(pmIzp, "miDrukatPiedavajumuBezKopsummas", "Drukāt piedāvājumu (bez kopsummas)");
    miIzpNoraidijumaAtcelsana = item(pmIzp, "miIzpNoraidijumaAtcelsana", "Noraidījuma atcelšana");
    m_sheetPage->dbgIzp->setContextMenu(pmIzp);
}

void TRealizPiet::ConnectHandlers() {
    SalesRequestPage& r = *m_requestPage;
    SalesSheetPage& s = *m_sheetPage;
    // Wraps a handler so that UpdateCommands runs after it. The enabled states then match whatever
    // the handler changed. The handler is copied into the returned lambda.
    auto after = [this](auto&& f) {
        return [this, f] {
            f();
            UpdateCommands();
        };
    };
    connect(tbSaraksts, &QAction::triggered, this, after([this] { tbSarakstsClick(); }));
    connect(tbKlienti, &QAction::triggered, this, after([this] {
                // The navigation call is checked again at click time, since the action can still
                // be triggered without it.
                if (Can(&kit::Navigation::clientRegister)) m_navigation->clientRegister();
            }));
    connect(tbDokSaistiba, &QAction::triggered, this, after([this] { tbDokSaistibaClick(); }));
    // Closing needs no update of commands, so it is connected directly rather than through after.
    connect(tbClose, &QAction::triggered, this, &QWidget::close);
    connect(miIzveidotPasutijumu, &QAction::triggered, this,
            after([this] { WarehouseOrderClick(); }));
    connect(miKlientaRekviziti, &QAction::triggered, this, after([this] { ClientCardClick(); }));
    connect(miIzpKlientaRekviziti, &QAction::triggered, this, after([this] { ClientCardClick(); }));
    connect(miNoraidijumaAtcelsana, &QAction::triggered, this,
            after([this] { m_requests->Rejection().UndoReject(); }));
    connect(miIzpNoraidijumaAtcelsana, &QAction::triggered, this,
            after([this] { m_sheets->Rejection().UndoReject(); }));
    connect(miDrukatPiedavajumu, &QAction::triggered, this, after([this] { OfferPrintout(true); }));
    connect(miDrukatPiedavajumuBezKopsummas, &QAction::triggered, this,
            after([this] { OfferPrintout(false); }));

    // Sorting goes ahead only once LeaveEditedRecords agrees. If the user keeps the edited record,
    // the grid's order is unchanged.
    connect(r.dbgPiet, &widgets::DbGrid::titleClicked, this, [this](const QString& field) {
        if (!LeaveEditedRecords()) return;
        m_requests->SortBy(field);
        UpdateCommands();
    });
    connect(s.dbgIzp, &widgets::DbGrid::titleClicked, this, [this](const QString& field) {
        if (!LeaveEditedRecords()) return;
        m_sheets->SortBy(field);
        UpdateCommands();
    });
    // Each change of the search text looks for a client in the request being edited. Failures are
    // caught by TryDataAction, not left in the handler.
    connect(r.edKlientaMekl, &QLineEdit::textChanged, this, [this](const QString& text) {
        widgets::TryDataAction(this, [&] { service::FindClientInto(m_data.O_REALIZ_PIET, text); });
    });
    // Enter moves focus from the search text to the client lookup box.
    connect(r.edKlientaMekl, &QLineEdit::returnPressed, this,
            [this] { m_requestPage->dblcbKlients->setFocus(); });
    connect(r.dblcbKlients, &widgets::DbLookupBox::keyChosen, this,
            [this] { m_requests->ClientChosen(); });
    connect(&r, &SalesRequestPage::clientLeft, this, [this] { m_requests->ClientLeft(); });
    connect(r.cmbPersona, &widgets::DbTextCombo::entryChosen, this,
            [this](int index) { m_requests->PersonChosen(index); });
    connect(r.btnSkanets, &QToolButton::clicked, this, after([this] { ScannedClick(); }));
    connect(r.btnIzpilditPieteikumu, &QPushButton::clicked, this,
            after([this] { m_sheets->SheetFromRequest(); }));
    connect(s.edKlientaMekl, &QLineEdit::textChanged, this, [this](const QString& text) {
        widgets::TryDataAction(this, [&] { service::FindClientInto(m_data.O_REALIZ_IZP, text); });
    });
    connect(s.edKlientaMekl, &QLineEdit::returnPressed, this,
            [this] { m_sheetPage->dblcbKlients->setFocus(); });
    connect(s.btnIzveidotPieteikumu, &QPushButton::clicked, this,
            after([this] { m_sheets->FollowUpRequest(); }));
    connect(s.btnPiedavajumaDati, &QPushButton::clicked, this,
            after([this] { OfferTextsClick(); }));
    // These are connected after the commands objects exist, so any handler already attached to the
    // same buttons runs before this refresh of the commands.
    for (QAbstractButton* lineButton : std::initializer_list<QAbstractButton*>{
             r.goods.add, r.goods.edit, r.goods.remove, s.goods.add, s.goods.edit, s.goods.remove,
             s.goods.up, s.goods.down})
        connect(lineButton, &QAbstractButton::clicked, this, &TRealizPiet::UpdateCommands);

    for (data::Dataset* list : {&m_data.O_REALIZ_PIET, &m_data.O_REALIZ_IZP}) {
        connect(list, &data::Dataset::stateChanged, this, &TRealizPiet::UpdateCommands);
        connect(list, &data::Dataset::currentRowChanged, this, &TRealizPiet::UpdateCommands);
        // A field change does not affect which commands are enabled, so only the status text of
        // both pages is redrawn.
        connect(list, &data::Dataset::fieldChanged, this, [this] {
            m_requestPage->ShowStatus();
            m_sheetPage->ShowStatus();
        });
    }
    // Entering a list leaves the record being edited, after asking.
    r.dbgPiet->installEventFilter(this);
    s.dbgIzp->installEventFilter(this);
}

// Entering either grid while the active page's list is being edited asks whether to leave the
// record. The event is always passed on to the base class, whatever the answer.
bool TRealizPiet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        (watched == m_requestPage->dbgPiet || watched == m_sheetPage->dbgIzp) &&
        CurrentList().isEditing()) {
        // CurrentList follows the active page, not the watched grid. So the question concerns the
        // record on the page being shown.
        if (!LeaveEditedRecords()) {
            // Still editing: the form keeps the focus.
            (RequestPageActive() ? m_requestPage->dbeTelefons
                                 : static_cast<QWidget*>(m_sheetPage->dbeTalrunis))
                ->setFocus();
        }
        UpdateCommands();
    }
    return kit::RegisterWindow::eventFilter(watched, event);
}

// Page 0 is the request page. Any other page index gives the sheet list.
data::Dataset& TRealizPiet::CurrentList() {
    return RequestPageActive() ? m_data.O_REALIZ_PIET : m_data.O_REALIZ_IZP;
}

// request and sheet are true only for an open list that has a current row and is not being edited.
// For example, while a request is edited, request is false and editing is true. This turns off its
// client card, warehouse order and undo-reject entries, and both create buttons.
void TRealizPiet::UpdateOwnCommands() {
    // (Pages are added before the window's own commands exist.)
    if (!tbClose) return;
    data::Dataset& p = m_data.O_REALIZ_PIET;
    data::Dataset& s = m_data.O_REALIZ_IZP;
    const bool requestEditing = p.isEditing();
    const bool sheetEditing = s.isEditing();
    const bool editing = requestEditing || sheetEditing;
    const bool request = p.isOpen() && p.currentRow() >= 0 && !requestEditing;
    const bool sheet = s.isOpen() && s.currentRow() >= 0 && !sheetEditing;
    const bool requestPage = RequestPageActive();

    // "&Atcelt" also puts back goods lines deleted since the last save.
    GoodsLineCommands& lines = requestPage ? m_requests->Lines() : m_sheets->Lines();
    // This only turns Cancel on. When no lines are deleted, Cancel keeps the state it already had.
    if (QAction* cancel = CommandAction(kit::Command::Cancel); cancel && lines.HasDeleted())
        cancel->setEnabled(true);

    m_requests->Lines().UpdateButtons(!requestEditing);
    // While the sheet grid shows the request's lines for copying, they are
    // not the sheet's to change.
    m_sheets->Lines().UpdateButtons(!sheetEditing && !m_sheets->CopyingLines());
    // Creating a sheet from a request needs no edit in progress on either page, a request row, and
    // the session's RtRealizJauns right.
    m_requestPage->btnIzpilditPieteikumu->setEnabled(!editing && request &&
                                                     m_app.session().RtRealizJauns());
    m_sheetPage->btnIzveidotPieteikumu->setEnabled(!editing && sheet &&
                                                   m_app.session().RtRealizJauns());
    m_sheetPage->btnPiedavajumaDati->setEnabled(Can(&kit::Navigation::offerTexts) && s.isOpen() &&
                                                s.currentRow() >= 0);
    // The client and contact fields of both pages can be used only while that page's record is
    // being edited.
    m_requestPage->cmbAdrese->setEnabled(requestEditing);
    m_requestPage->cmbPersona->setEnabled(requestEditing);
    m_requestPage->edKlientaMekl->setEnabled(requestEditing);
    m_requestPage->dblcbKlients->setEnabled(requestEditing);
    m_sheetPage->edKlientaMekl->setEnabled(sheetEditing);
    m_sheetPage->dblcbKlients->setEnabled(sheetEditing);
    m_requestPage->btnSkanets->setEnabled(Can(&kit::Navigation::attachedDocuments) && p.isOpen() &&
                                          p.currentRow() >= 0);

    tbSaraksts->setEnabled(Can(&kit::Navigation::listPrintout) && !editing);
    // The client register does not depend on editing. It needs the navigation call and the
    // RtKlientiSkatit right.
    tbKlienti->setEnabled(Can(&kit::Navigation::clientRegister) &&
                          m_app.session().RtKlientiSkatit());
    tbDokSaistiba->setEnabled(Can(&kit::Navigation::dataManagement) && !editing);
    const bool card = Can(&kit::Navigation::clientCard);
    miKlientaRekviziti->setEnabled(card && request);
    miIzpKlientaRekviziti->setEnabled(card && sheet);
    miIzveidotPasutijumu->setEnabled(Can(&kit::Navigation::warehouseOrder) && request);
    miDrukatPiedavajumu->setEnabled(Can(&kit::Navigation::offerPrintout) && sheet);
    miDrukatPiedavajumuBezKopsummas->setEnabled(Can(&kit::Navigation::offerPrintout) && sheet);
    // Undoing a rejection on either page needs RtRealizDzest and a row that is not being edited.
    const bool reject = m_app.session().RtRealizDzest();
    miNoraidijumaAtcelsana->setEnabled(reject && request);
    miIzpNoraidijumaAtcelsana->setEnabled(reject && sheet);
    m_requestPage->ShowStatus();
    m_sheetPage->ShowStatus();
}

// --- Showing and closing ----------------------------------------------------------

void TRealizPiet::FormShow() {
    // The defaults are read again on every showing, so changes saved from other windows take
    // effect. Lookups closed since the last showing are opened.
    m_defaults = ReadSalesDefaults();
    widgets::TryDataAction(this, [&] { m_data.OpenLookups(); });
}

void TRealizPiet::FormClose() { WriteSalesDefaults(m_defaults); }

// A visible window first asks to leave any edited record and does nothing if refused. A hidden
// window is shown without asking.
void TRealizPiet::OpenOnRequest(int isn) {
    if (isVisible() && !LeaveEditedRecords()) return;
    if (!isVisible()) show();
    ShowPage(0);
    raise();
    activateWindow();
    m_requests->OpenOn(isn);
    UpdateCommands();
}

void TRealizPiet::OpenWithFilter(const SalesRequestFilter& filter) {
    if (isVisible() && !LeaveEditedRecords()) return;
    if (!isVisible()) show();
    ShowPage(0);
    raise();
    activateWindow();
    // After the same question, any request still being edited is cancelled. Then the given filter
    // is shown, built and applied by a refresh.
    m_requests->CancelRequest();
    m_requests->Filter().ShowChoices(filter);
    m_requests->Filter().Build();
    m_requests->Refresh();
    UpdateCommands();
}

void TRealizPiet::OpenOnSheet(int isn) {
    if (isVisible() && !LeaveEditedRecords()) return;
    if (!isVisible()) show();
    ShowPage(1);
    raise();
    activateWindow();
    m_sheets->OpenOn(isn);
    UpdateCommands();
}

// --- Commands of other windows ------------------------------------------------------

void TRealizPiet::tbSarakstsClick() {
    if (!Can(&kit::Navigation::listPrintout)) return;
    // The list printout is titled after the active page and uses that page's grid.
    if (RequestPageActive())
        m_navigation->listPrintout("Realizācijas pieteikumi", *m_requestPage->dbgPiet);
    else
        m_navigation->listPrintout("Realizācijas izpilde", *m_sheetPage->dbgIzp);
}

void TRealizPiet::tbDokSaistibaClick() {
    const bool requests = RequestPageActive();
    data::Dataset& list = CurrentList();
    // The message appears before the navigation check, so a missing row is reported even when data
    // management is unavailable.
    if (!list.isOpen() || list.currentRow() < 0) {
        widgets::Dialogs::information(this, requests ? "Vajag norādīt realizacijas pieteikumu!"
                                                     : "Vajag norādīt realizacijas izpildes lapu!");
        return;
    }
    if (!Can(&kit::Navigation::dataManagement)) return;
    const QDate date = list.value("DATUMS").toDate();
    // Passes the record's ISN, "RP" for requests or "RI" for sheets, and its DATUMS twice.
    m_navigation->dataManagement({list.value("ISN").toInt(), requests ? "RP" : "RI", date, date});
}

void TRealizPiet::ClientCardClick() {
    data::Dataset& list = CurrentList();
    if (!Can(&kit::Navigation::clientCard) || list.currentRow() < 0) return;
    const int client = list.value("ISKLIENT").toInt();
    m_navigation->clientCard(client);
    // The client list is reread after the client card, so the lookups show what was changed there.
    widgets::TryDataAction(this, [&] { m_data.N_KLIENT.reopen(); });
}

// withTotal is true for the plain offer printout and false for the entry without the total.
void TRealizPiet::OfferPrintout(bool withTotal) {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (!Can(&kit::Navigation::offerPrintout) || !s.isOpen() || s.currentRow() < 0) return;
    m_navigation->offerPrintout(s.value("ISN").toInt(), withTotal);
}

void TRealizPiet::WarehouseOrderClick() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!Can(&kit::Navigation::warehouseOrder) || !p.isOpen() || p.currentRow() < 0) return;
    // The warehouse order gets the request's ISNODALA and its ISN.
    m_navigation->warehouseOrder(p.value("ISNODALA").toInt(), p.value("ISN").toInt());
}

void TRealizPiet::ScannedClick() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    if (!Can(&kit::Navigation::attachedDocuments) || !p.isOpen() || p.currentRow() < 0) return;
    m_navigation->attachedDocuments(p);
}

void TRealizPiet::OfferTextsClick() {
    data::Dataset& s = m_data.O_REALIZ_IZP;
    if (!Can(&kit::Navigation::offerTexts) || !s.isOpen() || s.currentRow() < 0) return;
    m_navigation->offerTexts(s);
}

}  // namespace dx::sales
