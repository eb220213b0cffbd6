#pragma once

#include <QVariantMap>
#include <functional>
#include <memory>

#include "kit/FilteredListPage.h"
#include "kit/RejectMark.h"
#include "sales/logic/SalesFilters.h"
#include "service/logic/ClientContacts.h"

class QWidget;

namespace dx::db {
class Database;
}
namespace dx::kit {
struct Navigation;
}

namespace dx::sales {

class GoodsLineCommands;
class SalesRequestPage;
class TRealizPietData;
class TRealizPietFiltrs;

/// The page "Pieteikums" in the window's toolbar: the request list with its
/// filter and order, and the request commands (new, edit, save with its
/// checks, number and executor mail, cancel, reject, quick copy), the client
/// choice with its addresses and persons, and the request's goods lines.
/// Messages go through widgets::Dialogs with the window as parent.
class SalesRequestCommands : public kit::FilteredListPage {
public:
    SalesRequestCommands(TRealizPietData& data, SalesRequestPage& page, SalesDefaults& defaults,
                         const kit::CommandRights& rights, const kit::Navigation* navigation,
                         QWidget* window);
    ~SalesRequestCommands() override;

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;

    /// The sheet list refreshed after a command that changes requests and
    /// sheets (set by the window).
    std::function<void()> refreshSheets;

    TRealizPietFiltrs& Filter();
    void Refresh() override;
    /// Shows one request: the filter narrowed to its number and dates.
    /// False when there is no such request.
    bool OpenOn(int isn);

    bool NewRequest();
    /// A new request for a sheet's client with the sheet's agent as its
    /// executor ("Izveidot pieteikumu"), left for the user to complete.
    bool NewRequestFor(int client, int agent);
    bool EditRequest();
    bool SaveRequest();
    void CancelRequest();
    kit::RejectMark& Rejection() { return m_reject; }
    bool QuickCopy();

    /// The client choice: addresses and persons of the record's client.
    void LoadContacts();
    void ClientChosen();
    /// Leaving the client choice or the search text: the client's agent
    /// becomes the executor when the client changed.
    void ClientLeft();
    void PersonChosen(int index);

    GoodsLineCommands& Lines() { return *m_lines; }

private:
    kit::FilterDialog& ListFilter() override;
    void CancelEditing() override { CancelRequest(); }
    db::Database& database();
    bool writeRequest(bool inserting);
    void mailExecutor(int isn);

    TRealizPietData& m_data;
    SalesRequestPage& m_page;
    SalesDefaults& m_defaults;
    kit::CommandRights m_rights;
    const kit::Navigation* m_navigation;
    QWidget* m_window;
    TRealizPietFiltrs* m_filter = nullptr;
    std::unique_ptr<GoodsLineCommands> m_lines;
    service::ClientContacts m_contacts;
    kit::RejectMark m_reject;
    int m_executorClient = -1;  // the client whose agent was last made executor
    int m_copyFrom = 0;         // quick copy: the request whose lines the new one takes
};

}  // namespace dx::sales
