/*
 * Builds the serial-number form: a field panel bound to the O_SN dataset, above a read-only grid
 * of the same dataset. FormBuilder creates each widget bound to its O_SN column. The lookups draw
 * their choices from the goods, client, department and agent datasets of TSerialNrData.
 * ShowEditing enables the fields only while a record is being edited, and ShowContractButton
 * decides whether the contract button is enabled. SerialList calls both as its state changes.
 */
#include "serials/SerialPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/logic/GoodsCriteria.h"
#include "kit/FormBuilder.h"
#include "serials/TSerialNrData.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbTextCombo.h"

namespace dx::serials {

SerialPage::SerialPage(TSerialNrData& data, QWidget* parent) : QWidget(parent), m_data(data) {
    data::Dataset& d = m_data.O_SN;
    m_panel = new QWidget(this);
    m_panel->setObjectName("pnlDati");
    const kit::FormBuilder make(m_panel, &d);

    dblcbPrece = make.Lookup("dblcbPrece", "ISPRECE", m_data.ibqPreces, 20);
    // The goods lookup is given ISN as the stored key and NOSAUKUMS as the shown text.
    dblcbPrece->setList(&m_data.ibqPreces, "ISN", "NOSAUKUMS");
    btnNoSaraksta = make.Make<QToolButton>("btnNoSaraksta");
    btnNoSaraksta->setText("No saraksta");
    dblcbPiegadatajs = make.Lookup("dblcbPiegadatajs", "ISKLIENT", m_data.ibqKlienti, 20);
    // The supplier and the buyer lookups share ibqKlienti, so reopening it refreshes both.
    dblcbPircejs = make.Lookup("dblcbPircejs", "ISPIRCEJS", m_data.ibqKlienti, 20);
    dblcbNodala = make.Lookup("dblcbNodala", "ISNODALA", m_data.ibqNodalas, 16);
    dblcbAgents = make.Lookup("dblcbAgents", "ISAGENTS", m_data.ibqAgenti, 16);
    cmbAdrese = make.Field<widgets::DbTextCombo>("cmbAdrese", "ADRESE");
    dbeIenSN = make.Field<widgets::DbLineEdit>("dbeIenSN", "IEN_SN");
    dbeIenDat = make.Field<widgets::DbDateEdit>("dbeIenDat", "IEN_DAT");
    // The incoming date is read-only and is not in ShowEditing's list, so it is never edited here.
    dbeIenDat->setReadOnly(true);
    dbeGarSak = make.Field<widgets::DbDateEdit>("dbeGarSak", "GAR_SAK");
    dbeGarTerm = make.Field<widgets::DbLineEdit>("dbeGarTerm", "GAR_TERM");
    lbSkaititajs = make.Label("Skaitītāja rād:");
    lbSkaititajs->setObjectName("lbSkaititajs");
    dbeSkaititajs = make.Field<widgets::DbLineEdit>("dbeSkaititajs", "SKAITITAJS");

    auto* left = new QFormLayout;
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(dblcbPrece, 1);
    goodsRow->addWidget(btnNoSaraksta);
    left->addRow("Preces nosaukums:", goodsRow);
    left->addRow("Piegādātājs:", dblcbPiegadatajs);
    left->addRow("Pircējs:", dblcbPircejs);
    left->addRow("Nodaļa :", dblcbNodala);
    left->addRow("Servisa meistars :", dblcbAgents);
    left->addRow("Adrese :", cmbAdrese);
    auto* middle = new QFormLayout;
    middle->addRow("Ienākošais S/N:", dbeIenSN);
    middle->addRow("Ienākošais datums:", dbeIenDat);
    middle->addRow("Garantijas sākums:", dbeGarSak);
    middle->addRow("Garantijas termņš:", dbeGarTerm);
    middle->addRow(lbSkaititajs, dbeSkaititajs);

    // "Servisa līgums:"
    QGroupBox* gbLigums = make.Group("gbLigums", "Servisa līgums:");
    const kit::FormBuilder inGroup = make.In(gbLigums);
    dbcbLigums = inGroup.Tick("dbcbLigums", "Līgums ir", "LIGUMS");
    cmbLigTips = inGroup.Field<widgets::DbTextCombo>("cmbLigTips", "LIG_TIPS");
    cmbLigTips->setEntries(goods::ContractTypes());
    dbeLigTerm = inGroup.Field<widgets::DbDateEdit>("dbeLigTerm", "LIG_TERM");
    dbeLigSum = inGroup.Field<widgets::DbLineEdit>("dbeLigSum", "LIG_SUM");
    dbeLigPeriods = inGroup.Field<widgets::DbLineEdit>("dbeLigPeriods", "LIG_PERIODS");
    dbeLigNumurs = inGroup.Field<widgets::DbLineEdit>("dbeLigNumurs", "LIG_NUMURS");
    // This button is not in ShowEditing's field list; only ShowContractButton sets whether it is
    // enabled.
    btnKlientaLig = inGroup.Button("btnKlientaLig", "uzst. klienta lig.");
    {
        auto* f = new QFormLayout(gbLigums);
        f->addRow(dbcbLigums);
        f->addRow("Tips:", cmbLigTips);
        f->addRow("Darbības termiņš (līdz):", dbeLigTerm);
        f->addRow("Līguma summa (bez PVN):", dbeLigSum);
        auto* period = new QHBoxLayout;
        period->addWidget(dbeLigPeriods);
        period->addWidget(new QLabel("Mēneši.", gbLigums));
        f->addRow("Periods:", period);
        auto* number = new QHBoxLayout;
        number->addWidget(dbeLigNumurs, 1);
        number->addWidget(btnKlientaLig);
        f->addRow("Līguma Nr.:", number);
    }

    auto* panel = new QHBoxLayout(m_panel);
    // The three columns share the width 3:2:3.
    panel->addLayout(left, 3);
    panel->addLayout(middle, 2);
    panel->addWidget(gbLigums, 3);

    dbgSerNr = new widgets::DbGrid(this);
    dbgSerNr->setObjectName("dbgSerNr");
    // Grid cells never edit; changes go through the panel fields.
    dbgSerNr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSerNr->setTitledColumns({{"PRECE", "Preces nosaukums"},
                                {"IEN_SN", "S/N"},
                                {"IEN_DAT", "Ien.Dat."},
                                {"GAR_SAK", "Gar. Sakums"},
                                {"DarantLidzDat", "Gar.līdz"}});
    dbgSerNr->setDataset(&d);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_panel);
    v->addWidget(dbgSerNr, 1);
    // The page starts with every field disabled, until SerialList reports the editing state.
    ShowEditing(false, false);
}

void SerialPage::ShowEditing(bool editing, bool goodsPicker) {
    // Every field bound to the record follows editing. The goods picker button also needs
    // goodsPicker.
    const QList<QWidget*> fields = {dblcbPrece,  dblcbPiegadatajs, dblcbPircejs,  dblcbNodala,
                                    dblcbAgents, cmbAdrese,        dbeIenSN,      dbeGarSak,
                                    dbeGarTerm,  dbeSkaititajs,    dbcbLigums,    cmbLigTips,
                                    dbeLigTerm,  dbeLigSum,        dbeLigPeriods, dbeLigNumurs};
    for (QWidget* w : fields) w->setEnabled(editing);
    btnNoSaraksta->setEnabled(editing && goodsPicker);
    ShowContractButton();
}

void SerialPage::ShowContractButton() {
    // The button is enabled when contractCarryAvailable is set and the contract number holds more
    // than blanks, whether or not a record is being edited.
    btnKlientaLig->setEnabled(contractCarryAvailable && !dbeLigNumurs->text().trimmed().isEmpty());
}

}  // namespace dx::serials
