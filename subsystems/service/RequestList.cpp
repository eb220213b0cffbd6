/*
 * Fits the request page into the window's generic filtered-list toolbar: it builds the list query
 * once, binds the request grid, and turns each toolbar command into a call on RequestCommands, the
 * filter dialog or the printout. Refresh is the path the data takes: the filter dialog yields a
 * WHERE fragment, that fragment is set on the stored query, and RequestCommands reopens the
 * request list with it. The filter is put into its service mode on activation and again before its
 * dialog runs, so it is in that mode whichever mode it was left in.
 */
#include "service/RequestList.h"

#include "service/RequestCommands.h"
#include "service/RequestPage.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPietFiltrs.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/RequestFilter.h"
#include "settings/SettingsStore.h"
#include "widgets/DbGrid.h"

namespace dx::service {

using kit::Command;

namespace {

// The base request SQL and the request orders, plus a date range on O_SERVIS_PIET.DATUMS bounded
// by the PF_DAT_NO and PF_DAT_LIDZ names.
data::ListQuery RequestListQuery() {
    data::ListQuery query(kPietListSql, RequestOrders());
    query.addDateRange({"O_SERVIS_PIET", "DATUMS", "PF_DAT_NO", "PF_DAT_LIDZ"});
    return query;
}

}  // namespace

// The printout gets the same EditRequest and MayEdit the toolbar uses, through lambdas over
// `commands`, so `commands` must outlive this page.
RequestList::RequestList(TServisaPietDati& data, RequestPage& page, RequestCommands& commands,
                         TServisaPietFiltrs& filter)
    : FilteredListPage(RequestListQuery()),
      m_data(data),
      m_page(page),
      m_commands(commands),
      m_filter(filter),
      m_print(
          data, [&commands] { return commands.EditRequest(); },
          [&commands] { return commands.MayEdit(); }, &page) {
    SetListGrid(page.dbgPiet);
}

data::Dataset& RequestList::List() { return m_data.O_SERVIS_PIET; }

// Every command is offered here; the rights are checked inside RequestCommands.
bool RequestList::Offers(Command command) const { return true; }

// The command results are ignored. Copy runs CopyToClients, not QuickCopy. Filter reloads the list
// only when the dialog is accepted.
void RequestList::Run(Command command) {
    switch (command) {
        case Command::New:
            m_commands.NewRequest();
            break;
        case Command::Edit:
            m_commands.EditRequest();
            break;
        case Command::Save:
            m_commands.SaveRequest();
            break;
        case Command::Cancel:
            m_commands.CancelRequest();
            break;
        case Command::Copy:
            m_commands.CopyToClients();
            break;
        case Command::QuickCopy:
            m_commands.QuickCopy();
            break;
        case Command::Reject:
            m_commands.RequestRejection().Reject();
            break;
        case Command::Filter:
            m_filter.SetMode(RequestFilterMode::Service);
            if (m_filter.Execute()) Refresh();
            break;
        case Command::Refresh:
            Refresh();
            break;
        case Command::Print:
            m_print.Print();
            break;
    }
}

void RequestList::Activated() {
    m_filter.SetMode(RequestFilterMode::Service);
    FilteredListPage::Activated();
}

// setFilter replaces the previous WHERE fragment on the kept query before RefreshRequests reopens
// the list with it.
void RequestList::Refresh() {
    m_filter.OpenList(&m_page, [&](const data::SqlFragment& where) {
        m_query.setFilter(where);
        m_commands.RefreshRequests(m_query);
    });
}

kit::FilterDialog& RequestList::ListFilter() { return m_filter; }

QString RequestList::StoredOrder() const { return ReadSortTexts().requests; }

// Stored under "piet_order"; StoredOrder reads it back through ReadSortTexts().requests.
void RequestList::KeepOrder(const QString& order) {
    settings::WriteSettingString(order, "piet_order", {});
}

void RequestList::CancelEditing() { m_commands.CancelRequest(); }

}  // namespace dx::service
