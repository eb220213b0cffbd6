#pragma once

#include <QWidget>

#include "data/Dataset.h"
#include "serials/logic/InvoiceSelection.h"

class QPushButton;
class QTabWidget;

namespace dx::widgets {
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbLookupBox;
}  // namespace dx::widgets

namespace dx::serials {

class TAtlaseForm;

/// "Preču sadalīšana no saņemšanas pavadzīmēm": receipt invoices with their
/// goods lines and serial items. "Sadalīt pa precēm" makes one item per unit
/// received; on page "Preces dati" the serial numbers and warranty data are
/// typed item by item ("&Saglabāt / Nakošā prece" saves and goes on to the
/// next). Every command commits its own work.
class TSanForm : public QWidget {
    Q_OBJECT
public:
    /// `edit` and `remove`: the session's rights to change and delete items.
    TSanForm(db::Database& db, bool edit, bool remove, QWidget* parent = nullptr);
    ~TSanForm() override;

    /// Reads the invoices of the stored receipt selection again.
    void LoadInvoices();
    /// "Atlasīt": the selection dialog, then the list.
    void btnAtlasitClick();
    /// "Sadalīt pa precēm".
    void btnSadalitClick();
    /// "&Saglabāt / Nakošā prece": saves the item and edits the next one.
    void btnSaglabatClick();
    /// "Dzēst": the current item.
    void btnDzestClick();

    data::Dataset ibqPavadz;  ///< receipt invoices
    data::Dataset ibqRindas;  ///< the current invoice's goods lines
    data::Dataset O_SN;       ///< the current invoice's serial items
    data::Dataset ibqPreces;  ///< goods to choose
    data::Dataset ibqKlienti; ///< suppliers to choose

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PageChanged(int index);
    bool LeaveEdit();
    bool SaveItem();
    void StartEdit();

    db::Database& m_db;
    bool m_edit, m_remove;
    TAtlaseForm* m_filter = nullptr;
    InvoiceSelection m_selection;
    widgets::DbGrid *dbgPavadzimes, *dbgRindas, *dbgSN;
    QTabWidget* pcPreces;
    widgets::DbLookupBox *dblcbPrece, *dblcbPiegadatajs;
    widgets::DbLineEdit *dbeSN, *dbeGarTerm;
    widgets::DbDateEdit* dbeGarSak;
    QPushButton *btnAtlasit, *btnSadalit, *btnDzest, *btnAizvert, *btnSaglabat;
    bool m_changingPage = false;
};

}  // namespace dx::serials
