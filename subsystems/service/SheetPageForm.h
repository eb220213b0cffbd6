#pragma once

#include <array>

class QCheckBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QToolButton;
class QTabWidget;
class QWidget;

namespace dx::widgets {
class DbCheckBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
class DbMemo;
class DbTimeEdit;
}  // namespace dx::widgets

namespace dx::service {

class SheetFieldCombo;
class TServisaPietDati;

/// The controls of one period: start, end (stored) and duration (computed).
struct PeriodControls {
    widgets::DbTimeEdit* start = nullptr;
    widgets::DbTimeEdit* end = nullptr;
    QLineEdit* duration = nullptr;
};

/// Every control of the sheet page, named as the checks and tests find them.
struct SheetPageControls {
    widgets::DbLookupBox* dblcbIzpAgents;
    QLineEdit* edIzpKlientaMekl;
    widgets::DbLookupBox* dblcbIzpKlients;
    QToolButton* btnIzpKlientaInfo;  ///< "i": the client card
    widgets::DbLookupBox* dblcbIzpNodala;
    widgets::DbLineEdit* dbeIzpKm;
    widgets::DbLineEdit* dbeIzpLigVeids;
    SheetFieldCombo* cmbIzpAdrese;
    widgets::DbLookupBox* dblcbIzpVeids;
    widgets::DbLineEdit* dbeIzpTelefons;
    SheetFieldCombo* cmbIzpPersona;
    QLabel* lblIzpStatuss;
    QLabel* lblIzpSkaititajs;
    widgets::DbLineEdit* dbeIzpSkaititajs;
    widgets::DbMemo* dbmIzpPiezimes;
    widgets::DbMemo* dbmIzpNeatbJaut;
    widgets::DbDateEdit* dbeIzpDatums;
    std::array<PeriodControls, 4> periods;
    widgets::DbLineEdit* dbeIzpPasutNr;
    widgets::DbDateEdit* dbeIzpPasutDat;
    widgets::DbLineEdit* dbeIzpPasutPunkts;
    SheetFieldCombo* cmbIzpTransProc;
    widgets::DbCheckBox* dbcbNavIzpild;
    widgets::DbCheckBox* dbcbRekDarbs;
    widgets::DbCheckBox* dbcbRekTransp;
    QPushButton* btnIzpSistemas;      ///< "Sistēmas": the sheet's changed systems
    QPushButton* btnCitiParametri;    ///< "Citi parametri": route-sheet number, check result
    QPushButton* btnKlientaParaksts;  ///< "Klienta paraksts": the signing pad
    QPushButton* btnIzpildesLapa;     ///< "Izpildes lapa": the sheet's printout
    QLabel* lblParaksts;              ///< whether and by whom the sheet is signed
    widgets::DbGrid* dbgIzpLapas;
};

/// Creates the page's controls on `page`, binds them to the data module's
/// sheet list and lookup lists, and lays them out: fields above, the grid
/// below.
SheetPageControls BuildSheetPageControls(QWidget& page, TServisaPietDati& data);

}  // namespace dx::service
