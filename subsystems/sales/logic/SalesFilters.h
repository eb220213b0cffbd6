#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "data/ListQuery.h"
#include "data/SqlFragment.h"
#include "settings/ChoiceTable.h"

namespace dx::sales {

using data::SqlFragment;

/// Every choice of the request filter dialog `TRealizPietFiltrs`.
struct SalesRequestFilter {
    QDate dateFrom, dateTo;  ///< "Pieteikuma datums:"
    QDate planFrom, planTo;  ///< "Plānots izpildīt:"
    int client = -1;         ///< key; -1 for nothing chosen
    int requester = -1;
    int executor = -1;
    QString status;               ///< "Statuss:" as chosen or typed
    QString number;               ///< "Lapas numurs:" as typed
    bool withRejected = false;    ///< "Arī noraidītie pieteikumi:"
    bool operator==(const SalesRequestFilter&) const = default;
};

/// The WHERE fragment of the request list (to follow its base text after
/// " AND "). A request with an empty date or planned date passes that range.
/// Status "Nav izpildīts" finds the requests whose status is empty or a
/// blank; any other status is compared as typed. The number is left-padded
/// to 15 characters (a longer one matches nothing). Dates, status and number
/// travel as parameters ("SF_..."); keys are written as integers.
SqlFragment BuildSalesRequestFilter(const SalesRequestFilter& filter);

/// The requests registered from `from` to `to` (an empty date too, as the
/// list always shows it) with `status`, planned at any date, not rejected;
/// nothing else chosen.
SalesRequestFilter SalesStatusFilter(const QDate& from, const QDate& to, const QString& status);

/// Where each choice is kept (section "SalesFilter"): missing dates give way
/// to the defaults, keys are taken only above 0.
const settings::ChoiceTable<SalesRequestFilter>& SalesRequestFilterChoices();
/// The choices of a first start: both ranges over `today`'s month, nothing else.
SalesRequestFilter DefaultSalesRequestFilter(const QDate& today);
SalesRequestFilter RestoreSalesRequestFilter(const QDate& today);
/// Writes the choices (the number trimmed).
void StoreSalesRequestFilter(const SalesRequestFilter& filter);

/// The filter narrowed to one request (for other windows): its number
/// trimmed, both date ranges; a null planned "from" becomes 01.01.1900 and a
/// null planned "to" 01.01.3000; nothing chosen, no status, rejected not
/// listed. Nothing is stored.
SalesRequestFilter SalesRequestFilterForOne(const QString& number, const QDate& from,
                                            const QDate& to, const QDate& planFrom,
                                            const QDate& planTo);

/// Widens both ranges so that a request saved with these dates stays listed.
void WidenSalesRequestFilter(SalesRequestFilter& filter, const QDate& date, const QDate& planDate);

/// Every choice of the execution sheet filter dialog `TRealizIzpFiltrs`.
struct SalesSheetFilter {
    QDate dateFrom, dateTo;        ///< "Izpildes datums:"
    QDate contactFrom, contactTo;  ///< "Pēdējais kontakts:"
    int client = -1;
    int agent = -1;               ///< "Izpildītājs:"
    QString status;               ///< compared as chosen, "Nav izpildīts" too
    QString contactKind;          ///< "Kont. veids:"; never stored
    bool withRejected = false;
    bool operator==(const SalesSheetFilter&) const = default;
};

/// The WHERE fragment of the sheet list; empty dates pass their range.
SqlFragment BuildSalesSheetFilter(const SalesSheetFilter& filter);

/// Section "SalesListFilter"; the contact kind is not kept.
const settings::ChoiceTable<SalesSheetFilter>& SalesSheetFilterChoices();
SalesSheetFilter DefaultSalesSheetFilter(const QDate& today);
SalesSheetFilter RestoreSalesSheetFilter(const QDate& today);
void StoreSalesSheetFilter(const SalesSheetFilter& filter);

/// The sheet filter for one client and agent (data management): the dates
/// given, the last-contact range 01.01.1900 to 01.01.3000, no contact kind,
/// no status, rejected sheets not listed. Nothing is stored.
SalesSheetFilter SalesSheetFilterFor(int client, int agent, const QDate& from, const QDate& to);

/// The request list `O_REALIZ_PIET`: the request with its client's and
/// requester's names and its executor's name (`IZPILDITAJS`, empty when no
/// such agent), all in the one statement; ends in a WHERE clause.
QString SalesRequestListBase();
/// The execution sheet list `O_REALIZ_IZP` with client and agent names and
/// `PIEZIMESSTR`, the first 100 characters of the comments.
QString SalesSheetListBase();

/// The orders of the request list by the field of the title clicked
/// (`KLIENTS`, `IZPILDITAJS`, `DATUMS`, `NUMURS`, `PLAN_DAT`).
const std::vector<data::ListOrder>& SalesRequestOrders();
/// The orders of the sheet list (`KLIENTS`, `IZPILDITAJS`, `DATUMS`,
/// `NUMURS`, `PED_DATUMS`).
const std::vector<data::ListOrder>& SalesSheetOrders();

/// The list statements, their orders and their filters' date ranges.
data::ListQuery SalesRequestQuery();
data::ListQuery SalesSheetQuery();
/// The list statements with their filter; the order as restored from
/// `storedOrder` ("piet_order", "lapas_order" of section "Realiz").
data::ListQuery SalesRequestList(const SalesRequestFilter& filter, const QString& storedOrder);
data::ListQuery SalesSheetList(const SalesSheetFilter& filter, const QString& storedOrder);

/// The sales window's remembered values, section "Realiz" (-1 when missing).
struct SalesDefaults {
    int requester = -1;          ///< "last_piet_ispieteicejs"
    int sheetAgent = -1;         ///< "last_lapa_isizpilditajs"
    int requestDepartment = -1;  ///< "last_piet_isnodala"
    int sheetDepartment = -1;    ///< "last_lapa_isnodala"
    QString requestOrder;        ///< "piet_order"
    QString sheetOrder;          ///< "lapas_order"
    bool operator==(const SalesDefaults&) const = default;
};
SalesDefaults ReadSalesDefaults();
void WriteSalesDefaults(const SalesDefaults& defaults);

}  // namespace dx::sales
