#pragma once

#include <memory>

#include "kit/RegisterWindow.h"
#include "sales/logic/SalesFilters.h"

class QAction;
class QMenu;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::sales {

class SalesRequestCommands;
class SalesRequestPage;
class SalesSheetCommands;
class SalesSheetPage;
class TRealizPietData;

/// "Realizācijas pieteikumi": the sales requests (page "Pieteikums") and
/// their execution sheets (page "Izpildīts"), with the toolbar acting on
/// the active page's list. Created once and kept; each showing applies the
/// stored filters and orders. Commands whose window belongs to another
/// subsystem (printouts, offer texts, the warehouse order, the client
/// register, data management, attached documents) are disabled while their
/// navigation call is empty.
class TRealizPiet : public kit::RegisterWindow {
    Q_OBJECT
public:
    /// `navigation` may be null (no other windows).
    TRealizPiet(TRealizPietData& data, core::TData& app, const kit::Navigation* navigation,
                QWidget* parent = nullptr);
    ~TRealizPiet() override;

    /// Shows the window on one request (page "Pieteikums").
    void OpenOnRequest(int isn);
    /// Shows the window on one execution sheet (page "Izpildīts").
    void OpenOnSheet(int isn);
    /// Shows the request page listing what `filter` chooses (nothing stored).
    void OpenWithFilter(const SalesRequestFilter& filter);

    SalesRequestCommands& Requests() { return *m_requests; }
    SalesSheetCommands& Sheets() { return *m_sheets; }

protected:
    void FormShow() override;
    void FormClose() override;
    void UpdateOwnCommands() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildOwnCommands();
    void ConnectHandlers();
    bool RequestPageActive() const { return ActivePageIndex() == 0; }
    data::Dataset& CurrentList();
    void tbDokSaistibaClick();
    void tbSarakstsClick();
    void ClientCardClick();
    void OfferPrintout(bool withTotal);
    void WarehouseOrderClick();
    void ScannedClick();
    void OfferTextsClick();

    template <class Call>
    bool Can(Call kit::Navigation::*call) const {
        return m_navigation && bool(m_navigation->*call);
    }

    TRealizPietData& m_data;
    core::TData& m_app;
    const kit::Navigation* m_navigation;
    SalesDefaults m_defaults;
    SalesRequestPage* m_requestPage = nullptr;
    SalesSheetPage* m_sheetPage = nullptr;
    std::unique_ptr<SalesRequestCommands> m_requests;
    std::unique_ptr<SalesSheetCommands> m_sheets;

    QAction* tbSaraksts = nullptr;
    QAction* tbKlienti = nullptr;
    QAction* tbDokSaistiba = nullptr;
    QAction* tbClose = nullptr;
    QMenu* pmPiet = nullptr;
    QAction* miIzveidotPasutijumu = nullptr;
    QAction* miKlientaRekviziti = nullptr;
    QAction* miNoraidijumaAtcelsana = nullptr;
    QMenu* pmIzp = nullptr;
    QAction* miIzpKlientaRekviziti = nullptr;
    QAction* miDrukatPiedavajumu = nullptr;
    QAction* miDrukatPiedavajumuBezKopsummas = nullptr;
    QAction* miIzpNoraidijumaAtcelsana = nullptr;
};

}  // namespace dx::sales
