/*
 * Window for assigning serial items to lines of outgoing invoices and printing their warranty
 * cards. ibqPavout lists the invoices picked through TAtlaseForm, and two detail datasets are tied
 * to it: ibqIzrakstitas, the assigned items, and ibqAtvertas, the open lines, which also take an
 * ISPAVOUT parameter from the invoice picker on the second page. Saistīt takes one selected open
 * line, asks for as many serial items as the line's whole quantity, checks each one and writes
 * them together; Delete on the assigned grid unassigns one item. Database steps run inside
 * TryDataAction, and the lines are reread after each change.
 */
#include "serials/TIzrakstisana.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "data/ListQuery.h"
#include "goods/TIzrSerialoIzveleForm.h"
#include "kit/FormBuilder.h"
#include "kit/RegisterPage.h"
#include "serials/TAtlaseForm.h"
#include "serials/logic/WarrantyCard.h"
#include "serials/logic/WriteOut.h"
#include "util/Clock.h"
#include "util/Dates.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::serials {
namespace {

using widgets::Dialogs;
using widgets::TryDataAction;

// Shared by both grids that show ibqIzrakstitas, so the two pages list the assigned items alike.
const QList<std::pair<QString, QString>> kAssignedColumns = {{"PR_GR", "Pr.Grupa"},
                                                             {"GNOS", "Preces nosaukums"},
                                                             {"IEN_SN", "S/N"},
                                                             {"NR_PAVADZ", "Pavadzīmes nr."}};

// True only when the dataset is open and positioned on a row; the commands that read a current
// invoice or a current assigned item check this first.
bool hasRow(data::Dataset& ds) { return ds.isOpen() && ds.currentRow() >= 0; }

}  // namespace

TIzrakstisana::TIzrakstisana(db::Database& db, bool edit,
                             std::function<kit::GoodsChoice()> catalogue, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ibqPavout(db, "ibqPavout"),
      ibqIzrakstitas(db, "ibqIzrakstitas"),
      ibqAtvertas(db, "ibqAtvertas"),
      ibqPavDatuma(db, "ibqPavDatuma"),
      m_db(db),
      m_edit(edit),
      m_catalogue(std::move(catalogue)) {
    setObjectName("TIzrakstisana");
    setWindowTitle("Izrakstīšana");

    ibqPavout.setKeyFields({"ISN"});
    ibqPavout.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    ibqIzrakstitas.setSelectSql(kAssignedItemsSql);
    ibqIzrakstitas.setKeyFields({"ISN"});
    ibqIzrakstitas.setDisplayFormat("GAR_SAK", "dd.MM.yyyy");
    // Both line datasets are tied to ibqPavout as details, with its ISN given as ISPAVOUT_PARENT.
    ibqIzrakstitas.setMaster(&ibqPavout, {"ISN"}, {"ISPAVOUT_PARENT"});
    ibqAtvertas.setSelectSql(kOpenLinesSql);
    ibqAtvertas.setKeyFields({"ISN"});
    // The parameter stays null until an invoice is picked on the Preces page; InvoiceChosen sets
    // it.
    ibqAtvertas.setParam("ISPAVOUT", QVariant());
    ibqAtvertas.setMaster(&ibqPavout, {"ISN"}, {"ISPAVOUT_PARENT"});
    // Starts with kInvoicesWithNumberSql; ReloadDayInvoices switches to one day's invoices only
    // after a day has been picked.
    ibqPavDatuma.setSelectSql(kInvoicesWithNumberSql);
    ibqPavDatuma.setKeyFields({"ISN"});

    const kit::FormBuilder make(this);
    pcIzrakstisana = make.Make<QTabWidget>("pcIzrakstisana");
    btnAizvert = make.Button("btnAizvert", "Aizvērt");

    // Page "Pavadzīmes": the invoices and what was written out under them.
    auto* tsPavadzimes = new QWidget;
    tsPavadzimes->setObjectName("tsPavadzimes");
    const kit::FormBuilder onInvoices = make.In(tsPavadzimes);
    dbgPavadzimes = onInvoices.Make<widgets::DbGrid>("dbgPavadzimes");
    dbgPavadzimes->setTitledColumns(
        {{"NR_PAVADZ", "Numurs"}, {"DATUMS", "Datums"}, {"GNOS", "Nosakums"}});
    dbgPavadzimes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPavadzimes->setDataset(&ibqPavout);
    btnDrukat = onInvoices.Button("btnDrukat", "Drukāt");
    btnAtlasit = onInvoices.Button("btnAtlasit", "Atlasīt");
    dbgIzrakstitas = onInvoices.Make<widgets::DbGrid>("dbgIzrakstitas");
    dbgIzrakstitas->setTitledColumns(kAssignedColumns);
    dbgIzrakstitas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgIzrakstitas->setDataset(&ibqIzrakstitas);
    {
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(btnDrukat);
        buttons->addWidget(btnAtlasit);
        buttons->addStretch();
        auto* v = new QVBoxLayout(tsPavadzimes);
        v->addWidget(dbgPavadzimes, 3);
        v->addLayout(buttons);
        v->addWidget(new QLabel("Izrakstītās preces:", tsPavadzimes));
        v->addWidget(dbgIzrakstitas, 2);
    }

    // Page "Preces": the open lines of the current invoice and of one
    // invoice chosen by its day, and the items assigned.
    auto* tsPreces = new QWidget;
    tsPreces->setObjectName("tsPreces");
    const kit::FormBuilder onGoods = make.In(tsPreces);
    dtpPavDatums = onGoods.Date("dtpPavDatums");
    dtpPavDatums->setDate(util::Clock::today());
    dblcbPavadzime = onGoods.Choice("dblcbPavadzime", ibqPavDatuma);
    dblcbPavadzime->setList(&ibqPavDatuma, "ISN", "NR_PAVADZ");
    btnSaistit = onGoods.Button("btnSaistit", "Saistīt");
    dbgSaistitas = onGoods.Make<widgets::DbGrid>("dbgSaistitas");
    dbgSaistitas->setTitledColumns(kAssignedColumns);
    dbgSaistitas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSaistitas->setDataset(&ibqIzrakstitas);
    dbgSaistitas->setToolTip("Delete: atsaistīt preci no pavadzīmes");
    // The window filters this grid's keys, so that Delete unassigns the current item through
    // eventFilter.
    dbgSaistitas->installEventFilter(this);
    // The warranty start is given in the serial register: the command is
    // shown where it was, never enabled.
    auto* itemsMenu = new QMenu(this);
    itemsMenu->setObjectName("pmSaistitas");
    QAction* warrantyStart = itemsMenu->addAction("Piešķirt garantijas sākumu");
    warrantyStart->setObjectName("miGarantijasSakums");
    warrantyStart->setEnabled(false);
    dbgSaistitas->setContextMenu(itemsMenu);
    dbgAtvertas = onGoods.Make<widgets::DbGrid>("dbgAtvertas");
    dbgAtvertas->setTitledColumns(
        {{"GNOS", "Preces nosaukums"}, {"DAUDZUMS", "Daudzums"}, {"NR_PAVADZ", "Pavadzīmes nr."}});
    dbgAtvertas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAtvertas->setDataset(&ibqAtvertas);
    // Several rows may be selected, but btnSaistitClick refuses any selection other than exactly
    // one row.
    dbgAtvertas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    {
        auto* choice = new QHBoxLayout;
        choice->addWidget(new QLabel("Pav. datums:", tsPreces));
        choice->addWidget(dtpPavDatums);
        choice->addWidget(new QLabel("Pavadzīme:", tsPreces));
        choice->addWidget(dblcbPavadzime, 1);
        choice->addWidget(btnSaistit);
        auto* v = new QVBoxLayout(tsPreces);
        v->addLayout(choice);
        v->addWidget(new QLabel("Preces, kurām vajag garantijas talonu:", tsPreces));
        v->addWidget(dbgAtvertas, 1);
        v->addWidget(new QLabel("Piesaistītās preces:", tsPreces));
        v->addWidget(dbgSaistitas, 1);
    }

    pcIzrakstisana->addTab(tsPavadzimes, "Pavadzīmes");
    pcIzrakstisana->addTab(tsPreces, "Preces");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcIzrakstisana, 1);
    layout->addLayout(bottom);

    connect(btnAtlasit, &QPushButton::clicked, this, &TIzrakstisana::btnAtlasitClick);
    connect(btnDrukat, &QPushButton::clicked, this, &TIzrakstisana::btnDrukatClick);
    connect(btnSaistit, &QPushButton::clicked, this, &TIzrakstisana::btnSaistitClick);
    connect(btnAizvert, &QPushButton::clicked, this, &QWidget::close);
    connect(dtpPavDatums, &QDateEdit::dateChanged, this, &TIzrakstisana::DayChosen);
    connect(dblcbPavadzime, &widgets::DbLookupBox::keyChosen, this, &TIzrakstisana::InvoiceChosen);
    // Clicking a column title sorts the invoice list by that field and reloads it; later loads
    // keep that field too.
    connect(dbgPavadzimes, &widgets::DbGrid::titleClicked, this, [this](const QString& field) {
        m_order = field;
        LoadInvoices();
    });

    // The current month at first, as the receive window.
    const QDate today = util::Clock::today();
    // This range is used until TAtlaseForm returns a stored selection.
    m_selection.from = util::FirstDayOfMonth(today);
    m_selection.to = util::LastDayOfMonth(today);
    resize(720, 620);
}

// Cuts the datasets' connections to this window before its members are destroyed, so nothing they
// emit while closing reaches a half-destroyed window.
TIzrakstisana::~TIzrakstisana() {
    for (data::Dataset* ds : {&ibqPavout, &ibqIzrakstitas, &ibqAtvertas, &ibqPavDatuma})
        ds->disconnect(this);
}

// The lists are read each time the window is shown rather than in the constructor, and the assign
// button follows the edit right at that point.
void TIzrakstisana::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    btnSaistit->setEnabled(m_edit);
    LoadInvoices();
    ReloadDayInvoices();
}

// Delete on the assigned-items grid is consumed here; other keys and other widgets are handled as
// usual.
bool TIzrakstisana::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgSaistitas && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        UnassignCurrent();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Reopens the invoice list with SQL built from m_selection and m_order, then the two line
// datasets, because they depend on the current invoice.
void TIzrakstisana::LoadInvoices() {
    TryDataAction(this, [&] {
        data::ReopenAtCurrent(ibqPavout, [&] {
            data::SetSelect(ibqPavout, OutgoingInvoiceListSql(m_selection, m_order));
        });
        ReloadLines();
    });
}

// Has no guard of its own; callers run it inside TryDataAction.
void TIzrakstisana::ReloadLines() {
    ibqIzrakstitas.reopen();
    ibqAtvertas.reopen();
}

void TIzrakstisana::ReloadDayInvoices() {
    TryDataAction(this, [&] {
        ibqPavDatuma.close();
        if (m_dayChosen) {
            const QDate day = dtpPavDatums->date();
            ibqPavDatuma.setSelectSql(kInvoicesOfDaySql);
            // PD1 is the start of the chosen day and PD2 the start of the next day, so the pair
            // brackets that whole day.
            ibqPavDatuma.setParam("PD1", day.startOfDay());
            ibqPavDatuma.setParam("PD2", day.addDays(1).startOfDay());
        }
        ibqPavDatuma.open();
        // The picker shows the invoice whose open lines are listed, or none when the parameter is
        // null.
        dblcbPavadzime->setKeyValue(ibqAtvertas.param("ISPAVOUT"));
    });
}

void TIzrakstisana::DayChosen() {
    m_dayChosen = true;
    // Clears the invoice first, so the open lines no longer belong to an invoice that may be
    // missing from the new day's list.
    InvoiceChosen(QVariant());
    ReloadDayInvoices();
}

void TIzrakstisana::InvoiceChosen(const QVariant& key) {
    // An invalid key, or a key of 0 or below, means no invoice and is stored as a null parameter.
    const QVariant invoice = key.isValid() && key.toInt() > 0 ? key : QVariant();
    ibqAtvertas.setParam("ISPAVOUT", invoice);
    TryDataAction(this, [&] { ibqAtvertas.reopen(); });
}

void TIzrakstisana::btnAtlasitClick() {
    // Made once and reused; Execute reloads its client list on every call.
    if (!m_filter) m_filter = new TAtlaseForm(m_db, this);
    m_selection = m_filter->Execute(InvoiceKind::Outgoing);
    LoadInvoices();
}

void TIzrakstisana::btnSaistitClick() {
    if (!kit::RequireRight(m_edit, this)) return;
    // Row indexes are taken from the grid only while ibqAtvertas is open; otherwise the selection
    // counts as empty.
    const QModelIndexList chosen =
        ibqAtvertas.isOpen() ? dbgAtvertas->selectionModel()->selectedRows() : QModelIndexList();
    if (chosen.isEmpty()) {
        Dialogs::information(this, "Vajag izvelēt prece!");
        return;
    }
    if (chosen.size() > 1) {
        Dialogs::information(this, "Vajag izvelēt tikai vienu prece!");
        return;
    }
    if (!hasRow(ibqPavout)) {
        Dialogs::information(this, "Pavadzīme nav izvēlēta!");
        return;
    }
    // line and lineInvoice describe the chosen open line; the current invoice of ibqPavout, read
    // below as parent, is passed alongside them.
    int line = 0, lineInvoice = 0, goods = 0, units = 0;
    QString number;
    if (!TryDataAction(this, [&] {
            // Moves the dataset to the selected row, so that value() reads that line.
            ibqAtvertas.setCurrentRow(chosen.first().row());
            line = ibqAtvertas.value("ISN").toInt();
            lineInvoice = ibqAtvertas.value("ISPAVOUT").toInt();
            goods = ibqAtvertas.value("ISPRECE").toInt();
            number = ibqAtvertas.value("NR_PAVADZ").toString().trimmed();
            // A unit for each whole one of the quantity.
            units = int(std::trunc(ibqAtvertas.value("DAUDZUMS").toDouble()));
        }))
        return;
    const int parent = ibqPavout.value("ISN").toInt();
    const QVariant buyer = ibqPavout.value("ISKLIENT");

    // The serial picker is made once and reused for every assignment.
    if (!m_serialChoice) {
        std::function<kit::GoodsChoice()> catalogue = m_catalogue;
        m_serialChoice = new goods::TIzrSerialoIzveleForm(m_db, catalogue, this);
    }
    QList<int> items;
    // A quantity of 3.7 gives 3 units, so three distinct items are asked for; a quantity below 1
    // gives 0 and asks for none.
    while (items.size() < units) {
        // Cancelling the picker drops the items chosen so far; nothing is written before the loop
        // ends.
        if (!m_serialChoice->Execute()) return;  // nothing written
        const int item = m_serialChoice->SerialItem();
        // A repeated item is reported and not counted, and the picker opens again for the same
        // place.
        if (items.contains(item)) {
            Dialogs::information(this, AlreadyChosenText(m_serialChoice->Serial()));
            continue;
        }
        std::optional<QString> refusal;
        if (!TryDataAction(
                this, [&] { refusal = AssignmentRefusal(m_db, item, lineInvoice, number, goods); }))
            return;
        // One refused item ends the whole assignment, including the items already accepted.
        if (refusal) {
            Dialogs::error(this, *refusal);
            return;
        }
        items << item;
    }
    bool assigned = false;
    // All chosen items are written in one call; a false result shows kTakenMeanwhile instead of an
    // error.
    if (!TryDataAction(
            this, [&] { assigned = AssignItems(m_db, line, lineInvoice, parent, buyer, items); }))
        return;
    if (!assigned) Dialogs::information(this, kTakenMeanwhile);
    // The lines are reread whether or not the items were assigned, so both grids show the current
    // state.
    TryDataAction(this, [&] { ReloadLines(); });
}

void TIzrakstisana::UnassignCurrent() {
    if (!kit::RequireRight(m_edit, this)) return;
    // When there is no current assigned item, the key press does nothing.
    if (!hasRow(ibqIzrakstitas)) return;
    // Without a question: "Saistīt" assigns the item again, nothing of it is lost.
    const int item = ibqIzrakstitas.value("ISN").toInt();
    // The lines are reread only after the unassign succeeded.
    if (TryDataAction(this, [&] { UnassignItem(m_db, item); }))
        TryDataAction(this, [&] { ReloadLines(); });
}

void TIzrakstisana::btnDrukatClick() {
    if (!hasRow(ibqPavout)) {
        Dialogs::information(this, "Pavadzīme nav izvēlēta!");
        return;
    }
    const int invoice = ibqPavout.value("ISN").toInt();
    std::optional<WarrantyCard> card;
    // A missing card means the invoice was not found, so a message and a reload follow instead of
    // the preview.
    if (!TryDataAction(this, [&] { card = ReadWarrantyCard(m_db, invoice); })) return;
    if (!card) {
        Dialogs::information(this,
                             "Pavadzīme nav atrasta: to pa to laiku ir dzēsis cits lietotājs.");
        LoadInvoices();
        return;
    }
    // The report layout is built from the card, and its rows come from the card's items.
    widgets::PreviewReport(this, WarrantyCardReport(*card), card->items);
}

}  // namespace dx::serials
