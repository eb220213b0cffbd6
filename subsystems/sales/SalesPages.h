#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx::widgets {
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
class DbMemo;
class DbTextCombo;
class DbTimeEdit;
}  // namespace dx::widgets

namespace dx::sales {

class TRealizPietData;

/// The goods group of a page (" Produkti un pakalpojumi "): the grid of
/// lines and its buttons; lines marked bold (IZCELT "1") are drawn bold.
struct GoodsControls {
    widgets::DbGrid* grid = nullptr;
    QPushButton* add = nullptr;     ///< "Jauns"
    QPushButton* remove = nullptr;  ///< "Dzēst no saraksta"
    QPushButton* edit = nullptr;    ///< "Labot"
    QToolButton* down = nullptr;    ///< sheet page only
    QToolButton* up = nullptr;      ///< sheet page only
};

/// Page "Pieteikums": the current request's form above the request list.
/// It lays the controls out and binds them; the window's commands act on
/// them. Controls carry the names the save checks focus.
class SalesRequestPage : public QWidget {
    Q_OBJECT
public:
    explicit SalesRequestPage(TRealizPietData& data, QWidget* parent = nullptr);
    /// The status label: the request's status (or "Nav izpildīts") and
    /// " (Noraidīts)" in red or " (Aktuāls)" in blue; empty on an empty list.
    void ShowStatus();

    widgets::DbLookupBox* dblcbPieteicejs;
    widgets::DbLineEdit* dbeNumurs;
    widgets::DbDateEdit* dbeDatums;
    widgets::DbLineEdit* dbeLaiks;
    widgets::DbTextCombo* cmbAvots;
    QToolButton* btnSkanets;
    QLineEdit* edKlientaMekl;
    widgets::DbLookupBox* dblcbKlients;
    widgets::DbTextCombo* cmbAdrese;
    widgets::DbLineEdit* dbeTelefons;
    widgets::DbTextCombo* cmbPersona;
    widgets::DbLookupBox* dblcbNodala;
    widgets::DbLookupBox* dblcbIzpilditajs;
    widgets::DbDateEdit* dbePlanDat;
    widgets::DbTimeEdit* dbePlanLaiks;
    widgets::DbDateEdit* dbeTodoDate;
    widgets::DbTimeEdit* dbeTodoTime;
    widgets::DbTextCombo* cmbVeids;
    widgets::DbMemo* dbmPiezimes;
    GoodsControls goods;
    QPushButton* btnIzpilditPieteikumu;
    QLabel* lblStatuss;
    widgets::DbGrid* dbgPiet;

signals:
    /// The client choice or the search text lost the focus.
    void clientLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TRealizPietData& m_data;
};

/// Page "Izpildīts": the current execution sheet's form above the sheet
/// list.
class SalesSheetPage : public QWidget {
    Q_OBJECT
public:
    explicit SalesSheetPage(TRealizPietData& data, QWidget* parent = nullptr);
    /// "Noraidīts" in red or "Aktuāls" in blue; empty on an empty list.
    void ShowStatus();

    QLineEdit* edKlientaMekl;
    widgets::DbLookupBox* dblcbKlients;
    widgets::DbLookupBox* dblcbIzpilditajs;
    widgets::DbLookupBox* dblcbNodala;
    widgets::DbLineEdit* dbeKm;
    widgets::DbMemo* dbmIntereses;
    widgets::DbMemo* dbmKomentari;
    widgets::DbDateEdit* dbeDatums;
    widgets::DbTimeEdit* dbeLaiksNo;
    widgets::DbTimeEdit* dbeLaiksLidz;
    QLineEdit* edIlgums;  ///< "perioda ilgums", not stored
    widgets::DbTextCombo* cmbKontVeids;
    widgets::DbLineEdit* dbeTalrunis;
    widgets::DbLineEdit* dbePersona;
    widgets::DbTextCombo* cmbStatuss;
    widgets::DbTextCombo* cmbNextAction;
    widgets::DbDateEdit* dbeNextActDate;
    widgets::DbTimeEdit* dbeNextActTime;
    GoodsControls goods;
    QPushButton* btnIzveidotPieteikumu;
    QPushButton* btnPiedavajumaDati;
    QLabel* lblStatuss;
    widgets::DbGrid* dbgIzp;

private:
    TRealizPietData& m_data;
};

}  // namespace dx::sales
