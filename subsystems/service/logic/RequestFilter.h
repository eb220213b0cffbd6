#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "data/ListQuery.h"
#include "service/logic/SqlFragment.h"
#include "settings/ChoiceTable.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// Items of the status choice `StatusRadioGroup` (" Pieteikuma statuss ").
enum RequestStatusChoice {
    StatusAll = 0,               ///< "Visi"
    StatusNoExecutor = 1,        ///< "Bez izpildītāja"
    StatusNotDone = 2,           ///< "Nav izpildīts"
    StatusWasDone = 3,           ///< "Bija pildīts"
    StatusDone = 4,              ///< "Ir izpildīts"
    StatusNotDoneOrWasDone = 5,  ///< "Nav izpildīts vai bija pildīts"
    StatusRejected = 6,          ///< "Noraidīts"
};

/// Items of the confirmation choice `ApstiprRadioGroup` (" Klienta apstiprinājums ").
enum ConfirmationChoice {
    ConfirmationAll = 0,         ///< "Visi"
    ConfirmationNone = 1,        ///< "Nav apstrādāts"
    ConfirmationSent = 2,        ///< "Aizsūtīts klientam"
    ConfirmationAccepted = 3,    ///< "Klients akceptēja"
    ConfirmationRejected = 4,    ///< "Klients noraidīja"
    ConfirmationInProgress = 5,  ///< "Izpildes procesā"
};

/// Which requests the filter dialog `TServisaPietFiltrs` lists.
enum class RequestFilterMode {
    Service = 0,  ///< service requests, table O_SERVIS_PIET
    Sales = 1,    ///< sales requests, table O_REALIZ_PIET
};

/// Every choice of the request filter dialog `TServisaPietFiltrs`.
struct RequestFilter {
    QDate dateFrom, dateTo;     ///< registration date range, always applied
    bool usePlanDates = false;  ///< "Izmantot šo atlasi"; never stored
    QDate planFrom, planTo;     ///< planned date range
    int client = -1;            ///< key, -1 for nothing chosen
    int requester = -1;
    int executor = -1;
    int kind = -1;
    QString number;         ///< "Lapas numurs:" as typed
    int status = -1;        ///< RequestStatusChoice; -1 when no item is selected
    int confirmation = -1;  ///< ConfirmationChoice; -1 when no item is selected
    RequestFilterMode mode = RequestFilterMode::Service;

    bool operator==(const RequestFilter&) const = default;
};

/// The WHERE fragment of the filter (to follow the list's base text after
/// " AND "), with its parameters: the registration dates "PF_DAT_NO" and
/// "PF_DAT_LIDZ", the plan dates "PF_PLAN_NO" and "PF_PLAN_LIDZ" when the
/// plan-date filter is on, and the padded number "PF_NUMURS" when one is
/// typed (a number longer than the column's 15 characters matches nothing).
/// Keys are written into the text as integers. Rejected requests are listed
/// only under StatusRejected.
SqlFragment BuildRequestFilter(const RequestFilter& filter);

/// Writes every choice except the plan-date tick and the mode to the
/// settings store, section "PietFiltrs".
void StoreRequestFilter(const RequestFilter& filter);

/// The choices of a first start, with nothing stored: the registration and
/// plan dates span `today`'s month, nothing is chosen, no radio item is
/// selected, no number, the plan-date tick off; the mode is `mode`.
RequestFilter DefaultRequestFilter(const QDate& today,
                                   RequestFilterMode mode = RequestFilterMode::Service);

/// Reads the stored choices. Missing or unreadable "from" dates become the
/// first day of `today`'s month, "to" dates its last day; a missing key
/// leaves nothing chosen and a missing radio index no item selected. The
/// plan-date tick starts off; the mode is `mode`.
RequestFilter RestoreRequestFilter(const QDate& today,
                                   RequestFilterMode mode = RequestFilterMode::Service);

/// The filter narrowed to one request ("set to one request"): the trimmed
/// number, both registration dates; client, requester, executor and kind
/// cleared, both radio choices on their first item, plan-date tick off.
/// The plan dates and the mode stay as they are.
RequestFilter RequestFilterForOne(RequestFilter filter, const QString& number, const QDate& from,
                                  const QDate& to);

/// The open requests (status "Nav izpildīts vai bija pildīts", not
/// rejected) registered from `from` to `to`, of `executor` (-1 any; 0 those
/// without an executor, under "Bez izpildītāja"), planned from 01.01.1900 to
/// `plannedTo` when given; no other choice, service mode.
RequestFilter OpenRequestsFilter(const QDate& from, const QDate& to, int executor,
                                 const std::optional<QDate>& plannedTo = std::nullopt);

/// Widens the registration and plan date ranges so that a request saved
/// with these dates stays listed (a null date widens nothing).
void WidenRequestFilter(RequestFilter& filter, const QDate& date, const QDate& planDate);

/// The orders the request grid offers, by the field of the title clicked.
const std::vector<data::ListOrder>& RequestOrders();
/// The orders the execution sheet grid offers.
const std::vector<data::ListOrder>& SheetOrders();

/// Where each choice of the request filter is kept (section "PietFiltrs").
const settings::ChoiceTable<RequestFilter>& RequestFilterChoices();

/// The ORDER BY text for a click on a title of the request grid, by the
/// column's field name; nothing for a column that does not sort.
std::optional<QString> RequestSortText(const QString& field);

/// The same for the execution sheet grid.
std::optional<QString> SheetSortText(const QString& field);

/// The client search of the search boxes "Klienta mekl.:": the buyers (the
/// clients the choice box lists) whose upper-cased name begins with the
/// typed text, taken literally (quotes, apostrophes, "%" and "_" included)
/// as the parameter "PATTERN", in name order as the box lists them. A text
/// that is blank after trimming gives the unfiltered list.
SqlFragment ClientSearchQuery(const QString& typed);

/// Runs ClientSearchQuery: the ISN of the first client found, 0 when none.
/// Throws db::DbError.
int SearchClient(db::Database& db, const QString& typed);

/// The text of a search box "Klienta mekl.:" typed into a record being
/// edited: the record's client (ISKLIENT) becomes the first one SearchClient
/// finds. A record not being edited is left as it is. Throws db::DbError.
void FindClientInto(data::Dataset& record, const QString& typed);

/// The agent of the client of a record being edited becomes its executor
/// (ISIZPILDITAJS), once for each newly chosen client: `agentTakenFor` keeps
/// the client whose agent was taken last, so leaving the client choice again
/// does not undo an executor the user picked meanwhile. Throws db::DbError.
void TakeClientsAgent(data::Dataset& record, int& agentTakenFor);

}  // namespace dx::service
