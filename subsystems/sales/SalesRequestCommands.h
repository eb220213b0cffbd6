#pragma once

#include <QVariantMap>
#include <functional>
#include <memory>

#include "data/ListQuery.h"
#include "kit/RegisterPage.h"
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
class SalesRequestCommands : public kit::RegisterPage {
public:
    SalesRequestCommands(TRealizPietData& data, SalesRequestPage& page, SalesDefaults& defaults,
                     const kit::CommandRights& rights, const kit::Navigation* navigation,
                     QWidget* window);
    ~SalesRequestCommands() override;

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    void Activated() override;
    void WindowShown(bool active) override;
    void WindowClosing() override;

    /// The sheet list refreshed after a command that changes requests and
    /// sheets (set by the window).
    std::function<void()> refreshSheets;

    TRealizPietFiltrs& Filter();
    /// Reopens the list with the filter and order, back on the request that
    /// was current when the filter still lists it.
    void Refresh();
    void SortBy(const QString& field);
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
    bool Reject();
    bool UndoReject();
    bool QuickCopy();

    /// The client choice: addresses and persons of the record's client.
    void LoadContacts();
    void SearchClient(const QString& text);
    void ClientChosen();
    /// Leaving the client choice or the search text: the client's agent
    /// becomes the executor when the client changed.
    void ClientLeft();
    void PersonChosen(int index);

    GoodsLineCommands& Lines() { return *m_lines; }
    QString OrderText() const { return m_query.orderText(); }

private:
    db::Database& database();
    void focus(const QString& name);
    bool writeRequest(bool inserting);
    void mailExecutor(int isn);
    bool setRejected(const QString& flag);

    TRealizPietData& m_data;
    SalesRequestPage& m_page;
    SalesDefaults& m_defaults;
    kit::CommandRights m_rights;
    const kit::Navigation* m_navigation;
    QWidget* m_window;
    TRealizPietFiltrs* m_filter = nullptr;
    data::ListQuery m_query;
    std::unique_ptr<GoodsLineCommands> m_lines;
    service::ClientContacts m_contacts;
    int m_executorClient = -1;  // the client whose agent was last made executor
    int m_copyFrom = 0;         // quick copy: the request whose lines the new one takes
};

}  // namespace dx::sales
