/*
 * Lays out the pages of the client window: the list with four search fields, the client card, the
 * extra terms, the contract-type tick boxes, a plain detail grid and a units tree. Each page binds
 * its controls through kit::FormBuilder to fields of TClientData's N_KLIENT, with lookups into
 * N_BANKA and N_AGENTS, so the controls follow the current client of that shared dataset. The
 * pages make no connections of their own; the window wires them. ShowEditing switches a page
 * between browsing and editing, and UnitsPage fills its tree from the database when asked.
 */
#include "clients/ClientPages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "clients/TClientData.h"
#include "clients/logic/ClientRecord.h"
#include "clients/logic/ClientSearch.h"
#include "clients/logic/UnitTree.h"
#include "kit/FormBuilder.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"
#include "widgets/DbRadioGroup.h"

namespace dx::clients {

using widgets::DbCheckBox;
using widgets::DbDateEdit;
using widgets::DbLineEdit;

ClientListPage::ClientListPage(TClientData& data, QWidget* parent) : QWidget(parent) {
    setObjectName("KlientiSheet");
    const kit::FormBuilder make(this);
    dbgKlienti = make.Make<widgets::DbGrid>("dbgKlienti");
    // The grid shows the shared N_KLIENT, so every column named here must come from that dataset's
    // select statement.
    dbgKlienti->setDataset(&data.N_KLIENT);
    dbgKlienti->setColumns(
        {"GNOS", "ADRESE", "TELEFONS", "REGNR", "AGENTS_GNOS", "AGENTS2_GNOS", "LIG_GNOS"});
    dbgKlienti->setColumnTitle("GNOS", "Nosaukums");
    dbgKlienti->setColumnTitle("ADRESE", "Adrese");
    dbgKlienti->setColumnTitle("TELEFONS", "Telefons");
    dbgKlienti->setColumnTitle("REGNR", "Reg.Nr.");
    dbgKlienti->setColumnTitle("AGENTS_GNOS", "Primārais aģents");
    dbgKlienti->setColumnTitle("AGENTS2_GNOS", "Sekundārais aģents");
    dbgKlienti->setColumnTitle("LIG_GNOS", "Pelnaka līgums tips");
    // Names and addresses are long; a stored layout sets its own widths.
    dbgKlienti->horizontalHeader()->setDefaultSectionSize(170);
    // With a custom context-menu policy the grid emits customContextMenuRequested instead of
    // showing a default menu; pmKlienti is created empty here.
    dbgKlienti->setContextMenuPolicy(Qt::CustomContextMenu);
    pmKlienti = new QMenu(this);
    pmKlienti->setObjectName("pmKlienti");

    ebGnosSeek = make.Make<QLineEdit>("ebGnosSeek");
    ebAdrSeek = make.Make<QLineEdit>("ebAdrSeek");
    ebRNSeek = make.Make<QLineEdit>("ebRNSeek");
    ebTelefons = make.Make<QLineEdit>("ebTelefons");
    // Every search field gets the same kSeekFieldLength limit.
    for (QLineEdit* field : SeekFields()) field->setMaxLength(kSeekFieldLength);
    // Labels take grid row 0 and the search fields row 1, one column each for name, address,
    // registration number and telephone.
    auto* seek = new QGridLayout;
    seek->addWidget(make.Label("Nosaukums:"), 0, 0);
    seek->addWidget(ebGnosSeek, 1, 0);
    seek->addWidget(make.Label("Adrese:"), 0, 1);
    seek->addWidget(ebAdrSeek, 1, 1);
    seek->addWidget(make.Label("Reg.Nr.:"), 0, 2);
    seek->addWidget(ebRNSeek, 1, 2);
    seek->addWidget(make.Label("Telefons:"), 0, 3);
    seek->addWidget(ebTelefons, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(seek);
    layout->addWidget(dbgKlienti, 1);
}

ClientCardPage::ClientCardPage(TClientData& data, QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheet1");
    data::Dataset& k = data.N_KLIENT;
    gbKlientaDati = kit::FormBuilder(this).Group("gbKlientaDati", "");
    const kit::FormBuilder make(gbKlientaDati, &k);
    auto line = [&](const char* name, const char* field) {
        return make.Field<DbLineEdit>(name, field);
    };
    dbeGnos = line(controls::Name, "GNOS");
    dbeRegNr = line(controls::RegNr, "REGNR");
    // The e-mail field is kept apart because ShowEditing treats it differently from the other
    // fields.
    dbeEMail = make.Field<DbLineEdit>("dbeEMail", "E_MAIL");

    auto* form = new QGridLayout(gbKlientaDati);
    // Each form column takes two grid columns, label then control: form column 1 puts its label in
    // grid column 2 and its control in grid column 3.
    auto add = [&](int row, int column, const char* label, QWidget* control) {
        form->addWidget(make.Label(QString::fromUtf8(label)), row, column * 2);
        form->addWidget(control, row, column * 2 + 1);
    };
    add(0, 0, "Nosaukums:", dbeGnos);
    add(0, 1, "Kods:", line("dbeIdKods", "IDKODS"));
    add(1, 0, "Adrese:", line("dbeAdrese", "ADRESE"));
    add(1, 1, "RegNr.:", dbeRegNr);
    add(2, 0, "PVN kods:", line("dbePvnKods", "PVNKODS"));
    add(2, 1, "Pasta indekss:", line("dbePastIndekss", "PASTINDEKS"));
    add(3, 0, "Maksātājs:", line("dbeMaksatajs", "MAKSATAJS"));
    add(3, 1, "PIN kods", line("dbePinKods", "PINKODS"));
    add(4, 0, "Banka:", make.Lookup("dblcbBanka", "ISBANKA", data.N_BANKA, 16));
    add(4, 1, "Konts:", line("dbeKonts", "KONTS"));
    add(5, 0, "Kor.konts", line("dbeKorKonts", "KORKONTS"));
    add(5, 1, "Valsts:", line("dbeValsts", "VALSTS"));
    add(6, 0, "Kategorija:", line("dbeKategorija", "KATEGORIJA"));
    add(6, 1, "Telefons:", line("dbeTelefons", "TELEFONS"));
    add(7, 0, "Faksa Nr.:", line("dbeFakss", "FAKSS"));
    add(7, 1, "Mob.t.:", line("dbeMobTelefons", "MOBTELEFONS"));
    add(8, 0, "e-mail:", dbeEMail);
    add(9, 0, "Primārais aģents:", make.Lookup("dblcbAgents", "ISAGENTS", data.N_AGENTS, 16));
    add(9, 1, "Sekundārais aģents:",
        make.Lookup("dblcbAgents2", "ISAGENTS2", data.N_AGENTS, 16));
    // Both ticks store "T" or "F". They go into grid column 1, the control column of the first
    // form column: row 10 for PIEGADAT and row 11 for PIRCEJS.
    for (auto [name, caption, field] : {std::tuple{"dbcbPiegadat", "Piegādātājs", "PIEGADAT"},
                                        std::tuple{"dbcbPircejs", "Pircējs", "PIRCEJS"}}) {
        DbCheckBox* box = make.Tick(name, QString::fromUtf8(caption), field);
        box->setValues("T", "F");
        form->addWidget(box, field == QString("PIEGADAT") ? 10 : 11, 1);
    }

    // The contract row and the buttons sit outside the group box, so the loop in ShowEditing does
    // not reach them; that is why dbeLigums and btLigumsPievienot are switched separately.
    const kit::FormBuilder page(this, &k);
    btLigums = page.Button("btLigums", "Līgums:");
    dbeLigums = page.Field<DbLineEdit>("dbeLigums", "LIGUMS");
    btLigumsPievienot = page.Make<QToolButton>("btLigumsPievienot");
    btLigumsPievienot->setText("...");
    btLigumsPievienot->setToolTip("Pievienot dokumentu");
    btPiesaistDokumenti = page.Button("btPiesaistDokumenti", "Piesaistītie dokumenti");
    btPiesaistAgenti = page.Button("btPiesaistAgenti", "Piesaistītie aģenti");
    auto* contract = new QHBoxLayout;
    contract->addWidget(btLigums);
    contract->addWidget(dbeLigums, 1);
    contract->addWidget(btLigumsPievienot);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btPiesaistDokumenti);
    buttons->addWidget(btPiesaistAgenti);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbKlientaDati);
    layout->addLayout(contract);
    layout->addLayout(buttons);
    layout->addStretch();
}

void ClientCardPage::ShowEditing(bool editing) {
    // Only the direct children of the group are switched, and every one of them except the e-mail
    // field.
    for (QWidget* w : gbKlientaDati->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != dbeEMail) w->setEnabled(editing);
    // The e-mail field stays enabled and is only made read-only while browsing, so its text can
    // still be selected and copied.
    dbeEMail->setEnabled(true);
    dbeEMail->setReadOnly(!editing);
    dbeLigums->setEnabled(editing);
    btLigumsPievienot->setEnabled(editing);
}

ClientMorePage::ClientMorePage(TClientData& data, QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheet2");
    // Every field sits inside m_fields, so ShowEditing can switch the whole page with one
    // setEnabled call.
    m_fields = new QWidget(this);
    const kit::FormBuilder make(m_fields, &data.N_KLIENT);
    auto line = [&](const char* name, const char* field) {
        return make.Field<DbLineEdit>(name, field);
    };
    auto date = [&](const char* name, const char* field) {
        return make.Field<DbDateEdit>(name, field);
    };
    auto* form = new QFormLayout;
    form->addRow("Līguma Nr.:", line("dbeLigNr", "LIGNR"));
    form->addRow("Līga sāk.dat.:", date("dbeLigNo", "LIGNO"));
    form->addRow("Līguma beigu dat.:", date("dbeLigLidz", "LIGLIDZ"));
    form->addRow("Līguma daudzums:", line("dbeLigDaudz", "LIGDAUDZ"));
    form->addRow("Neapm. P/Z skaits:", line("dbeNeapmPavSk", "NEAPMPAVSK"));
    form->addRow("Atlaide (%):", line("dbeAtlaide", "ATLAIDE"));
    form->addRow("Soda %:", line("dbeSodProc", "SODPROC"));
    form->addRow("Max parāda summa:", line("dbeMaxParads", "MAXPARADS"));
    form->addRow("Konsign.dienas:", line("dbeKonsign", "KONSIGN"));
    form->addRow("Transporta izm.:", line("dbeTranspIzm", "TRANSPIZM"));
    form->addRow("Taras izm.:", line("dbeFasesIzm", "FASESIZM"));
    form->addRow("Pieļaujamais kavējuma ilgums (dienas):",
                 line("dbeMaxKavetDienas", "MAXKAVETDIENAS"));

    auto* groups = make.Field<widgets::DbRadioGroup>("dbrgAtlGrupa", "ATLGRUPA");
    groups->setTitle("Atlaižu grupa");
    QStringList captions;
    QVariantList values;
    // Eight choices with captions "1." to "8." store the values 1 to 8 in ATLGRUPA.
    for (int i = 1; i <= 8; ++i) {
        captions << QString("%1.").arg(i);
        values << i;
    }
    groups->setItems(captions, values);

    auto* action = make.Group("gbAkcijasAtlaide", "Akcijas atlaide");
    {
        // The builder from In(action) places the discount fields inside the group box while
        // keeping them bound to N_KLIENT.
        const kit::FormBuilder in = make.In(action);
        auto* f = new QFormLayout(action);
        f->addRow("Atlaide:", in.Field<DbLineEdit>("dbeAtlaidePap", "ATLAIDE_PAP"));
        f->addRow("No", in.Field<DbDateEdit>("dbeAtlaideNo", "ATLAIDE_NO"));
        f->addRow("līdz", in.Field<DbDateEdit>("dbeAtlaideLidz", "ATLAIDE_LIDZ"));
    }
    auto* full = make.Tick("dbcbPilnPasut", "Vienmēr pilnu pasūtījumu", "PILNPASUT");
    auto* noInvoice =
        make.Tick("dbcbNelautIzrakstit", "Neļaut izrakstīt pavadzīmi", "NELAUT_IZRAKSTIT");
    for (DbCheckBox* box : {full, noInvoice}) {
        // Besides storing "T"/"F", each box ignores the mouse and never takes focus, so it cannot
        // be changed even when the page is enabled for editing.
        box->setValues("T", "F");
        // Set by the warehouse program; shown here only.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
    }
    auto* comment = make.Field<widgets::DbMemo>("dbmKlKomentFree", "KLKOMENTFREE");

    auto* right = new QVBoxLayout;
    right->addWidget(groups);
    right->addWidget(action);
    right->addWidget(full);
    right->addWidget(noInvoice);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(right);
    auto* fields = new QVBoxLayout(m_fields);
    fields->addLayout(top);
    fields->addWidget(make.Label("Klienta brīvais komentārs"));
    fields->addWidget(comment, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
}

// Disabling the container also disables the comment memo and the radio group.
void ClientMorePage::ShowEditing(bool editing) { m_fields->setEnabled(editing); }

ContractTypesPage::ContractTypesPage(TClientData& data, QWidget* parent) : QWidget(parent) {
    setObjectName("tbPelnaksLigumiTipi");
    const kit::FormBuilder make(this, &data.N_KLIENT);
    auto* layout = new QVBoxLayout(this);
    const struct {
        const char* name;
        const char* caption;
        const char* field;
    } types[] = {
        {"dbcbLigApkDat", "Apkalpe(datoru)", "lig_apk_dat"},
        {"dbcbLigApkKases", "Apkalpe(kases)", "lig_apk_kases"},
        {"dbcbLigApkProg", "Apkalpe(programmas)", "lig_apk_prog"},
        {"dbcbLigUztDat", "Uzturēšana(datoru)", "lig_uzt_dat"},
        {"dbcbLigUztKases", "Uzturēšana(kases)", "lig_uzt_kases"},
        {"dbcbLigUztProg", "Uzturēšana(programmas)", "lig_uzt_prog"},
        {"dbcbLigSpec", "Speciālie līgumi", "lig_spec"},
    };
    // The table keeps field names in lower case; they are upper-cased for binding, so
    // "lig_apk_dat" binds to LIG_APK_DAT.
    for (const auto& t : types)
        layout->addWidget(make.Tick(t.name, QString::fromUtf8(t.caption), QString(t.field).toUpper()));
    layout->addStretch();
}

void ContractTypesPage::ShowEditing(bool editing) {
    // findChildren searches recursively and finds every DbCheckBox on the page.
    for (DbCheckBox* box : findChildren<DbCheckBox*>()) box->setEnabled(editing);
}

// No dataset is set here; the caller sets one on the public grid.
DetailPage::DetailPage(const QString& gridName, QWidget* parent) : QWidget(parent) {
    grid = kit::FormBuilder(this).Make<widgets::DbGrid>(gridName);
    grid->horizontalHeader()->setDefaultSectionSize(150);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
}

UnitsPage::UnitsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("StrvSheet");
    const kit::FormBuilder make(this);
    tvStrv = make.Make<QTreeWidget>("tvStrv");
    tvStrv->setHeaderHidden(true);
    tvStrv->setColumnCount(1);
    bbLabotStrvAtbPer = make.Button("bbLabotStrvAtbPer", "Labot");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bbLabotStrvAtbPer);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tvStrv, 1);
    layout->addLayout(buttons);
}

namespace {

// Builds the tree depth-first. A null parent puts the item at the top level of the tree, and each
// item keeps the unit's isn under Qt::UserRole for ChosenUnit to read.
void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<UnitNode>& nodes) {
    for (const UnitNode& n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.name);
        item->setData(0, Qt::UserRole, n.isn);
        AddNodes(item, tree, n.children);
    }
}

}  // namespace

void UnitsPage::ShowUnits(TClientData& data, int client) {
    // The tree is cleared first, so a client of 0 or below, or a read that throws, leaves it
    // empty.
    Clear();
    if (client <= 0) return;
    AddNodes(nullptr, tvStrv, BuildUnitTree(ReadUnits(data.database(), client)));
    tvStrv->expandAll();
}

void UnitsPage::Clear() { tvStrv->clear(); }

int UnitsPage::ChosenUnit() const {
    const QTreeWidgetItem* item = tvStrv->currentItem();
    // With no current item the result is 0.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

}  // namespace dx::clients
