/*
 * Builds the serial register window around the shared TSerialNrData: a SerialPage for editing and
 * a SerialList that carries out the standard commands, both given the same rights.
 * UpdateOwnCommands enables the window's own toolbar actions from the edit state and the session
 * rights. Those actions open the receive and write-out windows, the client register and the
 * maintenance plans. The receive and write-out windows are created on first use as children of
 * this window and are kept. Signal connections keep the contract button, the edit display and the
 * address list in step with the item dataset.
 */
#include "serials/TSerialNr.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "core/TData.h"
#include "kit/CommandLooks.h"
#include "kit/Navigation.h"
#include "serials/SerialList.h"
#include "serials/SerialPage.h"
#include "serials/TApkopesPlans.h"
#include "serials/TIzrakstisana.h"
#include "serials/TSanForm.h"
#include "serials/TSerialNrData.h"
#include "serials/logic/SerialRecord.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/Placement.h"

namespace dx::serials {
namespace {

// Packs the new, edit and delete rights in that order. Both the window and the list use it, so
// their commands agree.
kit::CommandRights SerialRights(const core::Session& s) {
    return {s.RtSerNrJauns(), s.RtSerNrLabot(), s.RtSerNrDzest()};
}

}  // namespace

TSerialNr::TSerialNr(TSerialNrData& data, core::TData& app, const kit::Navigation* navigation,
                     QWidget* parent)
    : kit::RegisterWindow("TSerialNr", "Seriālo Nr uzskaite", SerialRights(app.session()), parent),
      m_data(data),
      m_app(app),
      m_navigation(navigation) {
    m_page = new SerialPage(m_data, this);
    // Carrying a contract number is offered only when the navigation exists and supplies
    // clientContractNumber.
    m_page->contractCarryAvailable = navigation && navigation->clientContractNumber;
    m_page->setObjectName("tsSerialNr");
    m_list = std::make_unique<SerialList>(m_data, *m_page, SerialRights(app.session()), this);

    using kit::Command;
    BuildToolbar({
        {Command::New, "tbNew", "&Jauns", "Jauns ieraksts"},
        {Command::Edit, "tbEdit", "&Rediģēt", "Rediģēt ierakstu"},
        {Command::Reject, "tbDelete", "&Dzēst", "Dzēst ierakstu"},
        {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu", true},
        {Command::Cancel, "tbRollback", "&Atcelt", "Atcelt izmaiņas"},
        {Command::Filter, "tbFilter", "Atlasīt", "Preču atlase", true},
    });
    tbSanemts =
        AddToolbarAction("tbSanemts", "Saņemts", "Preču sadalīšana no saņemšanas pavadzīmēm",
                         kit::looks::Received(), true);
    tbIzrakstisana =
        AddToolbarAction("tbIzrakstisana", "Izrakstīšana",
                         "Seriālo preču izrakstīšana pa pavadzīmēm", kit::looks::WriteOut(), true);
    tbKlienti =
        AddToolbarAction("tbKlienti", "Klienti", "Klientu saraksts", kit::looks::Clients(), true);
    tbApkope = AddToolbarAction("tbApkope", "Apkope", "Iekārtas apkopes plāni",
                                kit::looks::Maintenance(), true);
    tbClose = AddToolbarAction("tbClose", "Aiz&vērt", "Aizvērt logu", kit::looks::Close(), true);
    AddPage(m_page, *m_list, "Seriālo Nr uzskaite");

    SerialPage& p = *m_page;
    data::Dataset& d = m_data.O_SN;
    connect(tbClose, &QAction::triggered, this, &QWidget::close);
    connect(tbApkope, &QAction::triggered, this, &TSerialNr::tbApkopeClick);
    connect(tbKlienti, &QAction::triggered, this, &TSerialNr::btnKlientiClick);
    // Raising and activating brings back a kept window that is already open behind others. Only
    // the first showing is placed.
    connect(tbSanemts, &QAction::triggered, this, [this] {
        TSanForm& receive = ReceiveWindow();
        widgets::PlaceOnFirstShow(receive);
        receive.show();
        receive.raise();
        receive.activateWindow();
    });
    connect(tbIzrakstisana, &QAction::triggered, this, [this] {
        TIzrakstisana& writeOut = WriteOutWindow();
        widgets::PlaceOnFirstShow(writeOut);
        writeOut.show();
        writeOut.raise();
        writeOut.activateWindow();
    });
    connect(p.btnNoSaraksta, &QToolButton::clicked, this, [this] { m_list->PickGoods(); });
    connect(p.btnKlientaLig, &QPushButton::clicked, this, &TSerialNr::btnKlientaLigClick);
    connect(p.dbgSerNr, &widgets::DbGrid::titleClicked, this,
            [this](const QString& field) { m_list->SortBy(field); });
    // A click on another item while one is edited asks what to do with the
    // edit, as leaving a record does elsewhere.
    connect(p.dbgSerNr, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        data::Dataset& items = m_data.O_SN;
        // Nothing happens on the row already being edited. If LeaveEditedRecords refuses, the
        // current row and the edit stay, and the commands are refreshed in either case.
        if (!items.isEditing() || index.row() == items.currentRow()) return;
        if (LeaveEditedRecords()) items.setCurrentRow(index.row());
        UpdateCommands();
    });
    // When a client drop-down's list closes, the address choices are loaded again.
    for (widgets::DbLookupBox* client : {p.dblcbPircejs, p.dblcbPiegadatajs})
        connect(client, &widgets::DbLookupBox::popupVisible, this, [this](bool shown) {
            if (!shown) m_list->LoadAddresses();
        });
    // The contract button is re-evaluated when the typed number changes and when the current item
    // changes.
    connect(p.dbeLigNumurs, &QLineEdit::textChanged, this, [this] { m_page->ShowContractButton(); });
    connect(&d, &data::Dataset::currentRowChanged, this, [this] { m_page->ShowContractButton(); });
    connect(&d, &data::Dataset::stateChanged, this, [this] {
        m_page->ShowEditing(m_data.O_SN.isEditing(), m_list->GoodsPickerOn());
    });

    RememberLayout(p.dbgSerNr);
    FinishSetup();
}

TSerialNr::~TSerialNr() {
    // The data module outlives the window: nothing of it may call back here.
    for (data::Dataset* ds : m_data.datasets()) ds->disconnect(this);
    // The page's child controls are disconnected as well as the datasets, since their connections
    // target this window.
    for (QObject* control : m_page->findChildren<QObject*>()) control->disconnect(this);
}

void TSerialNr::SwitchOnGoodsPicker() {
    m_list->SetGoodsPickerOn(true);
    UpdateCommands();
}

void TSerialNr::FormShow() {
    const bool meter = m_app.session().IsMorvelaOrg();
    // The meter reading label and field are shown only when the session's organisation check
    // returns true.
    m_page->lbSkaititajs->setVisible(meter);
    m_page->dbeSkaititajs->setVisible(meter);
}

// While an item is edited, receive, write-out, maintenance and close are all off. Receive and
// write-out also need the edit right, and maintenance needs a current item. "Klienti" depends only
// on the navigation, and "No saraksta" only works during an edit with the goods picker on.
void TSerialNr::UpdateOwnCommands() {
    const bool editing = m_data.O_SN.isEditing();
    tbSanemts->setEnabled(!editing && m_app.session().RtSerNrLabot());
    tbIzrakstisana->setEnabled(!editing && m_app.session().RtSerNrLabot());
    tbClose->setEnabled(!editing);
    const data::Dataset& items = m_data.O_SN;
    tbApkope->setEnabled(!editing && items.isOpen() && items.currentRow() >= 0);
    tbKlienti->setEnabled(m_navigation && m_navigation->clientRegister);
    m_page->btnNoSaraksta->setEnabled(editing && m_list->GoodsPickerOn());
    m_page->ShowContractButton();
}

// The rights are read when the window is created, so a later change of session rights does not
// reach the kept window.
TSanForm& TSerialNr::ReceiveWindow() {
    if (!m_receive)
        m_receive = new TSanForm(m_data.database(), m_app.session().RtSerNrLabot(),
                                 m_app.session().RtSerNrDzest(), this);
    return *m_receive;
}

// The lambda captures the navigation pointer rather than this. If there is no catalogue, the
// function stays empty and the write-out window offers no "No saraksta".
TIzrakstisana& TSerialNr::WriteOutWindow() {
    if (!m_writeOut) {
        std::function<kit::GoodsChoice()> catalogue;
        if (m_navigation && m_navigation->goodsCatalogue) {
            const kit::Navigation* navigation = m_navigation;
            catalogue = [navigation] { return navigation->goodsCatalogue(0, true); };
        }
        m_writeOut = new TIzrakstisana(m_data.database(), m_app.session().RtSerNrLabot(),
                                       std::move(catalogue), this);
    }
    return *m_writeOut;
}

// Builds a new modal plans dialog each time, for the current item's ISN and buyer. It does nothing
// while editing or without a current item.
void TSerialNr::tbApkopeClick() {
    data::Dataset& d = m_data.O_SN;
    if (d.isEditing() || !d.isOpen() || d.currentRow() < 0) return;
    const core::Session& s = m_app.session();
    TApkopesPlans plans(m_data.database(), d.value("ISN").toInt(), d.value("ISPIRCEJS").toInt(),
                        {s.RtSerNrJauns(), s.RtSerNrLabot(), s.RtSerNrDzest()}, this);
    widgets::Dialogs::exec(plans);
}

// The client choices are reloaded after the register returns, so changes made there appear in the
// drop-downs.
void TSerialNr::btnKlientiClick() {
    if (!m_navigation || !m_navigation->clientRegister) return;
    m_navigation->clientRegister();
    m_list->ReloadClients();
}

// Reads the supplier's stored contract number, and a read failure stops the command.
// ContractCarryStep chooses the step: NoClient shows a message, ClientGone ends silently, Ask
// needs a yes, and Carry goes straight on. The last two write the item's number to the supplier
// through the navigation.
void TSerialNr::btnKlientaLigClick() {
    if (!m_navigation || !m_navigation->clientContractNumber) return;
    data::Dataset& d = m_data.O_SN;
    if (!d.isOpen() || d.currentRow() < 0) return;
    const QString number = d.value("LIG_NUMURS").toString();
    const int supplier = d.value("ISKLIENT").toInt();
    std::optional<QString> stored;
    if (!widgets::TryDataAction(this, [&] {
            stored = ClientContractNumber(m_data.database(), supplier);
        }))
        return;
    switch (ContractCarryStep(supplier, m_page->dblcbPiegadatajs->currentText(), stored, number)) {
        case ContractCarry::NoClient:
            widgets::Dialogs::information(this, "Klients nav noteikts!");
            return;
        case ContractCarry::ClientGone:
            return;
        case ContractCarry::Ask:
            if (!widgets::Dialogs::askYesNo(
                    this, "Vai jūs patiešām velaties nomainīt klienta līg. numuru?",
                    "Brīdinājums"))
                return;
            break;
        case ContractCarry::Carry:
            break;
    }
    m_navigation->clientContractNumber(supplier, number);
}

}  // namespace dx::serials
