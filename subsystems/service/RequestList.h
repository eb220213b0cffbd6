#pragma once

#include "kit/FilteredListPage.h"
#include "service/RequestPrint.h"

namespace dx::service {

class RequestCommands;
class RequestPage;
class TServisaPietDati;
class TServisaPietFiltrs;

/// The request page's part in the window's toolbar: the standard commands
/// on the request list, its filter and its order ("piet_order").
class RequestList : public kit::FilteredListPage {
public:
    RequestList(TServisaPietDati& data, RequestPage& page, RequestCommands& commands,
                TServisaPietFiltrs& filter);

    data::Dataset& List() override;
    bool Offers(kit::Command command) const override;
    void Run(kit::Command command) override;
    /// The filter, in its service mode, is built again and the list read.
    void Activated() override;
    void Refresh() override;

private:
    kit::FilterDialog& ListFilter() override;
    QString StoredOrder() const override;
    void KeepOrder(const QString& order) override;
    void CancelEditing() override;

    TServisaPietDati& m_data;
    RequestPage& m_page;
    RequestCommands& m_commands;
    TServisaPietFiltrs& m_filter;
    RequestPrint m_print;
};

}  // namespace dx::service
