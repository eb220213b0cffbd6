#pragma once

#include <QDialog>

#include "goods/logic/GoodsCriteria.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx::db {
class Database;
}

namespace dx::goods {

class TfmIzveleNoPrGrupamForm;

/// "Preču atlase": the choices of the serial register's list. Each
/// criterion has its tick, which enables its control; "&Atlasīt" takes the
/// ticked criteria, stores every value and tick (settings section
/// "DetalasFilter") and closes; "A&izvērt" closes without changes.
class TPrAtlForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrAtlForm(db::Database& db, QWidget* parent = nullptr);

    /// Shows the stored choices and runs modally; true when "&Atlasīt".
    bool Execute();
    /// What the register's query takes (after "&Atlasīt").
    const GoodsSelection& Selection() const { return m_selection; }

private slots:
    void btnAtlasitClick();
    void btnPreceClick();

private:
    void Load();
    void Show(const GoodsCriteria& c);
    GoodsCriteria Read() const;
    void Enable();

    db::Database& m_db;
    GoodsSelection m_selection;
    int m_goods = 0;
    TfmIzveleNoPrGrupamForm* m_goodsPicker = nullptr;

    QCheckBox *cbDatums, *cbPrece, *cbSN, *cbPiegadatajs, *cbPircejs, *cbGrupa, *cbGarSak,
        *cbGarTerm, *cbLigTips, *cbLigTerm, *cbLigNr;
    QDateEdit *deNo, *deLidz, *deGarSak, *deLigTerm;
    QLineEdit *edPrece, *edSN, *edGarTerm;
    QToolButton* btnPrece;
    QComboBox *cmbPiegadatajs, *cmbPircejs, *cmbGrupa, *cmbLigTips, *cmbLigNr;
    QPushButton *btnAtlasit, *btnAizvert;
};

}  // namespace dx::goods
