#pragma once

#include "data/ListQuery.h"
#include "kit/RegisterPage.h"
#include "service/RequestPrint.h"

namespace dx::service {

class RequestCommands;
class RequestPage;
class TServisaPietDati;
class TServisaPietFiltrs;

/// The request page's part in the window's toolbar: the standard commands
/// on the request list, its filter and its order ("piet_order").
class RequestList : public kit::RegisterPage {
public:
    RequestList(TServisaPietDati& data, RequestPage& page, RequestCommands& commands,
                TServisaPietFiltrs& filter);

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    /// The filter is built again and the list refreshed.
    void Activated() override;
    /// Takes the stored order; the active page also refreshes its list.
    void WindowShown(bool active) override;
    /// Writes the order, drops an unsaved edit and forgets a filter narrowed
    /// to one request.
    void WindowClosing() override;

    /// Reopens the list with the filter's WHERE text and the order (a filter
    /// the database refuses gives way as FilterDialog::OpenList says).
    void Refresh();
    /// A click on a column title: sorts by it when the list offers that.
    void SortBy(const QString& field);

private:
    TServisaPietDati& m_data;
    RequestPage& m_page;
    RequestCommands& m_commands;
    TServisaPietFiltrs& m_filter;
    data::ListQuery m_query;
    RequestPrint m_print;
};

}  // namespace dx::service
