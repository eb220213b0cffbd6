#pragma once

#include <QWidget>
#include <functional>

#include "data/Dataset.h"
#include "kit/Navigation.h"
#include "serials/logic/InvoiceSelection.h"

class QDateEdit;
class QPushButton;
class QTabWidget;

namespace dx::goods {
class TIzrSerialoIzveleForm;
}
namespace dx::widgets {
class DbGrid;
class DbLookupBox;
}  // namespace dx::widgets

namespace dx::serials {

class TAtlaseForm;

/// "Izrakstīšana": outgoing invoices of the warehouse program and the
/// serial items written out on them. On page "Preces" the items of one open
/// warranty line are chosen unit by unit ("Saistīt") and written in one
/// commit; Delete on an assigned item takes it back. "Drukāt" previews the
/// warranty card of the current invoice.
class TIzrakstisana : public QWidget {
    Q_OBJECT
public:
    /// `edit`: the session's right to change items. `catalogue` opens the
    /// goods catalogue in serial mode (empty: the serial choice offers no
    /// "No saraksta").
    TIzrakstisana(db::Database& db, bool edit, std::function<kit::GoodsChoice()> catalogue,
                  QWidget* parent = nullptr);
    ~TIzrakstisana() override;

    /// Reads the invoices of the selection again, keeping the current one.
    void LoadInvoices();
    /// "Atlasīt": the outgoing set of "Atlase", then the list.
    void btnAtlasitClick();
    /// "Saistīt": items for the one chosen open line.
    void btnSaistitClick();
    /// Delete on an assigned item: the item back, its line open again.
    void UnassignCurrent();
    /// "Drukāt": the warranty card of the current invoice.
    void btnDrukatClick();

    data::Dataset ibqPavout;      ///< the selection's outgoing invoices
    data::Dataset ibqIzrakstitas; ///< items assigned under the current invoice
    data::Dataset ibqAtvertas;    ///< lines still open for assignment
    data::Dataset ibqPavDatuma;   ///< invoices to choose on page "Preces"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DayChosen();
    void InvoiceChosen(const QVariant& key);
    void ReloadLines();
    void ReloadDayInvoices();

    db::Database& m_db;
    bool m_edit;
    std::function<kit::GoodsChoice()> m_catalogue;
    InvoiceSelection m_selection;
    QString m_order;
    bool m_dayChosen = false;
    TAtlaseForm* m_filter = nullptr;
    goods::TIzrSerialoIzveleForm* m_serialChoice = nullptr;
    QTabWidget* pcIzrakstisana;
    widgets::DbGrid *dbgPavadzimes, *dbgIzrakstitas, *dbgSaistitas, *dbgAtvertas;
    QDateEdit* dtpPavDatums;
    widgets::DbLookupBox* dblcbPavadzime;
    QPushButton *btnDrukat, *btnAtlasit, *btnSaistit, *btnAizvert;
};

}  // namespace dx::serials
