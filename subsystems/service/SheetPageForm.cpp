/*
 * Creates every control of the sheet page on `page`, binds the data-bound ones to the data
 * module's O_SERVIS_IZP dataset and its lookup lists, and lays them out. One FormBuilder, holding
 * the page as parent and the sheet dataset, makes most controls. The returned SheetPageControls
 * keeps only raw pointers, since the widgets live on as children of the page. From top to bottom
 * the page holds a four-column head grid, a row with the time and order group boxes and a column
 * of ticks and buttons, the two memos, and the sheet grid, which takes any spare height.
 */
#include "service/SheetPageForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/FormBuilder.h"
#include "service/SheetFieldCombo.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"

namespace dx::service {

// The widgets are parented to `page`, so the caller may keep the returned copy of pointers for as
// long as the page exists.
SheetPageControls BuildSheetPageControls(QWidget& page, TServisaPietDati& data) {
    namespace n = controls;
    data::Dataset& s = data.O_SERVIS_IZP;
    QWidget* p = &page;
    // Every control made through `make` gets `p` as parent; the field-bound ones are tied to `s`,
    // the sheet dataset.
    const kit::FormBuilder make(p, &s);
    SheetPageControls c;

    // Lookup binds a sheet field to a choice from a lookup list: here ISAGENTS is picked from
    // N_AGENTS.
    c.dblcbIzpAgents = make.Lookup(n::IzpAgents, "ISAGENTS", data.N_AGENTS);
    // The search text is not bound to any field, so it is made with Make rather than Field.
    c.edIzpKlientaMekl = make.Make<QLineEdit>(n::IzpKlientaMekl);
    c.dblcbIzpKlients = make.Lookup("dblcbIzpKlients", "ISKLIENT", data.N_KLIENT);
    c.btnIzpKlientaInfo = make.Make<QToolButton>("btnIzpKlientaInfo");
    c.btnIzpKlientaInfo->setText("i");
    c.dblcbIzpNodala = make.Lookup(n::IzpNodala, "ISNODALA", data.N_DEPART);
    c.dbeIzpKm = make.Field<widgets::DbLineEdit>(n::IzpKm, "KM");
    c.dbeIzpLigVeids = make.Field<widgets::DbLineEdit>("dbeIzpLigVeids", "LIG_VEIDS");
    c.cmbIzpAdrese = make.Field<SheetFieldCombo>("cmbIzpAdrese", "ADRESE");
    c.dblcbIzpVeids = make.Lookup(n::IzpVeids, "DATU_VEIDS", data.N_VEIDI);
    c.dbeIzpTelefons = make.Field<widgets::DbLineEdit>("dbeIzpTelefons", "TELEFONS");
    c.cmbIzpPersona = make.Field<SheetFieldCombo>("cmbIzpPersona", "PERSONA");
    c.lblIzpStatuss = make.Make<QLabel>("lblIzpStatuss");
    c.lblIzpSkaititajs = make.Label("Skaititaja rad :");
    c.dbeIzpSkaititajs = make.Field<widgets::DbLineEdit>("dbeIzpSkaititajs", "SKAITITAJS");
    // The counter reading is capped at 10 characters.
    c.dbeIzpSkaititajs->setMaxLength(10);
    c.dbmIzpPiezimes = make.Field<widgets::DbMemo>(n::IzpPiezimes, "PIEZIMES");
    c.dbmIzpNeatbJaut = make.Field<widgets::DbMemo>("dbmIzpNeatbJaut", "NEATB_JAUT");
    c.dbeIzpDatums = make.Field<widgets::DbDateEdit>(n::IzpDatums, "DATUMS");

    // Row i of periodNames, periodFields and periodCaptions all describe the same period, in the
    // order of c.periods and of the field table in SheetPeriods.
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
    // Start and end are time edits bound to the stored fields, while the duration is a plain line
    // edit that nothing stores.
    for (size_t i = 0; i < 4; ++i) {
        PeriodControls& pc = c.periods[i];
        pc.start = make.Field<widgets::DbTimeEdit>(periodNames[i][0], periodFields[i][0]);
        pc.end = make.Field<widgets::DbTimeEdit>(periodNames[i][1], periodFields[i][1]);
        pc.duration = make.Make<QLineEdit>(periodNames[i][2]);
        // In the Qt mask, 9 is an optional digit and 0 a required one, so "7:30" and "12:45" both
        // fit; empty places show as '_'. The field stays read-only until
        // SheetPeriods::SetEditable(true).
        pc.duration->setInputMask("90:00;_");
        pc.duration->setReadOnly(true);
    }

    c.dbeIzpPasutNr = make.Field<widgets::DbLineEdit>(n::IzpPasutNr, "PASUT_NR");
    c.dbeIzpPasutDat = make.Field<widgets::DbDateEdit>(n::IzpPasutDat, "PASUT_DAT");
    c.dbeIzpPasutPunkts = make.Field<widgets::DbLineEdit>(n::IzpPasutPunkts, "PASUT_PUNKTS");
    // This combo is built directly rather than through make.Field because its constructor takes an
    // extra argument. For that reason it is named and bound to TRANS_PROC by hand.
    c.cmbIzpTransProc = new SheetFieldCombo(p, true);
    c.cmbIzpTransProc->setObjectName("cmbIzpTransProc");
    c.cmbIzpTransProc->bind(&s, "TRANS_PROC");
    // Only these three percentages are offered; the label "% apmērā" follows the combo in the
    // layout.
    c.cmbIzpTransProc->setChoices({"0", "50", "100"});
    // Tick makes a check box with its caption and binds it to the given field, here NAV_IZPILD.
    c.dbcbNavIzpild =
        make.Tick("dbcbNavIzpild", "Pieteikums nav izpildīts līdz galam", "NAV_IZPILD");
    c.dbcbRekDarbs = make.Tick("dbcbRekDarbs", "Jāizraksta rēķins par darbu", "REK_DARBS");
    c.dbcbRekTransp = make.Tick("dbcbRekTransp", "Jāizraksta rēķins par transportu", "REK_TRANSP");

    c.btnIzpSistemas = make.Button("btnIzpSistemas", "Sistēmas");
    c.btnCitiParametri = make.Button("btnCitiParametri", "Citi parametri");
    c.btnKlientaParaksts = make.Button("btnKlientaParaksts", "Klienta paraksts");
    c.btnIzpildesLapa = make.Button("btnIzpildesLapa", "Izpildes lapa");
    c.lblParaksts = make.Make<QLabel>("lblParaksts");
    // The grid shows the same dataset the fields edit, so moving its current row changes what
    // every bound field displays.
    c.dbgIzpLapas = make.Make<widgets::DbGrid>("dbgIzpLapas");
    c.dbgIzpLapas->setDataset(&s);
    c.dbgIzpLapas->setColumns({"KLIENTS", "AGENTS", "DATUMS", "TIME_START", "TIME_END", "PASUT_NR",
                               "PASUT_DAT", "PASUT_PUNKTS", "LapasVeids"});
    const char* const titles[][2] = {{"KLIENTS", "Klients"},       {"AGENTS", "Darbinieks"},
                                     {"DATUMS", "Datums"},         {"TIME_START", "Sākts "},
                                     {"TIME_END", "Beigts"},       {"PASUT_NR", "Pasūt.Nr."},
                                     {"PASUT_DAT", "Pasūt.dat."},  {"PASUT_PUNKTS", "Pasūt.punkts"},
                                     {"LapasVeids", "Lapas veids"}};
    // Titles are set by field name, one per column listed just above.
    for (const auto& t : titles) c.dbgIzpLapas->setColumnTitle(t[0], t[1]);

    // Who, for whom and what kind of work.
    auto* head = new QGridLayout;
    int row = 0;
    // addRow puts the caption in `column` and the field in `column + 1`, spanning `span` columns
    // on the current row. Row is captured by reference, so each ++row moves later calls down. For
    // example, addRow("Nodaļa:", …, 2) puts the label in column 2 and the field in column 3.
    auto addRow = [&](const QString& caption, QWidget* field, int column = 0, int span = 1) {
        head->addWidget(make.Label(caption), row, column);
        head->addWidget(field, row, column + 1, 1, span);
    };
    addRow("Darbinieks:", c.dblcbIzpAgents);
    addRow("Nodaļa:", c.dblcbIzpNodala, 2);
    ++row;
    addRow("Klienta mekl.:", c.edIzpKlientaMekl);
    {
        // The client lookup and its "i" button share one grid cell through a margin-free
        // container, with the lookup taking the stretch.
        auto* client = new QHBoxLayout;
        client->setContentsMargins(0, 0, 0, 0);
        client->addWidget(c.dblcbIzpKlients, 1);
        client->addWidget(c.btnIzpKlientaInfo);
        auto* box = new QWidget(p);
        box->setLayout(client);
        addRow("Klients:", box, 2);
    }
    ++row;
    // A span of 3 runs the address from column 1 to column 3, across the whole head.
    addRow("Klienta adrese:", c.cmbIzpAdrese, 0, 3);
    ++row;
    addRow("Tālrunis:", c.dbeIzpTelefons);
    addRow("Persona:", c.cmbIzpPersona, 2);
    ++row;
    addRow("Darbības veids:", c.dblcbIzpVeids);
    addRow("Kilometri:", c.dbeIzpKm, 2);
    ++row;
    addRow("Lig. veids:", c.dbeIzpLigVeids);
    // The counter's label was made earlier and kept in c, so both are placed directly instead of
    // through addRow.
    head->addWidget(c.lblIzpSkaititajs, row, 2);
    head->addWidget(c.dbeIzpSkaititajs, row, 3);
    ++row;
    // The status label spans all four columns on a row of its own.
    head->addWidget(c.lblIzpStatuss, row, 0, 1, 4);
    // Only the field columns 1 and 3 grow, so the caption columns stay at their natural width.
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);

    auto* times = make.Make<QGroupBox>("gbIzpildesLaiks");
    times->setTitle(" Izpildīšanas datums un laiks ");
    auto* timesGrid = new QGridLayout(times);
    // make.In(times) makes the labels inside the group box rather than on the page.
    timesGrid->addWidget(make.In(times).Label("Datums:"), 0, 0);
    timesGrid->addWidget(c.dbeIzpDatums, 0, 1, 1, 2);
    const char* const periodCaptions[4] = {
        "Norm. laiks:", "Ceļa laiks:", "Virsst. laiks:", "Virsst. ceļa laiks:"};
    // The period rows start at 1 because row 0 holds the date, which spans columns 1–2. Each
    // duration goes into column 3.
    for (int i = 0; i < 4; ++i) {
        const PeriodControls& pc = c.periods[size_t(i)];
        timesGrid->addWidget(make.In(times).Label(periodCaptions[i]), i + 1, 0);
        timesGrid->addWidget(pc.start, i + 1, 1);
        timesGrid->addWidget(pc.end, i + 1, 2);
        timesGrid->addWidget(pc.duration, i + 1, 3);
    }

    auto* order = make.Make<QGroupBox>("gbPasutijums");
    order->setTitle(" Dati par pasūtījumu ");
    auto* orderGrid = new QGridLayout(order);
    orderGrid->addWidget(make.In(order).Label("Numurs:"), 0, 0);
    orderGrid->addWidget(c.dbeIzpPasutNr, 0, 1);
    orderGrid->addWidget(make.In(order).Label("Datums:"), 1, 0);
    orderGrid->addWidget(c.dbeIzpPasutDat, 1, 1);
    orderGrid->addWidget(make.In(order).Label("Punkts:"), 2, 0);
    orderGrid->addWidget(c.dbeIzpPasutPunkts, 2, 1);

    // The transport percentage reads as one sentence: caption, combo, "% apmērā", then stretch.
    auto* transport = new QHBoxLayout;
    transport->addWidget(make.Label("Rēķins par transportu:"));
    transport->addWidget(c.cmbIzpTransProc);
    transport->addWidget(make.Label("% apmērā"));
    transport->addStretch();
    auto* ticks = new QVBoxLayout;
    ticks->addLayout(transport);
    ticks->addWidget(c.dbcbNavIzpild);
    ticks->addWidget(c.dbcbRekDarbs);
    ticks->addWidget(c.dbcbRekTransp);
    auto* sideButtons = new QHBoxLayout;
    sideButtons->addWidget(c.btnIzpSistemas);
    sideButtons->addWidget(c.btnCitiParametri);
    sideButtons->addStretch();
    ticks->addLayout(sideButtons);
    auto* signing = new QHBoxLayout;
    signing->addWidget(c.btnKlientaParaksts);
    signing->addWidget(c.btnIzpildesLapa);
    signing->addStretch();
    ticks->addLayout(signing);
    ticks->addWidget(c.lblParaksts);
    ticks->addStretch();

    auto* groups = new QHBoxLayout;
    groups->addWidget(times);
    groups->addWidget(order);
    groups->addLayout(ticks);

    auto* notes = new QGridLayout;
    notes->addWidget(make.Label("Piezīmes:"), 0, 0);
    notes->addWidget(make.Label("Reālas problēmas apraksts:"), 0, 1);
    notes->addWidget(c.dbmIzpPiezimes, 1, 0);
    notes->addWidget(c.dbmIzpNeatbJaut, 1, 1);
    // The memos are capped at 90 pixels so the grid below keeps most of the height.
    c.dbmIzpPiezimes->setMaximumHeight(90);
    c.dbmIzpNeatbJaut->setMaximumHeight(90);

    // Constructing the layout with `p` installs it on the page. The grid gets stretch factor 1, so
    // it takes all the extra vertical space.
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(head);
    layout->addLayout(groups);
    layout->addLayout(notes);
    layout->addWidget(c.dbgIzpLapas, 1);
    return c;
}

}  // namespace dx::service
