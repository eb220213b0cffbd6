#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace dx::widgets {
class DbCheckBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
class DbTextCombo;
}  // namespace dx::widgets

namespace dx::serials {

class TSerialNrData;

/// The register's page: the editing panel of the current item over the item
/// list. The panel's controls take input only while an item is edited.
class SerialPage : public QWidget {
    Q_OBJECT
public:
    explicit SerialPage(TSerialNrData& data, QWidget* parent = nullptr);

    /// Enables the panel for editing (the goods picker only when allowed).
    void ShowEditing(bool editing, bool goodsPicker);
    /// "uzst. klienta lig." is enabled when the contract number is not blank
    /// (and the client register can take it).
    void ShowContractButton();
    bool contractCarryAvailable = false;

    widgets::DbLookupBox* dblcbPrece;
    QToolButton* btnNoSaraksta;
    widgets::DbLookupBox* dblcbPiegadatajs;
    widgets::DbLookupBox* dblcbPircejs;
    widgets::DbLookupBox* dblcbNodala;
    widgets::DbLookupBox* dblcbAgents;
    widgets::DbTextCombo* cmbAdrese;
    widgets::DbLineEdit* dbeIenSN;
    widgets::DbDateEdit* dbeIenDat;
    widgets::DbDateEdit* dbeGarSak;
    widgets::DbLineEdit* dbeGarTerm;
    QLabel* lbSkaititajs;
    widgets::DbLineEdit* dbeSkaititajs;
    widgets::DbCheckBox* dbcbLigums;
    widgets::DbTextCombo* cmbLigTips;
    widgets::DbDateEdit* dbeLigTerm;
    widgets::DbLineEdit* dbeLigSum;
    widgets::DbLineEdit* dbeLigPeriods;
    widgets::DbLineEdit* dbeLigNumurs;
    QPushButton* btnKlientaLig;
    widgets::DbGrid* dbgSerNr;

private:
    TSerialNrData& m_data;
    QWidget* m_panel;
};

}  // namespace dx::serials
