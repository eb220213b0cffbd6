/*
 * Builds a filter dialog of eleven criteria, each a tick box beside its control, for choosing what
 * the serial register lists. Execute fills the supplier, buyer, group and contract number lists
 * from the database, then shows the stored criteria. Each tick enables or disables its control
 * through Enable. On "&Atlasīt", Read gathers every tick and value into a GoodsCriteria,
 * SelectionOf turns it into the selection that Selection() returns, and StoreGoodsCriteria saves
 * it before the dialog accepts. The chosen goods item is held as a key in m_goods, set from the
 * stored criteria or from the goods picker; its name is only shown.
 */
#include "goods/TPrAtlForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "goods/TfmIzveleNoPrGrupamForm.h"
#include "goods/logic/Prices.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::goods {
namespace {

// Creates a T owned by parent and gives it the Latin-1 name as its object name.
template <class T>
T* Named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The caption is read as UTF-8 because the captions passed in carry Latvian letters.
QCheckBox* Tick(QWidget* parent, const char* name, const char* caption) {
    auto* box = Named<QCheckBox>(parent, name);
    box->setText(QString::fromUtf8(caption));
    return box;
}

QDateEdit* Date(QWidget* parent, const char* name) {
    auto* d = Named<QDateEdit>(parent, name);
    d->setDisplayFormat("dd.MM.yyyy");
    d->setCalendarPopup(true);
    return d;
}

// Refills box from sql, whose first column is the key kept as item data and whose second is the
// text shown. A blank first entry with key 0 stands for no choice, so Read gives 0 when nothing is
// chosen.
void Fill(QComboBox* box, db::Database& db, const QString& sql) {
    box->clear();
    box->addItem(QString(), 0);
    db::Statement s(db, sql);
    s.execute();
    while (s.next()) box->addItem(s.value(1).toString(), s.value(0).toInt());
}

// Selects the entry whose data is key; findData gives -1 for a key not in the list, and std::max
// turns that into 0, the blank entry.
void Choose(QComboBox* box, int key) { box->setCurrentIndex(std::max(box->findData(key), 0)); }

}  // namespace

TPrAtlForm::TPrAtlForm(db::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName("TPrAtlForm");
    setWindowTitle("Preču atlase");
    cbDatums = Tick(this, "cbDatums", "Ienāk. datums no:");
    deNo = Date(this, "deNo");
    deLidz = Date(this, "deLidz");
    cbPrece = Tick(this, "cbPrece", "Preces nosaukums:");
    edPrece = Named<QLineEdit>(this, "edPrece");
    // Read-only: the goods item changes only through btnPrece, which keeps m_goods and the shown
    // name in step.
    edPrece->setReadOnly(true);
    btnPrece = Named<QToolButton>(this, "btnPrece");
    btnPrece->setText("...");
    cbSN = Tick(this, "cbSN", "S/N");
    edSN = Named<QLineEdit>(this, "edSN");
    edSN->setMaxLength(30);
    cbPiegadatajs = Tick(this, "cbPiegadatajs", "Piegādātajs:");
    cmbPiegadatajs = Named<QComboBox>(this, "cmbPiegadatajs");
    cbPircejs = Tick(this, "cbPircejs", "Pircējs:");
    cmbPircejs = Named<QComboBox>(this, "cmbPircejs");
    cbGrupa = Tick(this, "cbGrupa", "Preču grupas");
    cmbGrupa = Named<QComboBox>(this, "cmbGrupa");
    cbGarSak = Tick(this, "cbGarSak", "Garantijas sākums:");
    deGarSak = Date(this, "deGarSak");
    cbGarTerm = Tick(this, "cbGarTerm", "Garantijas termiņš:");
    edGarTerm = Named<QLineEdit>(this, "edGarTerm");
    cbLigTips = Tick(this, "cbLigTips", "Līguma tips:");
    cmbLigTips = Named<QComboBox>(this, "cmbLigTips");
    // Show matches the stored contract type against these entries by text.
    cmbLigTips->addItems(ContractTypes());
    cbLigTerm = Tick(this, "cbLigTerm", "Līguma termiņš:");
    deLigTerm = Date(this, "deLigTerm");
    cbLigNr = Tick(this, "cbLigNr", "Līguma Nr.:");
    cmbLigNr = Named<QComboBox>(this, "cmbLigNr");
    // Editable, so a contract number not in the loaded list can be typed; Read takes the edited
    // text.
    cmbLigNr->setEditable(true);
    cmbLigNr->lineEdit()->setMaxLength(30);
    btnAtlasit = new QPushButton("&Atlasīt", this);
    btnAtlasit->setObjectName("btnAtlasit");
    btnAizvert = new QPushButton("A&izvērt", this);
    btnAizvert->setObjectName("btnAizvert");

    auto* grid = new QGridLayout;
    int row = 0;
    // Places one criterion per grid row: the tick in column 0, then the control; with no second
    // widget the control spans columns 1 and 2.
    auto add = [&](QCheckBox* tick, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(tick, row, 0);
        grid->addWidget(a, row, 1, 1, b ? 1 : 2);
        if (b) grid->addWidget(b, row, 2);
        ++row;
    };
    add(cbDatums, deNo, deLidz);
    add(cbPrece, edPrece, btnPrece);
    add(cbSN, edSN);
    add(cbPiegadatajs, cmbPiegadatajs);
    add(cbPircejs, cmbPircejs);
    add(cbGrupa, cmbGrupa);
    add(cbGarSak, deGarSak);
    add(cbGarTerm, edGarTerm);
    add(cbLigTips, cmbLigTips);
    add(cbLigTerm, deLigTerm);
    add(cbLigNr, cmbLigNr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAtlasit);
    buttons->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Each tick's toggle reruns Enable, which sets every control's enabled state from its tick.
    for (QCheckBox* tick : {cbDatums, cbPrece, cbSN, cbPiegadatajs, cbPircejs, cbGrupa, cbGarSak,
                            cbGarTerm, cbLigTips, cbLigTerm, cbLigNr})
        connect(tick, &QCheckBox::toggled, this, &TPrAtlForm::Enable);
    connect(btnPrece, &QToolButton::clicked, this, &TPrAtlForm::btnPreceClick);
    connect(btnAtlasit, &QPushButton::clicked, this, &TPrAtlForm::btnAtlasitClick);
    // Closes without reading or storing the criteria.
    connect(btnAizvert, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before Show, so that Choose in Show finds the stored keys in the filled lists. Contract
// numbers are the distinct non-null values from O_SN, with no blank entry.
void TPrAtlForm::Load() {
    Fill(cmbPiegadatajs, m_db,
         "SELECT ISN, GNOS FROM N_KLIENT ORDER BY " + db::LatvianOrder("GNOS"));
    Fill(cmbPircejs, m_db, "SELECT ISN, GNOS FROM N_KLIENT ORDER BY " + db::LatvianOrder("GNOS"));
    Fill(cmbGrupa, m_db, "SELECT ISN, GNOS FROM N_PRGRUP ORDER BY " + db::LatvianOrder("GNOS"));
    cmbLigNr->clear();
    db::Statement numbers(m_db,
                          "SELECT DISTINCT LIG_NUMURS FROM O_SN WHERE LIG_NUMURS IS NOT NULL "
                          "ORDER BY 1");
    numbers.execute();
    while (numbers.next()) cmbLigNr->addItem(numbers.value(0).toString());
}

void TPrAtlForm::Show(const GoodsCriteria& c) {
    cbDatums->setChecked(c.dateChecked);
    deNo->setDate(c.dateFrom);
    deLidz->setDate(c.dateTo);
    cbPrece->setChecked(c.goodsChecked);
    m_goods = c.goods;
    // Only the key is stored, so the name is read again; a key of 0 or less means no goods item
    // and an empty field.
    edPrece->setText(c.goods > 0 ? ReadGoodsName(m_db, c.goods) : QString());
    cbSN->setChecked(c.serialChecked);
    edSN->setText(c.serial);
    cbPiegadatajs->setChecked(c.supplierChecked);
    Choose(cmbPiegadatajs, c.supplier);
    cbPircejs->setChecked(c.buyerChecked);
    Choose(cmbPircejs, c.buyer);
    cbGrupa->setChecked(c.groupChecked);
    Choose(cmbGrupa, c.group);
    cbGarSak->setChecked(c.warrantyStartChecked);
    deGarSak->setDate(c.warrantyStart);
    cbGarTerm->setChecked(c.warrantyTermChecked);
    edGarTerm->setText(c.warrantyTerm);
    cbLigTips->setChecked(c.contractTypeChecked);
    // Matched by text; an unknown type falls back to the first entry.
    cmbLigTips->setCurrentIndex(std::max(cmbLigTips->findText(c.contractType), 0));
    cbLigTerm->setChecked(c.contractTermChecked);
    deLigTerm->setDate(c.contractTerm);
    cbLigNr->setChecked(c.contractNumberChecked);
    // Set as edit text, so a number missing from the list is still shown.
    cmbLigNr->setEditText(c.contractNumber);
    // setChecked emits no toggled signal when a tick already has that state, so the enabled states
    // are set here explicitly.
    Enable();
}

// Reads every value whether or not its tick is set, so unticked values are stored too and come
// back on the next run.
GoodsCriteria TPrAtlForm::Read() const {
    GoodsCriteria c;
    c.dateChecked = cbDatums->isChecked();
    c.dateFrom = deNo->date();
    c.dateTo = deLidz->date();
    c.goodsChecked = cbPrece->isChecked();
    // The criteria hold the goods key, not the shown name.
    c.goods = m_goods;
    c.serialChecked = cbSN->isChecked();
    c.serial = edSN->text();
    c.supplierChecked = cbPiegadatajs->isChecked();
    c.supplier = cmbPiegadatajs->currentData().toInt();
    c.buyerChecked = cbPircejs->isChecked();
    c.buyer = cmbPircejs->currentData().toInt();
    c.groupChecked = cbGrupa->isChecked();
    c.group = cmbGrupa->currentData().toInt();
    c.warrantyStartChecked = cbGarSak->isChecked();
    c.warrantyStart = deGarSak->date();
    c.warrantyTermChecked = cbGarTerm->isChecked();
    c.warrantyTerm = edGarTerm->text();
    c.contractTypeChecked = cbLigTips->isChecked();
    c.contractType = cmbLigTips->currentText();
    c.contractTermChecked = cbLigTerm->isChecked();
    c.contractTerm = deLigTerm->date();
    c.contractNumberChecked = cbLigNr->isChecked();
    c.contractNumber = cmbLigNr->currentText();
    return c;
}

void TPrAtlForm::Enable() {
    deNo->setEnabled(cbDatums->isChecked());
    deLidz->setEnabled(cbDatums->isChecked());
    edPrece->setEnabled(cbPrece->isChecked());
    btnPrece->setEnabled(cbPrece->isChecked());
    edSN->setEnabled(cbSN->isChecked());
    cmbPiegadatajs->setEnabled(cbPiegadatajs->isChecked());
    cmbPircejs->setEnabled(cbPircejs->isChecked());
    cmbGrupa->setEnabled(cbGrupa->isChecked());
    deGarSak->setEnabled(cbGarSak->isChecked());
    edGarTerm->setEnabled(cbGarTerm->isChecked());
    cmbLigTips->setEnabled(cbLigTips->isChecked());
    deLigTerm->setEnabled(cbLigTerm->isChecked());
    cmbLigNr->setEnabled(cbLigNr->isChecked());
}

bool TPrAtlForm::Execute() {
    // Loading and showing run inside TryDataAction; if a database action fails, the dialog is not
    // shown and Execute returns false.
    if (!widgets::TryDataAction(this, [&] {
            Load();
            Show(RestoreGoodsCriteria());
        }))
        return false;
    setResult(QDialog::Rejected);
    return widgets::Dialogs::exec(*this) == QDialog::Accepted;
}

void TPrAtlForm::btnPreceClick() {
    // The picker is created once, owned by this dialog, and reused on later clicks.
    if (!m_goodsPicker) m_goodsPicker = new TfmIzveleNoPrGrupamForm(m_db, this);
    const int goods = m_goodsPicker->Execute();
    // A key of 0 or less means nothing was chosen, and the current goods item stays.
    if (goods <= 0) return;
    widgets::TryDataAction(this, [&] {
        // The name is read before m_goods changes, so a failed read leaves both the field and the
        // key as they were.
        edPrece->setText(ReadGoodsName(m_db, goods));
        m_goods = goods;
    });
}

void TPrAtlForm::btnAtlasitClick() {
    const GoodsCriteria c = Read();
    // The selection comes from the same criteria that are stored, so the list and the next run
    // agree.
    m_selection = SelectionOf(c);
    StoreGoodsCriteria(c);
    accept();
}

}  // namespace dx::goods
