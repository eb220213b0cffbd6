#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace dx::widgets {
class DbGrid;
class DbLineEdit;
class DbDateEdit;
class DbLookupBox;
class DbMemo;
class DbRadioGroup;
class DbTextCombo;
}  // namespace dx::widgets

namespace dx::documents {

class TDokRegData;

/// The register's page: the detail panel of the current document over the
/// document list. The receipt date and time are two masked fields that
/// show DAT_SANEM and are written into it by the save.
class DocumentPage : public QWidget {
    Q_OBJECT
public:
    explicit DocumentPage(TDokRegData& data, QWidget* parent = nullptr);

    /// The status line: "Noraidīts" in red for a rejected document,
    /// "Aktuāls" in blue otherwise, nothing on an empty list.
    void ShowStatus();
    /// The receipt date and time fields from DAT_SANEM of the current row.
    void ShowReceipt();
    /// The receipt fields are editable only while a document is edited.
    void ShowEditing(bool editing);

    widgets::DbLookupBox* dblcbSanemejs;
    widgets::DbLineEdit* dbeInterNr;
    QLineEdit* meSanDatums;
    QLineEdit* meSanLaiks;
    widgets::DbRadioGroup* dbrgInOut;
    widgets::DbLookupBox* dblcbKlients;
    widgets::DbTextCombo* cmbAdrese;
    widgets::DbLineEdit* dbeTelefons;
    widgets::DbTextCombo* cmbPersona;
    widgets::DbLineEdit* dbeEpasts;
    widgets::DbDateEdit* dbeDokDatums;
    widgets::DbLineEdit* dbeNumurs;
    widgets::DbTextCombo* cmbDokTips;
    widgets::DbLineEdit* dbeKasParakstija;
    widgets::DbDateEdit* dbeTermins;
    widgets::DbMemo* dbmSaturs;
    QToolButton* btnSkanets;
    widgets::DbTextCombo* cmbKaNosutits;
    widgets::DbLookupBox* dblcbNodala;
    widgets::DbLookupBox* dblcbIzpilditajs;
    QLabel* lbStatuss;
    widgets::DbGrid* dbgDokumenti;

signals:
    /// The type field lost the focus.
    void typeLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDokRegData& m_data;
};

}  // namespace dx::documents
