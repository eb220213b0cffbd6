/*
 * Builds the widgets of the two sales pages. Each constructor makes a fields widget whose
 * FormBuilder binds controls to one dataset: O_REALIZ_PIET for requests and O_REALIZ_IZP for
 * sheets. It groups those controls in boxes with form layouts, adds the goods group, whose grid is
 * then bound to that page's lines dataset, and splits the fields above a list grid on the same
 * dataset. Both pages share the helpers in the anonymous namespace. ShowStatus fills a rich-text
 * label from the current row. The request page also watches its two client controls and emits
 * clientLeft when either loses focus.
 */
#include "sales/SalesPages.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/FormBuilder.h"
#include "sales/TRealizPietData.h"
#include "sales/logic/ControlNames.h"
#include "sales/logic/Texts.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"
#include "widgets/DbTextCombo.h"

namespace dx::sales {
namespace {

namespace c = controls;

// The goods group of a page; the arrows only where lines can move.
QGroupBox* goodsGroup(const kit::FormBuilder& make, const QString& prefix, GoodsControls& goods,
                      bool arrows) {
    // The prefix keeps object names apart between pages: "R" gives "gbRPreces" and "dbgRPreces",
    // while "I" gives "gbIPreces" and "dbgIPreces".
    auto* box = make.Group("gb" + prefix + "Preces", " Produkti un pakalpojumi ");
    const kit::FormBuilder in = make.In(box);
    goods.grid = in.Make<widgets::DbGrid>("dbg" + prefix + "Preces");
    goods.grid->setColumns({"TEXT", "CENA", "SKAITS"});
    goods.grid->setColumnTitle("TEXT", "Nosaukums");
    goods.grid->setColumnTitle("CENA", "Cena");
    goods.grid->setColumnTitle("SKAITS", "Sk.");
    // The styler captures the grid pointer by value, so at paint time it reads whatever dataset
    // the grid holds. The caller binds that dataset only after this function returns.
    widgets::DbGrid* grid = goods.grid;
    goods.grid->setRowStyler([grid](int row, data::RowStyle& style) {
        // With no dataset bound, rows keep the default style. A row is bold only when IZCELT
        // trimmed equals "1", so "1 " is bold while "0", an empty value or a null is not.
        if (data::Dataset* lines = grid->dataset())
            style.bold = lines->value(row, "IZCELT").toString().trimmed() == QLatin1String("1");
    });
    goods.add = in.Button("btn" + prefix + "PreceJauns", "Jauns");
    goods.remove = in.Button("btn" + prefix + "PreceDzest", "Dzēst no saraksta");
    goods.edit = in.Button("btn" + prefix + "PreceLabot", "Labot");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(goods.add);
    buttons->addWidget(goods.remove);
    buttons->addWidget(goods.edit);
    // Only the sheet page passes true. On the request page, down and up keep their nullptr
    // defaults, so any code using them must check first.
    if (arrows) {
        goods.down = in.Make<QToolButton>("btn" + prefix + "PreceLeja");
        goods.down->setArrowType(Qt::DownArrow);
        goods.down->setToolTip("Pārvietot uz leju");
        goods.up = in.Make<QToolButton>("btn" + prefix + "PreceAugsa");
        goods.up->setArrowType(Qt::UpArrow);
        goods.up->setToolTip("Pārvietot uz augšu");
        auto* row = new QHBoxLayout;
        row->addWidget(goods.down);
        row->addWidget(goods.up);
        buttons->addLayout(row);
    }
    // The stretch keeps the buttons packed at the top beside a taller grid.
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel("Preces:", box));
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the grid all the width the button column does not take.
    row->addWidget(goods.grid, 1);
    row->addLayout(buttons);
    layout->addLayout(row);
    return box;
}

// The row is created without a parent; the form row or layout that receives it takes ownership.
QHBoxLayout* pair(QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
}

// The form above, the list below; the list gets the room left.
void splitFormAndList(QWidget* page, QWidget* form, widgets::DbGrid* list) {
    auto* split = new QSplitter(Qt::Vertical, page);
    split->addWidget(form);
    split->addWidget(list);
    // Index 1 is the list, so on resize the list grows and the form keeps its size.
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
}

// Leaves the label empty when the list is closed or has no current row, so a stale status never
// shows. A row counts as rejected only when NOR_STATUS trimmed is "T".
void showRejection(QLabel* label, data::Dataset& list, const QString& text) {
    if (!list.isOpen() || list.currentRow() < 0) {
        label->clear();
        return;
    }
    const bool rejected = list.value("NOR_STATUS").toString().trimmed() == QLatin1String("T");
    // The label is rich text, so the plain text is escaped before the coloured span is added. For
    // example, text "Izpildīts" on a row not rejected shows "Izpildīts" followed by a blue "
    // (Aktuāls)". Empty text on a rejected row shows just a red "Noraidīts".
    label->setText(text.toHtmlEscaped() +
                   (rejected ? QStringLiteral("<span style=\"color:red\">%1</span>")
                             : QStringLiteral("<span style=\"color:blue\">%1</span>"))
                       .arg(text.isEmpty() ? (rejected ? "Noraidīts" : "Aktuāls")
                                           : (rejected ? " (Noraidīts)" : " (Aktuāls)")));
}

}  // namespace

// --- Page "Pieteikums" ---------------------------------------------------------

SalesRequestPage::SalesRequestPage(TRealizPietData& data, QWidget* parent)
    : QWidget(parent), m_data(data) {
    // Each Field and Lookup made through `make` or `in` below is bound to a column of this
    // dataset.
    data::Dataset& p = m_data.O_REALIZ_PIET;
    auto* fields = new QWidget(this);
    const kit::FormBuilder make(fields, &p);

    auto* gbPieteikums = make.Group("gbRPieteikums", " Pieteikums ");
    {
        const kit::FormBuilder in = make.In(gbPieteikums);
        dblcbPieteicejs = in.Lookup(c::Pieteicejs, "ISPIETEICEJS", m_data.N_AGENTS, 16);
        dbeNumurs = in.Field<widgets::DbLineEdit>(c::Numurs, "NUMURS");
        dbeNumurs->setAlignment(Qt::AlignRight);
        dbeNumurs->setTrimmed(true);
        dbeDatums = in.Field<widgets::DbDateEdit>(c::Datums, "DATUMS");
        dbeLaiks = in.Field<widgets::DbLineEdit>(c::Laiks, "LAIKS");
        cmbAvots = in.Field<widgets::DbTextCombo>("cmbRAvots", "SOURCE");
        cmbAvots->setEntries(Sources());
        btnSkanets = in.Make<QToolButton>("btnRSkanets");
        btnSkanets->setText("...");
        btnSkanets->setToolTip("Noskanētais dokuments");
        auto* f = new QFormLayout(gbPieteikums);
        f->addRow("Pieteicējs:", dblcbPieteicejs);
        f->addRow("Numurs:", pair(dbeNumurs, btnSkanets));
        f->addRow("Datums, laiks:", pair(dbeDatums, dbeLaiks));
        f->addRow("Avots:", cmbAvots);
    }

    auto* gbKlients = make.Group("gbRKlients", " Klients ");
    {
        const kit::FormBuilder in = make.In(gbKlients);
        // Make, not Field: the search text is bound to no column, so nothing typed here is stored.
        edKlientaMekl = in.Make<QLineEdit>("edRKlientaMekl");
        // The client lookup takes its choices from N_KLIENT and writes the chosen key to ISKLIENT.
        dblcbKlients = in.Lookup(c::Klients, "ISKLIENT", m_data.N_KLIENT, 20);
        cmbAdrese = in.Field<widgets::DbTextCombo>("cmbRAdrese", "ADRESE");
        dbeTelefons = in.Field<widgets::DbLineEdit>(c::Telefons, "TELEFONS");
        cmbPersona = in.Field<widgets::DbTextCombo>("cmbRPersona", "PERSONA");
        auto* f = new QFormLayout(gbKlients);
        f->addRow("Klienta mekl.:", edKlientaMekl);
        f->addRow("Klients:", dblcbKlients);
        f->addRow("Adrese:", cmbAdrese);
        f->addRow("Tālrunis:", dbeTelefons);
        f->addRow("Persona:", cmbPersona);
    }

    auto* gbNodala = make.Group("gbRNodala", " Nodaļa ");
    {
        dblcbNodala = make.In(gbNodala).Lookup(c::Nodala, "ISNODALA", m_data.N_DEPART, 16);
        auto* f = new QFormLayout(gbNodala);
        f->addRow("Nodaļa:", dblcbNodala);
    }

    auto* gbIzpilde = make.Group("gbRIzpilde", " Izpilde ");
    {
        const kit::FormBuilder in = make.In(gbIzpilde);
        // The executor's choices come from N_AGENTS_IZPILD, a different list from the requester's
        // N_AGENTS, even though both are agents.
        dblcbIzpilditajs = in.Lookup(c::Izpilditajs, "ISIZPILDITAJS", m_data.N_AGENTS_IZPILD, 16);
        dbePlanDat = in.Field<widgets::DbDateEdit>(c::PlanDat, "PLAN_DAT");
        dbePlanLaiks = in.Field<widgets::DbTimeEdit>(c::PlanLaiks, "PLAN_LAIKS");
        dbeTodoDate = in.Field<widgets::DbDateEdit>("dbeRTodoDate", "TODO_DATE");
        dbeTodoTime = in.Field<widgets::DbTimeEdit>("dbeRTodoTime", "TODO_TIME");
        auto* f = new QFormLayout(gbIzpilde);
        f->addRow("Izpildītājs:", dblcbIzpilditajs);
        f->addRow("Plānotais datums, laiks:", pair(dbePlanDat, dbePlanLaiks));
        f->addRow("Atgadinājums: datums, laiks", pair(dbeTodoDate, dbeTodoTime));
    }

    // The contact kind is made directly in `fields`, not in a group, because it sits in the top
    // row next to the status label.
    cmbVeids = make.Field<widgets::DbTextCombo>("cmbRVeids", "KONT_VEIDS");
    cmbVeids->setEntries(ContactKinds());
    auto* gbPiezimes = make.Group("gbRPiezimes", " Piezīmes ");
    dbmPiezimes = make.In(gbPiezimes).Field<widgets::DbMemo>("dbmRPiezimes", "PIEZIMES");
    (new QVBoxLayout(gbPiezimes))->addWidget(dbmPiezimes);
    // No arrows here; the goods grid is bound to the request lines only after goodsGroup returns.
    auto* gbPreces = goodsGroup(make, "R", goods, false);
    goods.grid->setDataset(&m_data.O_DETALAS_PIET);

    btnIzpilditPieteikumu = make.Button("btnIzpilditPieteikumu", "Izpildīt pieteikumu");
    lblStatuss = make.Make<QLabel>("lblRStatuss");
    // Rich text is needed for the coloured spans written by showRejection.
    lblStatuss->setTextFormat(Qt::RichText);

    auto* kind = new QHBoxLayout;
    kind->addWidget(new QLabel("Veids:", fields));
    kind->addWidget(cmbVeids, 1);
    kind->addStretch(1);
    kind->addWidget(lblStatuss, 1);
    kind->addWidget(btnIzpilditPieteikumu);
    auto* grid = new QGridLayout;
    grid->addWidget(gbPieteikums, 0, 0);
    // Client and execution each span two grid rows, beside the request and department boxes
    // stacked in column 0. Goods span the two columns under them.
    grid->addWidget(gbKlients, 0, 1, 2, 1);
    grid->addWidget(gbNodala, 1, 0);
    grid->addWidget(gbIzpilde, 0, 2, 2, 1);
    grid->addWidget(gbPiezimes, 2, 0);
    grid->addWidget(gbPreces, 2, 1, 1, 2);
    auto* fieldsLayout = new QVBoxLayout(fields);
    // Zero margins keep the fields flush with the splitter that will hold them.
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addLayout(kind);
    fieldsLayout->addLayout(grid);

    // The list is parented to the page, not to `fields`, so the splitter can hold it as a sibling
    // of the form.
    dbgPiet = new widgets::DbGrid(this);
    dbgPiet->setObjectName("dbgRealizPiet");
    dbgPiet->setColumns({"NUMURS", "DATUMS", "LAIKS", "KLIENTS", "PLAN_DAT", "PLAN_LAIKS",
                         "IZPILDITAJS"});
    const std::pair<const char*, const char*> titles[] = {
        {"NUMURS", "Nr"},           {"DATUMS", "Datums"},          {"LAIKS", "Laiks"},
        {"KLIENTS", "Klients"},     {"PLAN_DAT", "Plān. datums"}, {"PLAN_LAIKS", "Plān. laiks"},
        {"IZPILDITAJS", "Izpildītājs"}};
    // The literals contain Latvian letters as UTF-8, so they are converted explicitly rather than
    // through the default const char* conversion.
    for (const auto& [field, title] : titles)
        dbgPiet->setColumnTitle(field, QString::fromUtf8(title));
    // The form and the list share dataset p, so choosing a row in the list shows that request in
    // the form.
    dbgPiet->setDataset(&p);
    splitFormAndList(this, fields, dbgPiet);

    // Both client controls report to eventFilter below, which turns their focus loss into
    // clientLeft.
    dblcbKlients->installEventFilter(this);
    edKlientaMekl->installEventFilter(this);
}

bool SalesRequestPage::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed, never consumed: the base result is returned, so the widget still
    // handles its own focus loss.
    if (event->type() == QEvent::FocusOut && (watched == dblcbKlients || watched == edKlientaMekl))
        emit clientLeft();
    return QWidget::eventFilter(watched, event);
}

void SalesRequestPage::ShowStatus() {
    data::Dataset& p = m_data.O_REALIZ_PIET;
    // The row is read only when the list is open and positioned. Otherwise the status is blank and
    // falls back to kNotDone, and showRejection then clears the label anyway.
    QString status = p.isOpen() && p.currentRow() >= 0 ? p.value("STATUSS").toString() : QString();
    if (status.trimmed().isEmpty()) status = kNotDone;
    showRejection(lblStatuss, p, status);
}

// --- Page "Izpildīts" -------------------------------------------------------------

SalesSheetPage::SalesSheetPage(TRealizPietData& data, QWidget* parent)
    : QWidget(parent), m_data(data) {
    // The sheet form and the sheet list are both bound to O_REALIZ_IZP.
    data::Dataset& s = m_data.O_REALIZ_IZP;
    auto* fields = new QWidget(this);
    const kit::FormBuilder make(fields, &s);

    auto* gbKlients = make.Group("gbIKlients", " Klients ");
    {
        const kit::FormBuilder in = make.In(gbKlients);
        edKlientaMekl = in.Make<QLineEdit>("edIKlientaMekl");
        dblcbKlients = in.Lookup(c::IzpKlients, "ISKLIENT", m_data.N_KLIENT, 20);
        // The sheet's executor is chosen from N_AGENTS_REALIZ_IZP, not from the request page's
        // executor list.
        dblcbIzpilditajs =
            in.Lookup(c::IzpIzpilditajs, "ISIZPILDITAJS", m_data.N_AGENTS_REALIZ_IZP, 16);
        dblcbNodala = in.Lookup(c::IzpNodala, "ISNODALA", m_data.N_DEPART, 16);
        dbeKm = in.Field<widgets::DbLineEdit>(c::IzpKm, "KM");
        dbmIntereses = in.Field<widgets::DbMemo>("dbmIIntereses", "KL_INTERESES");
        auto* f = new QFormLayout(gbKlients);
        f->addRow("Klienta mekl.:", edKlientaMekl);
        f->addRow("Klients:", dblcbKlients);
        f->addRow("Izpildītājs:", dblcbIzpilditajs);
        f->addRow("Nodaļa:", dblcbNodala);
        f->addRow("Kilometri:", dbeKm);
        f->addRow("Klienta intereses:", dbmIntereses);
    }

    auto* gbKontakts = make.Group("gbIKontakts", " Kontakts ");
    {
        const kit::FormBuilder in = make.In(gbKontakts);
        dbeDatums = in.Field<widgets::DbDateEdit>(c::IzpDatums, "DATUMS");
        dbeLaiksNo = in.Field<widgets::DbTimeEdit>(c::IzpLaiksNo, "LAIKS_NO");
        dbeLaiksLidz = in.Field<widgets::DbTimeEdit>(c::IzpLaiksLidz, "LAIKS_LIDZ");
        // The duration edit is bound to no column.
        edIlgums = in.Make<QLineEdit>("edIIlgums");
        // In the mask, the first hour digit is required and the other digits are optional; blanks
        // show as '_'.
        edIlgums->setInputMask("90:00;_");
        edIlgums->setToolTip("perioda ilgums");
        cmbKontVeids = in.Field<widgets::DbTextCombo>("cmbIKontVeids", "KONT_VEIDS");
        cmbKontVeids->setEntries(ContactKinds());
        dbeTalrunis = in.Field<widgets::DbLineEdit>("dbeITalrunis", "KONT_TALR");
        dbePersona = in.Field<widgets::DbLineEdit>("dbeIPersona", "KONT_PERSONA");
        cmbStatuss = in.Field<widgets::DbTextCombo>(c::IzpStatuss, "STATUSS");
        QStringList statuses = Statuses();
        // The sheet's status combo offers every status except "Noraidīts"; rejection appears on
        // this page only through NOR_STATUS in ShowStatus.
        statuses.removeAll(QStringLiteral("Noraidīts"));
        cmbStatuss->setEntries(statuses);
        cmbNextAction = in.Field<widgets::DbTextCombo>(c::IzpNextAction, "NEXT_ACTION");
        cmbNextAction->setEntries(NextActions());
        dbeNextActDate = in.Field<widgets::DbDateEdit>(c::IzpNextActDate, "NEXT_ACT_DATE");
        dbeNextActTime = in.Field<widgets::DbTimeEdit>("dbeINextActTime", "NEXT_ACT_TIME");
        auto* times = new QHBoxLayout;
        times->addWidget(dbeLaiksNo);
        times->addWidget(new QLabel("-", gbKontakts));
        times->addWidget(dbeLaiksLidz);
        times->addWidget(edIlgums);
        auto* f = new QFormLayout(gbKontakts);
        f->addRow("Datums:", dbeDatums);
        f->addRow("Laiks:", times);
        f->addRow("Kontakta veids:", cmbKontVeids);
        f->addRow("Tālrunis:", dbeTalrunis);
        f->addRow("Kontaktpersona:", dbePersona);
        f->addRow("Statuss:", cmbStatuss);
        f->addRow("Nākošā darbība:", cmbNextAction);
        f->addRow("Datums:", pair(dbeNextActDate, dbeNextActTime));
    }

    auto* gbKomentari = make.Group("gbIKomentari", " Komentāri ");
    // The comments memo binds the sheet's own PIEZIMES column, the same column name the request
    // page binds on O_REALIZ_PIET.
    dbmKomentari = make.In(gbKomentari).Field<widgets::DbMemo>("dbmIKomentari", "PIEZIMES");
    (new QVBoxLayout(gbKomentari))->addWidget(dbmKomentari);
    // Only the sheet page gets the move arrows.
    auto* gbPreces = goodsGroup(make, "I", goods, true);
    goods.grid->setDataset(&m_data.O_DETALAS_IZP);

    btnIzveidotPieteikumu = make.Button("btnIzveidotPieteikumu", "Izveidot pieteikumu");
    btnPiedavajumaDati = make.Button("btnPiedavajumaDati", "Piedāvājuma dati");
    lblStatuss = make.Make<QLabel>("lblIStatuss");
    lblStatuss->setTextFormat(Qt::RichText);

    auto* top = new QHBoxLayout;
    top->addWidget(lblStatuss, 1);
    top->addWidget(btnIzveidotPieteikumu);
    top->addWidget(btnPiedavajumaDati);
    auto* grid = new QGridLayout;
    grid->addWidget(gbKlients, 0, 0);
    grid->addWidget(gbKontakts, 0, 1);
    grid->addWidget(gbKomentari, 1, 0);
    grid->addWidget(gbPreces, 1, 1);
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addLayout(top);
    fieldsLayout->addLayout(grid);

    dbgIzp = new widgets::DbGrid(this);
    dbgIzp->setObjectName("dbgRealizIzp");
    dbgIzp->setColumns(
        {"NUMURS", "DATUMS", "LAIKS_NO", "KLIENTS", "IZPILDITAJS", "PED_DATUMS", "PIEZIMESSTR"});
    const std::pair<const char*, const char*> titles[] = {
        {"NUMURS", "Nr."},           {"DATUMS", "Datums"},
        {"LAIKS_NO", "No"},          {"KLIENTS", "Klients"},
        {"IZPILDITAJS", "Izpildītājs"}, {"PED_DATUMS", "Pēd. kontakts"},
        {"PIEZIMESSTR", "Piezīmes"}};
    for (const auto& [field, title] : titles)
        dbgIzp->setColumnTitle(field, QString::fromUtf8(title));
    // The sheet form and list share dataset s, as on the request page.
    dbgIzp->setDataset(&s);
    splitFormAndList(this, fields, dbgIzp);
}

// Passing empty text makes the label show only a coloured "Noraidīts" or "Aktuāls", with no status
// word before it.
void SalesSheetPage::ShowStatus() { showRejection(lblStatuss, m_data.O_REALIZ_IZP, {}); }

}  // namespace dx::sales
