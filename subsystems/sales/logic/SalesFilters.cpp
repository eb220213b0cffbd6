/*
 * Turns the request and execution sheet filter choices into SQL and keeps them in the settings,
 * and builds the two list statements with their orders. A filter struct becomes an SqlFragment
 * that starts with "1 = 1" and gains one " AND ..." condition per choice. Dates, status and number
 * travel as named parameters, while keys are written into the text. SalesRequestList and
 * SalesSheetList put the pieces together: the base statement and orders from the Query functions,
 * then the fragment, then the order restored from its stored text. Filter choices persist through
 * one static ChoiceTable per list, and the window's other values through section "Realiz".
 */
#include "sales/logic/SalesFilters.h"

#include "sales/logic/Texts.h"
#include "settings/SettingsStore.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace dx::sales {
namespace {

const QString kRequests = QStringLiteral("O_REALIZ_PIET");
const QString kSheets = QStringLiteral("O_REALIZ_IZP");
const QString kDefaults = QStringLiteral("Realiz");

// %1 takes the table name. The IS NULL arm keeps requests with no NOR_STATUS, because <> against
// NULL is not true and would drop them.
const char* kNotRejected = " AND (%1.NOR_STATUS <> 'T' OR %1.NOR_STATUS IS NULL)";

// A date range that an empty date always passes.
void dateRange(SqlFragment& out, const QString& column, const QString& from, const QString& to,
               const QDate& fromDate, const QDate& toDate) {
    // The between test includes both ends. Each range has its own parameter names, so two ranges
    // in one fragment do not overwrite each other's values.
    out.text +=
        " AND (" + column + " IS NULL OR (" + column + " between :" + from + " AND :" + to + "))";
    out.params[from] = fromDate;
    out.params[to] = toDate;
}

void key(SqlFragment& out, const QString& column, int value) {
    // A negative value means nothing is chosen and adds no condition; 0 and above are written as a
    // plain integer, e.g. " AND O_REALIZ_PIET.ISKLIENT = 42".
    if (value >= 0) out.text += " AND " + column + " = " + QString::number(value);
}

}  // namespace

SqlFragment BuildSalesRequestFilter(const SalesRequestFilter& f) {
    const QString& t = kRequests;
    SqlFragment out;
    // The leading "1 = 1" lets every later condition start with " AND", whether or not any came
    // before it.
    out.text = QStringLiteral("1 = 1");
    dateRange(out, t + ".DATUMS", "SF_DAT_NO", "SF_DAT_LIDZ", f.dateFrom, f.dateTo);
    dateRange(out, t + ".PLAN_DAT", "SF_PLAN_NO", "SF_PLAN_LIDZ", f.planFrom, f.planTo);
    key(out, t + ".ISKLIENT", f.client);
    key(out, t + ".ISPIETEICEJS", f.requester);
    key(out, t + ".ISIZPILDITAJS", f.executor);
    if (f.status == kNotDone) {
        // An empty text equals a blank: the engine pads the shorter side.
        out.text += " AND (" + t + ".STATUSS = ' ' OR " + t + ".STATUSS IS NULL)";
    } else if (!f.status.isEmpty()) {
        out.text += " AND " + t + ".STATUSS = :SF_STATUSS";
        out.params["SF_STATUSS"] = f.status;
    }
    // A number of only blanks adds no condition. One of 16 characters gets " AND 1 = 0" and binds
    // no parameter.
    if (!f.number.trimmed().isEmpty()) {
        const QString padded = util::PadLeft15(f.number.trimmed());
        // NUMURS holds 15 characters: a longer number matches no request.
        if (padded.size() > 15) {
            out.text += " AND 1 = 0";
        } else {
            out.text += " AND " + t + ".NUMURS = :SF_NUMURS";
            out.params["SF_NUMURS"] = padded;
        }
    }
    // Rejected rows are dropped unless the user asked for them; the same text is used for the
    // sheet list.
    if (!f.withRejected) out.text += QString::fromLatin1(kNotRejected).arg(t);
    return out;
}

SalesRequestFilter SalesStatusFilter(const QDate& from, const QDate& to, const QString& status) {
    SalesRequestFilter f;
    f.dateFrom = from;
    f.dateTo = to;
    // The fixed wide plan range makes the planned date no limit. The keys stay -1 and withRejected
    // stays false, so those choices add nothing.
    f.planFrom = QDate(1900, 1, 1);
    f.planTo = QDate(3000, 1, 1);
    f.status = status;
    return f;
}

const settings::ChoiceTable<SalesRequestFilter>& SalesRequestFilterChoices() {
    using F = SalesRequestFilter;
    namespace rules = settings::rules;
    // Built once, on first call. The number getter trims before storing, and the parser takes any
    // stored text as it is.
    static const auto table = settings::ChoiceTable<F>("SalesFilter")
                                  .Date("dat_no", &F::dateFrom)
                                  .Date("dat_lidz", &F::dateTo)
                                  .Date("plan_dat_no", &F::planFrom)
                                  .Date("plan_dat_lidz", &F::planTo)
                                  .Key("client_isn", &F::client)
                                  .Key("agent_isn", &F::requester)
                                  .Key("worker_isn", &F::executor)
                                  .Text("status", &F::status)
                                  .Text(
                                      "lapas_numurs", [](const F& f) { return f.number.trimmed(); },
                                      [](F& f, const QString& v) { f.number = v; },
                                      [](const QString& v) { return std::optional<QString>(v); })
                                  .Flag("nor_piet_check", &F::withRejected);
    return table;
}

SalesRequestFilter DefaultSalesRequestFilter(const QDate& today) {
    SalesRequestFilter f;
    // Both ranges run from the first to the last day of today's month. Keys, status and number
    // keep their struct defaults.
    f.dateFrom = f.planFrom = util::FirstDayOfMonth(today);
    f.dateTo = f.planTo = util::LastDayOfMonth(today);
    return f;
}

SalesRequestFilter RestoreSalesRequestFilter(const QDate& today) {
    // The defaults are handed to Restored so a choice with nothing stored takes its default.
    return SalesRequestFilterChoices().Restored(DefaultSalesRequestFilter(today));
}

void StoreSalesRequestFilter(const SalesRequestFilter& f) { SalesRequestFilterChoices().Store(f); }

SalesRequestFilter SalesRequestFilterForOne(const QString& number, const QDate& from,
                                            const QDate& to, const QDate& planFrom,
                                            const QDate& planTo) {
    SalesRequestFilter f;
    f.number = number.trimmed();
    f.dateFrom = from;
    f.dateTo = to;
    f.planFrom = planFrom.isValid() ? planFrom : QDate(1900, 1, 1);
    f.planTo = planTo.isValid() ? planTo : QDate(3000, 1, 1);
    return f;
}

// Only widens: an invalid bound is replaced by the date, and a date inside the range changes
// nothing. Example: a request dated a week past dateTo moves dateTo to that day. An invalid date
// leaves its range as it was.
void WidenSalesRequestFilter(SalesRequestFilter& f, const QDate& date, const QDate& planDate) {
    if (date.isValid()) {
        if (!f.dateFrom.isValid() || date < f.dateFrom) f.dateFrom = date;
        if (!f.dateTo.isValid() || date > f.dateTo) f.dateTo = date;
    }
    if (planDate.isValid()) {
        if (!f.planFrom.isValid() || planDate < f.planFrom) f.planFrom = planDate;
        if (!f.planTo.isValid() || planDate > f.planTo) f.planTo = planDate;
    }
}

// Unlike the request filter, the status here has no "not done" case; any status text is compared
// exactly.
SqlFragment BuildSalesSheetFilter(const SalesSheetFilter& f) {
    const QString& t = kSheets;
    SqlFragment out;
    out.text = QStringLiteral("1 = 1");
    dateRange(out, t + ".DATUMS", "LF_DAT_NO", "LF_DAT_LIDZ", f.dateFrom, f.dateTo);
    dateRange(out, t + ".PED_DATUMS", "LF_PED_NO", "LF_PED_LIDZ", f.contactFrom, f.contactTo);
    key(out, t + ".ISKLIENT", f.client);
    key(out, t + ".ISIZPILDITAJS", f.agent);
    if (!f.status.isEmpty()) {
        out.text += " AND " + t + ".STATUSS = :LF_STATUSS";
        out.params["LF_STATUSS"] = f.status;
    }
    // The contact kind filters only while the window keeps it; it is not in the choice table, so
    // it is never stored or restored.
    if (!f.contactKind.isEmpty()) {
        out.text += " AND " + t + ".KONT_VEIDS = :LF_KONT_VEIDS";
        out.params["LF_KONT_VEIDS"] = f.contactKind;
    }
    if (!f.withRejected) out.text += QString::fromLatin1(kNotRejected).arg(t);
    return out;
}

const settings::ChoiceTable<SalesSheetFilter>& SalesSheetFilterChoices() {
    using F = SalesSheetFilter;
    namespace rules = settings::rules;
    static const auto table = settings::ChoiceTable<F>("SalesListFilter")
                                  .Date("dat_start", &F::dateFrom)
                                  .Date("dat_end", &F::dateTo)
                                  .Date("contact_start", &F::contactFrom)
                                  .Date("contact_end", &F::contactTo)
                                  .Key("client_isn", &F::client)
                                  .Key("worker_isn", &F::agent)
                                  .Text("status", &F::status)
                                  .Flag("nor_lapas_check", &F::withRejected);
    return table;
}

SalesSheetFilter DefaultSalesSheetFilter(const QDate& today) {
    SalesSheetFilter f;
    f.dateFrom = f.contactFrom = util::FirstDayOfMonth(today);
    f.dateTo = f.contactTo = util::LastDayOfMonth(today);
    return f;
}

SalesSheetFilter RestoreSalesSheetFilter(const QDate& today) {
    return SalesSheetFilterChoices().Restored(DefaultSalesSheetFilter(today));
}

void StoreSalesSheetFilter(const SalesSheetFilter& f) { SalesSheetFilterChoices().Store(f); }

SalesSheetFilter SalesSheetFilterFor(int client, int agent, const QDate& from, const QDate& to) {
    SalesSheetFilter f;
    f.dateFrom = from;
    f.dateTo = to;
    // The wide fixed last-contact range makes the contact date no limit. withRejected and
    // contactKind keep their defaults.
    f.contactFrom = QDate(1900, 1, 1);
    f.contactTo = QDate(3000, 1, 1);
    f.client = client;
    f.agent = agent;
    return f;
}

// The names are joined to the list's table from the left, and a missing one
// leaves its row out as an inner join would: so the server starts from the
// list's table and walks the index of the order (schema.sql) for the first
// rows, instead of starting from the short name tables and sorting them all.
QString SalesRequestListBase() {
    // The executor's name is a subselect, not a join. An executor key with no agent gives a NULL
    // IZPILDITAJS and keeps the row, while a missing client or requester drops it.
    return QStringLiteral(
        "SELECT O_REALIZ_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS PIETEICEJS, "
        "(SELECT I.GNOS FROM N_AGENTS I WHERE I.ISN = O_REALIZ_PIET.ISIZPILDITAJS) IZPILDITAJS "
        "FROM O_REALIZ_PIET "
        "LEFT JOIN N_KLIENT ON O_REALIZ_PIET.ISKLIENT = N_KLIENT.ISN "
        "LEFT JOIN N_AGENTS ON O_REALIZ_PIET.ISPIETEICEJS = N_AGENTS.ISN "
        "WHERE N_KLIENT.ISN IS NOT NULL AND N_AGENTS.ISN IS NOT NULL");
}

QString SalesSheetListBase() {
    // The agent joined is the one named by ISIZPILDITAJS, and its name is listed as IZPILDITAJS.
    return QStringLiteral(
        "SELECT O_REALIZ_IZP.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS, "
        "CAST(SUBSTRING(O_REALIZ_IZP.PIEZIMES FROM 1 FOR 100) AS VARCHAR(100)) PIEZIMESSTR "
        "FROM O_REALIZ_IZP "
        "LEFT JOIN N_KLIENT ON O_REALIZ_IZP.ISKLIENT = N_KLIENT.ISN "
        "LEFT JOIN N_AGENTS ON O_REALIZ_IZP.ISIZPILDITAJS = N_AGENTS.ISN "
        "WHERE N_KLIENT.ISN IS NOT NULL AND N_AGENTS.ISN IS NOT NULL");
}

// The columns are named with their table: ISN and the names are in every
// table of the join. Each order is served by an index of the same segments
// in the same direction (schema.sql); an index is walked in one direction
// only, so the tie-breaks follow the first column's. The former texts are
// how older settings hold them.
const std::vector<data::ListOrder>& SalesRequestOrders() {
    // Each entry holds the field clicked, the order text used now, and the older texts that stored
    // settings may still hold. DATUMS descends on both its columns; NUMURS now ascends on DATUMS,
    // where its older texts descended.
    static const std::vector<data::ListOrder> orders = {
        {"KLIENTS",
         "O_REALIZ_PIET.ISKLIENT,O_REALIZ_PIET.DATUMS,O_REALIZ_PIET.ISN",
         {"ISKLIENT,DATUMS,ISN"}},
        {"IZPILDITAJS",
         "O_REALIZ_PIET.ISIZPILDITAJS,O_REALIZ_PIET.DATUMS,O_REALIZ_PIET.ISN",
         {"ISIZPILDITAJS,DATUMS,ISN"}},
        {"DATUMS",
         "O_REALIZ_PIET.DATUMS DESC,O_REALIZ_PIET.ISN DESC",
         {"O_REALIZ_PIET.DATUMS DESC,O_REALIZ_PIET.ISN", "DATUMS DESC,ISN"}},
        {"NUMURS",
         "O_REALIZ_PIET.NUMURS,O_REALIZ_PIET.DATUMS,O_REALIZ_PIET.ISN",
         {"O_REALIZ_PIET.NUMURS,O_REALIZ_PIET.DATUMS DESC,O_REALIZ_PIET.ISN",
          "NUMURS,DATUMS DESC,ISN"}},
        {"PLAN_DAT", "O_REALIZ_PIET.PLAN_DAT,O_REALIZ_PIET.ISN", {"PLAN_DAT,ISN"}},
    };
    return orders;
}

const std::vector<data::ListOrder>& SalesSheetOrders() {
    static const std::vector<data::ListOrder> orders = {
        {"KLIENTS",
         "O_REALIZ_IZP.ISKLIENT,O_REALIZ_IZP.DATUMS,O_REALIZ_IZP.ISN",
         {"ISKLIENT,DATUMS,ISN"}},
        {"IZPILDITAJS",
         "O_REALIZ_IZP.ISIZPILDITAJS,O_REALIZ_IZP.DATUMS,O_REALIZ_IZP.ISN",
         {"ISIZPILDITAJS,DATUMS,ISN"}},
        {"DATUMS",
         "O_REALIZ_IZP.DATUMS DESC,O_REALIZ_IZP.ISN DESC",
         {"O_REALIZ_IZP.DATUMS DESC,O_REALIZ_IZP.ISN", "DATUMS DESC,ISN"}},
        {"NUMURS",
         "O_REALIZ_IZP.NUMURS,O_REALIZ_IZP.DATUMS,O_REALIZ_IZP.ISN",
         {"O_REALIZ_IZP.NUMURS,O_REALIZ_IZP.DATUMS DESC,O_REALIZ_IZP.ISN",
          "NUMURS,DATUMS DESC,ISN"}},
        {"PED_DATUMS", "O_REALIZ_IZP.PED_DATUMS,O_REALIZ_IZP.ISN", {"PED_DATUMS,ISN"}},
    };
    return orders;
}

data::ListQuery SalesRequestQuery() {
    data::ListQuery q(SalesRequestListBase(), SalesRequestOrders());
    // Registers the same table, columns and parameter names that BuildSalesRequestFilter uses for
    // its two ranges.
    q.addDateRange({"O_REALIZ_PIET", "O_REALIZ_PIET.DATUMS", "SF_DAT_NO", "SF_DAT_LIDZ"});
    q.addDateRange({"O_REALIZ_PIET", "O_REALIZ_PIET.PLAN_DAT", "SF_PLAN_NO", "SF_PLAN_LIDZ"});
    return q;
}

data::ListQuery SalesSheetQuery() {
    data::ListQuery q(SalesSheetListBase(), SalesSheetOrders());
    // Registers the same table, columns and parameter names that BuildSalesSheetFilter uses for
    // its two ranges.
    q.addDateRange({"O_REALIZ_IZP", "O_REALIZ_IZP.DATUMS", "LF_DAT_NO", "LF_DAT_LIDZ"});
    q.addDateRange({"O_REALIZ_IZP", "O_REALIZ_IZP.PED_DATUMS", "LF_PED_NO", "LF_PED_LIDZ"});
    return q;
}

data::ListQuery SalesRequestList(const SalesRequestFilter& filter, const QString& storedOrder) {
    data::ListQuery q = SalesRequestQuery();
    // The filter is set before restoreOrder applies the stored order text.
    q.setFilter(BuildSalesRequestFilter(filter));
    q.restoreOrder(storedOrder);
    return q;
}

data::ListQuery SalesSheetList(const SalesSheetFilter& filter, const QString& storedOrder) {
    data::ListQuery q = SalesSheetQuery();
    q.setFilter(BuildSalesSheetFilter(filter));
    q.restoreOrder(storedOrder);
    return q;
}

SalesDefaults ReadSalesDefaults() {
    using settings::ReadSettingInt;
    using settings::ReadSettingString;
    SalesDefaults d;
    // The chosen agents and departments are keys of the database.
    const QString keys = settings::DatabaseSection(kDefaults);
    d.requester = ReadSettingInt("last_piet_ispieteicejs", keys);
    d.sheetAgent = ReadSettingInt("last_lapa_isizpilditajs", keys);
    d.requestDepartment = ReadSettingInt("last_piet_isnodala", keys);
    d.sheetDepartment = ReadSettingInt("last_lapa_isnodala", keys);
    d.requestOrder = ReadSettingString("piet_order", kDefaults);
    d.sheetOrder = ReadSettingString("lapas_order", kDefaults);
    return d;
}

void WriteSalesDefaults(const SalesDefaults& d) {
    using settings::WriteSettingInt;
    using settings::WriteSettingString;
    // Writes to the same keys and sections that ReadSalesDefaults reads.
    const QString keys = settings::DatabaseSection(kDefaults);
    WriteSettingInt(d.requester, "last_piet_ispieteicejs", keys);
    WriteSettingInt(d.sheetAgent, "last_lapa_isizpilditajs", keys);
    WriteSettingInt(d.requestDepartment, "last_piet_isnodala", keys);
    WriteSettingInt(d.sheetDepartment, "last_lapa_isnodala", keys);
    WriteSettingString(d.requestOrder, "piet_order", kDefaults);
    WriteSettingString(d.sheetOrder, "lapas_order", kDefaults);
}

}  // namespace dx::sales
