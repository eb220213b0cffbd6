#pragma once

#include <functional>
#include <memory>

#include "kit/FilteredListPage.h"
#include "kit/RejectMark.h"
#include "sales/logic/SalesFilters.h"

class QWidget;

namespace dx::db {
class Database;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::sales {

class GoodsLineCommands;
class SalesSheetPage;
class SheetTimes;
class TRealizIzpFiltrs;
class TRealizPietData;

/// The page "Izpildīts" in the window's toolbar: the execution sheet list
/// with its filter and order, and the sheet commands: new, a sheet made from
/// the current request ("Izpildīt pieteikumu", its lines copied on request),
/// edit, save with its checks (the status passed to the request, the
/// follow-up request), cancel, reject, and the sheet's goods lines.
class SalesSheetCommands : public kit::FilteredListPage {
public:
    SalesSheetCommands(TRealizPietData& data, SalesSheetPage& page, SalesDefaults& defaults,
                       const kit::CommandRights& rights, const kit::Navigation* navigation,
                       QWidget* window);
    ~SalesSheetCommands() override;

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;

    /// Makes this page (0) or the request page (1) active (set by the window).
    std::function<void(int page)> showPage;
    /// The request list refreshed after a save passed a status to it.
    std::function<void()> refreshRequests;
    /// "Izveidot pieteikumu": a new request on the request page from the
    /// sheet's client and agent (set by the window).
    std::function<bool(int client, int agent)> newRequestFor;

    TRealizIzpFiltrs& Filter();
    void Refresh() override;
    /// Shows one sheet: when the list does not hold it, the filter is
    /// narrowed to its client, agent and day. False when there is no such
    /// sheet.
    bool OpenOn(int isn);

    bool NewSheet();
    /// "Izpildīt pieteikumu" on the current request.
    bool SheetFromRequest();
    /// "Izveidot pieteikumu" from the current sheet.
    bool FollowUpRequest();
    bool EditSheet();
    bool SaveSheet();
    void CancelSheet();
    kit::RejectMark& Rejection() { return m_reject; }

    GoodsLineCommands& Lines() { return *m_lines; }
    /// The sheet's goods grid shows the request's lines waiting to be copied.
    bool CopyingLines() const { return m_copyLines; }

private:
    kit::FilterDialog& ListFilter() override;
    void CancelEditing() override { CancelSheet(); }
    db::Database& database();
    void showOwnLines();
    bool newRow(const std::function<void(data::Dataset&)>& fill);

    TRealizPietData& m_data;
    SalesSheetPage& m_page;
    SalesDefaults& m_defaults;
    kit::CommandRights m_rights;
    const kit::Navigation* m_navigation;
    QWidget* m_window;
    TRealizIzpFiltrs* m_filter = nullptr;
    std::unique_ptr<GoodsLineCommands> m_lines;
    kit::RejectMark m_reject;
    std::unique_ptr<SheetTimes> m_times;
    bool m_copyLines = false;
};

}  // namespace dx::sales
