/*
 * Creates every control of the execution-sheet page as a child of the page, binds the data
 * controls to fields of the O_SERVIS_IZP dataset and the lookups to the agent, client, department
 * and kind lists, and then lays them out. Names come from the controls constants where one exists,
 * otherwise from literals. The returned SheetPageControls holds plain pointers to widgets the page
 * owns, so they live as long as the page.
 */
#include "service/SheetPageForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "service/SheetFieldCombo.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"

namespace dx::service {
namespace {

// The parent takes ownership, so the caller never deletes the control.
template <class Control>
Control* make(QWidget* parent, const QString& name) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    return control;
}

// Control must offer bind(Dataset*, field); the field is named by text and is not checked here.
template <class Control>
Control* bound(QWidget* parent, const QString& name, data::Dataset& ds, const QString& field) {
    Control* control = make<Control>(parent, name);
    control->bind(&ds, field);
    return control;
}

// The list's ISN is the key written to the field; GNOS is the text shown.
widgets::DbLookupBox* lookup(QWidget* parent, const QString& name, data::Dataset& ds,
                             const QString& field, data::Dataset& list) {
    auto* box = bound<widgets::DbLookupBox>(parent, name, ds, field);
    box->setList(&list, "ISN", "GNOS");
    return box;
}

widgets::DbCheckBox* tick(QWidget* parent, const QString& name, const QString& caption,
                          data::Dataset& ds, const QString& field) {
    auto* box = bound<widgets::DbCheckBox>(parent, name, ds, field);
    box->setText(caption);
    return box;
}

// Labels get no object name.
QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

}  // namespace

SheetPageControls BuildSheetPageControls(QWidget& page, TServisaPietDati& data) {
    namespace n = controls;
    data::Dataset& s = data.O_SERVIS_IZP;
    QWidget* p = &page;
    SheetPageControls c;

    // Every bound control below writes to the same current row of s.
    c.dblcbIzpAgents = lookup(p, n::IzpAgents, s, "ISAGENTS", data.N_AGENTS);
    c.edIzpKlientaMekl = make<QLineEdit>(p, n::IzpKlientaMekl);
    c.dblcbIzpKlients = lookup(p, "dblcbIzpKlients", s, "ISKLIENT", data.N_KLIENT);
    c.dblcbIzpNodala = lookup(p, n::IzpNodala, s, "ISNODALA", data.N_DEPART);
    c.dbeIzpKm = bound<widgets::DbLineEdit>(p, n::IzpKm, s, "KM");
    c.dbeIzpLigVeids = bound<widgets::DbLineEdit>(p, "dbeIzpLigVeids", s, "LIG_VEIDS");
    c.cmbIzpAdrese = bound<SheetFieldCombo>(p, "cmbIzpAdrese", s, "ADRESE");
    c.dblcbIzpVeids = lookup(p, n::IzpVeids, s, "DATU_VEIDS", data.N_VEIDI);
    c.dbeIzpTelefons = bound<widgets::DbLineEdit>(p, "dbeIzpTelefons", s, "TELEFONS");
    c.cmbIzpPersona = bound<SheetFieldCombo>(p, "cmbIzpPersona", s, "PERSONA");
    c.lblIzpStatuss = make<QLabel>(p, "lblIzpStatuss");
    c.lblIzpSkaititajs = label(p, "Skaititaja rad :");
    c.dbeIzpSkaititajs = bound<widgets::DbLineEdit>(p, "dbeIzpSkaititajs", s, "SKAITITAJS");
    // The counter field takes at most 10 characters.
    c.dbeIzpSkaititajs->setMaxLength(10);
    c.dbmIzpPiezimes = bound<widgets::DbMemo>(p, n::IzpPiezimes, s, "PIEZIMES");
    c.dbmIzpNeatbJaut = bound<widgets::DbMemo>(p, "dbmIzpNeatbJaut", s, "NEATB_JAUT");
    c.dbeIzpDatums = bound<widgets::DbDateEdit>(p, n::IzpDatums, s, "DATUMS");

    // Row i is the same period in periodNames, periodFields and periodCaptions below: normal,
    // travel, overtime and overtime travel, in that order.
    const QString periodNames[4][3] = {
        {n::TimeStart, n::TimeEnd, n::NormIlgums},
        {n::TimeStartCela, n::TimeEndCela, n::CelaIlgums},
        {n::TimeStartVirs, n::TimeEndVirs, n::VirsIlgums},
        {n::TimeStartCelaVirs, n::TimeEndCelaVirs, n::CelaVirsIlgums},
    };
    const char* const periodFields[4][2] = {{"TIME_START", "TIME_END"},
                                            {"TIME_START_CELA", "TIME_END_CELA"},
                                            {"TIME_START_VIRS", "TIME_END_VIRS"},
                                            {"TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS"}};
    for (size_t i = 0; i < 4; ++i) {
        PeriodControls& pc = c.periods[i];
        pc.start = bound<widgets::DbTimeEdit>(p, periodNames[i][0], s, periodFields[i][0]);
        pc.end = bound<widgets::DbTimeEdit>(p, periodNames[i][1], s, periodFields[i][1]);
        // Bound to no field and read-only, so only code can fill it; the mask shows hours:minutes
        // with '_' for blanks.
        pc.duration = make<QLineEdit>(p, periodNames[i][2]);
        pc.duration->setInputMask("90:00;_");
        pc.duration->setReadOnly(true);
    }

    c.dbeIzpPasutNr = bound<widgets::DbLineEdit>(p, n::IzpPasutNr, s, "PASUT_NR");
    c.dbeIzpPasutDat = bound<widgets::DbDateEdit>(p, n::IzpPasutDat, s, "PASUT_DAT");
    c.dbeIzpPasutPunkts = bound<widgets::DbLineEdit>(p, n::IzpPasutPunkts, s, "PASUT_PUNKTS");
    // Made directly, not through bound, because its constructor takes a second argument; it offers
    // 0, 50 and 100, shown beside a "% apmērā" label.
    c.cmbIzpTransProc = new SheetFieldCombo(p, true);
    c.cmbIzpTransProc->setObjectName("cmbIzpTransProc");
    c.cmbIzpTransProc->bind(&s, "TRANS_PROC");
    c.cmbIzpTransProc->setChoices({"0", "50", "100"});
    c.dbcbNavIzpild =
        tick(p, "dbcbNavIzpild", "Pieteikums nav izpildīts līdz galam", s, "NAV_IZPILD");
    c.dbcbRekDarbs = tick(p, "dbcbRekDarbs", "Jāizraksta rēķins par darbu", s, "REK_DARBS");
    c.dbcbRekTransp =
        tick(p, "dbcbRekTransp", "Jāizraksta rēķins par transportu", s, "REK_TRANSP");

    // Columns are named by field; titles are set per name, so a name missing from the list gets
    // its title set without showing.
    c.dbgIzpLapas = make<widgets::DbGrid>(p, "dbgIzpLapas");
    c.dbgIzpLapas->setDataset(&s);
    c.dbgIzpLapas->setColumns({"KLIENTS", "AGENTS", "DATUMS", "TIME_START", "TIME_END", "PASUT_NR",
                               "PASUT_DAT", "PASUT_PUNKTS", "LapasVeids"});
    const char* const titles[][2] = {
        {"KLIENTS", "Klients"},          {"AGENTS", "Darbinieks"},     {"DATUMS", "Datums"},
        {"TIME_START", "Sākts "},        {"TIME_END", "Beigts"},       {"PASUT_NR", "Pasūt.Nr."},
        {"PASUT_DAT", "Pasūt.dat."},     {"PASUT_PUNKTS", "Pasūt.punkts"},
        {"LapasVeids", "Lapas veids"}};
    for (const auto& t : titles) c.dbgIzpLapas->setColumnTitle(t[0], t[1]);

    // Who, for whom and what kind of work.
    auto* head = new QGridLayout;
    int row = 0;
    // row is captured by reference, so calls between two ++row share one grid row; column 0 puts
    // the caption in 0 and the field in 1, column 2 puts them in 2 and 3, e.g. "Nodaļa:" at (row,
    // 2) and its box at (row, 3).
    auto addRow = [&](const QString& caption, QWidget* field, int column = 0, int span = 1) {
        head->addWidget(label(p, caption), row, column);
        head->addWidget(field, row, column + 1, 1, span);
    };
    addRow("Darbinieks:", c.dblcbIzpAgents);
    addRow("Nodaļa:", c.dblcbIzpNodala, 2);
    ++row;
    addRow("Klienta mekl.:", c.edIzpKlientaMekl);
    addRow("Klients:", c.dblcbIzpKlients, 2);
    ++row;
    // The address spans columns 1 to 3, the whole width right of its caption.
    addRow("Klienta adrese:", c.cmbIzpAdrese, 0, 3);
    ++row;
    addRow("Tālrunis:", c.dbeIzpTelefons);
    addRow("Persona:", c.cmbIzpPersona, 2);
    ++row;
    addRow("Darbības veids:", c.dblcbIzpVeids);
    addRow("Kilometri:", c.dbeIzpKm, 2);
    ++row;
    addRow("Lig. veids:", c.dbeIzpLigVeids);
    // The counter's caption was made earlier and kept in c, so it is placed directly, not through
    // addRow.
    head->addWidget(c.lblIzpSkaititajs, row, 2);
    head->addWidget(c.dbeIzpSkaititajs, row, 3);
    ++row;
    // The status label spans all four columns of its own row.
    head->addWidget(c.lblIzpStatuss, row, 0, 1, 4);
    // Only the field columns grow; the caption columns keep their natural width.
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);

    auto* times = make<QGroupBox>(p, "gbIzpildesLaiks");
    times->setTitle(" Izpildīšanas datums un laiks ");
    // Row 0 holds the date across columns 1 and 2; rows 1 to 4 hold one period each: start, end
    // and duration in columns 1, 2 and 3.
    auto* timesGrid = new QGridLayout(times);
    timesGrid->addWidget(label(times, "Datums:"), 0, 0);
    timesGrid->addWidget(c.dbeIzpDatums, 0, 1, 1, 2);
    const char* const periodCaptions[4] = {"Norm. laiks:", "Ceļa laiks:", "Virsst. laiks:",
                                           "Virsst. ceļa laiks:"};
    for (int i = 0; i < 4; ++i) {
        const PeriodControls& pc = c.periods[size_t(i)];
        timesGrid->addWidget(label(times, periodCaptions[i]), i + 1, 0);
        timesGrid->addWidget(pc.start, i + 1, 1);
        timesGrid->addWidget(pc.end, i + 1, 2);
        timesGrid->addWidget(pc.duration, i + 1, 3);
    }

    auto* order = make<QGroupBox>(p, "gbPasutijums");
    order->setTitle(" Dati par pasūtījumu ");
    auto* orderGrid = new QGridLayout(order);
    orderGrid->addWidget(label(order, "Numurs:"), 0, 0);
    orderGrid->addWidget(c.dbeIzpPasutNr, 0, 1);
    orderGrid->addWidget(label(order, "Datums:"), 1, 0);
    orderGrid->addWidget(c.dbeIzpPasutDat, 1, 1);
    orderGrid->addWidget(label(order, "Punkts:"), 2, 0);
    orderGrid->addWidget(c.dbeIzpPasutPunkts, 2, 1);

    auto* transport = new QHBoxLayout;
    transport->addWidget(label(p, "Rēķins par transportu:"));
    transport->addWidget(c.cmbIzpTransProc);
    transport->addWidget(label(p, "% apmērā"));
    transport->addStretch();
    auto* ticks = new QVBoxLayout;
    ticks->addLayout(transport);
    ticks->addWidget(c.dbcbNavIzpild);
    ticks->addWidget(c.dbcbRekDarbs);
    ticks->addWidget(c.dbcbRekTransp);
    ticks->addStretch();

    // The time group, the order group and the ticks column sit side by side under the head.
    auto* groups = new QHBoxLayout;
    groups->addWidget(times);
    groups->addWidget(order);
    groups->addLayout(ticks);

    auto* notes = new QGridLayout;
    notes->addWidget(label(p, "Piezīmes:"), 0, 0);
    notes->addWidget(label(p, "Reālas problēmas apraksts:"), 0, 1);
    notes->addWidget(c.dbmIzpPiezimes, 1, 0);
    notes->addWidget(c.dbmIzpNeatbJaut, 1, 1);
    // Both note boxes are capped at 90 pixels so the sheet grid keeps the spare height.
    c.dbmIzpPiezimes->setMaximumHeight(90);
    c.dbmIzpNeatbJaut->setMaximumHeight(90);

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(head);
    layout->addLayout(groups);
    layout->addLayout(notes);
    // Stretch 1 gives the grid all height left over by the other rows.
    layout->addWidget(c.dbgIzpLapas, 1);
    return c;
}

}  // namespace dx::service
