/*
 * Turns the request list's filter into a WHERE text with bound parameters, and keeps that filter
 * in the settings. BuildRequestFilter starts from the registration date range and appends a clause
 * for each set field, choosing the service or sales table and status rules by the mode. The filter
 * is stored and restored through one ChoiceTable in the PietFiltrs section; DefaultRequestFilter
 * supplies the values that are restored over. The file also maps sort field names to ORDER BY
 * texts, and builds and runs the buyer search that fills a request's client and, from that client,
 * its executor.
 */
#include "service/logic/RequestFilter.h"

#include "data/Dataset.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "service/logic/Statuses.h"
#include "settings/ChoiceTable.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace dx::service {
namespace {

const QString kSection = QStringLiteral("PietFiltrs");

// Clauses are qualified with this table name, so the WHERE text fits only a query over that table.
QString tableOf(RequestFilterMode mode) {
    return mode == RequestFilterMode::Sales ? QStringLiteral("O_REALIZ_PIET")
                                            : QStringLiteral("O_SERVIS_PIET");
}

// Each status adds one clause; any other value, such as StatusAll, adds nothing. NotDone here also
// takes a null status and the GaidaApmaksu and IzpildesProcesa statuses.
QString serviceStatusClause(const QString& t, int status) {
    switch (status) {
        case StatusNoExecutor:
            return " AND " + t + ".isizpilditajs IS NULL";
        case StatusNotDone:
            return " AND (" + t + ".statuss = '" + status::NavIzpildits + "' OR " + t +
                   ".statuss IS NULL OR " + t + ".statuss = '" + status::GaidaApmaksu + "' OR " +
                   t + ".statuss = '" + status::IzpildesProcesa + "')";
        case StatusWasDone:
            return " AND " + t + ".statuss = '" + status::BijaPildits + "'";
        case StatusDone:
            return " AND " + t + ".statuss = '" + status::IrIzpildits + "'";
        case StatusNotDoneOrWasDone:
            return " AND (" + t + ".statuss <> '" + status::IrIzpildits + "' OR " + t +
                   ".statuss IS NULL)";
        case StatusRejected:
            return " AND " + t + ".nor_status = 'T'";
        default:
            return {};
    }
}

QString confirmationClause(const QString& t, int confirmation) {
    switch (confirmation) {
        case ConfirmationNone:
            return " AND (" + t + ".apst = 0 OR " + t + ".apst IS NULL)";
        case ConfirmationSent:
            return " AND " + t + ".apst = 1";
        case ConfirmationAccepted:
            // Accepted also takes apst 4, so in-progress requests appear under both choices.
            return " AND (" + t + ".apst = 2 OR " + t + ".apst = 4)";
        case ConfirmationRejected:
            return " AND " + t + ".apst = 3";
        case ConfirmationInProgress:
            return " AND " + t + ".apst = 4";
        default:
            return {};
    }
}

// Sales requests have a shorter status list. Only NotDone lets a null status pass, WasDone is any
// status other than IrIzpildits and NavIzpildits, and StatusRejected adds nothing here.
QString salesStatusClause(const QString& t, int status) {
    switch (status) {
        case StatusNoExecutor:
            return " AND " + t + ".isizpilditajs IS NULL";
        case StatusNotDone:
            return " AND (" + t + ".statuss = '" + status::NavIzpildits + "' OR " + t +
                   ".statuss IS NULL)";
        case StatusWasDone:
            return " AND " + t + ".statuss <> '" + status::IrIzpildits + "' and " + t +
                   ".statuss <> '" + status::NavIzpildits + "'";
        case StatusDone:
            return " AND " + t + ".statuss = '" + status::IrIzpildits + "'";
        case StatusNotDoneOrWasDone:
            return " AND " + t + ".statuss <> '" + status::IrIzpildits + "'";
        default:
            return {};
    }
}

}  // namespace

SqlFragment BuildRequestFilter(const RequestFilter& f) {
    const QString t = tableOf(f.mode);
    SqlFragment out;
    QString& w = out.text;

    // The registration range is always applied, as bound parameters; the key filters below are
    // inlined as integers.
    w = "DATUMS between :PF_DAT_NO AND :PF_DAT_LIDZ";
    out.params["PF_DAT_NO"] = f.dateFrom;
    out.params["PF_DAT_LIDZ"] = f.dateTo;

    if (f.usePlanDates) {
        w += " AND PLAN_DAT between :PF_PLAN_NO AND :PF_PLAN_LIDZ";
        out.params["PF_PLAN_NO"] = f.planFrom;
        out.params["PF_PLAN_LIDZ"] = f.planTo;
    }

    // -1 means no filter for each key; 0 is not skipped and is compared like any other key.
    if (f.requester >= 0) w += " AND " + t + ".ispieteicejs = " + QString::number(f.requester);
    if (f.executor >= 0) w += " AND " + t + ".isizpilditajs = " + QString::number(f.executor);
    if (f.client >= 0) w += " AND " + t + ".isklient = " + QString::number(f.client);

    if (!f.number.trimmed().isEmpty()) {
        const QString padded = util::PadLeft15(f.number.trimmed());
        // NUMURS holds 15 characters: a longer number can match no request,
        // and the server would refuse it as a parameter of that column.
        if (padded.size() > 15) {
            w += " AND 1 = 0";
        } else {
            w += " AND " + t + ".NUMURS = :PF_NUMURS";
            out.params["PF_NUMURS"] = padded;
        }
    }

    if (f.mode == RequestFilterMode::Service) {
        // Kind filters only above 0, unlike the keys above.
        if (f.kind > 0) w += " AND " + t + ".KONS_VEIDS = " + QString::number(f.kind);
        w += serviceStatusClause(t, f.status);
        w += confirmationClause(t, f.confirmation);
    } else {
        w += salesStatusClause(t, f.status);
    }

    // This test is added in both modes: StatusRejected keeps only nor_status 'T', and every other
    // status hides those rows while keeping nulls.
    if (f.status == StatusRejected)
        w += " AND nor_status = 'T' ";
    else
        w += " AND (nor_status <> 'T' or nor_status is null)";
    return out;
}

RequestFilter OpenRequestsFilter(const QDate& from, const QDate& to, int executor,
                                 const std::optional<QDate>& plannedTo) {
    // The month of `to` gives the starting values; the registration range is then set to the given
    // bounds.
    RequestFilter f = DefaultRequestFilter(to);
    f.dateFrom = from;
    f.dateTo = to;
    f.usePlanDates = plannedTo.has_value();
    // With a plan limit, the plan range starts at 1900-01-01, so only its end bounds it.
    if (plannedTo) {
        f.planFrom = QDate(1900, 1, 1);
        f.planTo = *plannedTo;
    }
    // Example: executor 0 lists requests with no executor at all, executor 7 lists that executor's
    // requests not yet done, and a negative executor lists everyone's requests not yet done.
    f.executor = executor > 0 ? executor : -1;
    f.status = executor == 0 ? StatusNoExecutor : StatusNotDoneOrWasDone;
    f.confirmation = ConfirmationAll;
    return f;
}

const settings::ChoiceTable<RequestFilter>& RequestFilterChoices() {
    using F = RequestFilter;
    namespace rules = settings::rules;
    // Built once on first use. mode and usePlanDates have no entry here, so they are not kept in
    // the settings.
    static const auto table =
        settings::ChoiceTable<F>(kSection)
            .Date("dat_no", &F::dateFrom)
            .Date("dat_lidz", &F::dateTo)
            .Date("plan_dat_no", &F::planFrom)
            .Date("plan_dat_lidz", &F::planTo)
            .Text(
                "lapas_numurs", [](const F& f) { return f.number.trimmed(); },
                [](F& f, const QString& v) { f.number = v; },
                [](const QString& v) { return std::optional<QString>(v); })
            .Key("ispiet", &F::requester)
            .Key("isizpild", &F::executor)
            .Key("isklient", &F::client)
            .Key("veids", &F::kind)
            // A radio index outside the groups selects no item, which filters like "Visi".
            .Int("status", &F::status, rules::ItemOrNone(StatusAll, StatusRejected))
            .Int("klienta_apstipr", &F::confirmation,
                 rules::ItemOrNone(ConfirmationAll, ConfirmationInProgress));
    return table;
}

void StoreRequestFilter(const RequestFilter& f) { RequestFilterChoices().Store(f); }

RequestFilter DefaultRequestFilter(const QDate& today, RequestFilterMode mode) {
    RequestFilter f;
    f.mode = mode;
    // Both ranges cover the month of `today`, and every key and choice is -1, which
    // BuildRequestFilter reads as no filter.
    f.dateFrom = f.planFrom = util::FirstDayOfMonth(today);
    f.dateTo = f.planTo = util::LastDayOfMonth(today);
    f.requester = f.executor = f.client = f.kind = f.status = f.confirmation = -1;
    return f;
}

RequestFilter RestoreRequestFilter(const QDate& today, RequestFilterMode mode) {
    // Restored starts from the defaults for `today` and `mode`, so a fresh user gets the current
    // month.
    return RequestFilterChoices().Restored(DefaultRequestFilter(today, mode));
}

RequestFilter RequestFilterForOne(RequestFilter f, const QString& number, const QDate& from,
                                  const QDate& to) {
    // Every other filter is cleared, so the request with this number shows whatever its client,
    // status or plan date, within the given range.
    f.number = number.trimmed();
    f.dateFrom = from;
    f.dateTo = to;
    f.client = f.requester = f.kind = f.executor = -1;
    f.status = StatusAll;
    f.confirmation = ConfirmationAll;
    f.usePlanDates = false;
    return f;
}

// Only widens: each valid date stretches its range to include it, and an invalid range end is
// replaced outright. Example: a 1 to 31 March range and a date of 5 April give 1 March to 5 April.
void WidenRequestFilter(RequestFilter& f, const QDate& date, const QDate& planDate) {
    if (date.isValid()) {
        if (!f.dateFrom.isValid() || date < f.dateFrom) f.dateFrom = date;
        if (!f.dateTo.isValid() || date > f.dateTo) f.dateTo = date;
    }
    if (planDate.isValid()) {
        if (!f.planFrom.isValid() || planDate < f.planFrom) f.planFrom = planDate;
        if (!f.planTo.isValid() || planDate > f.planTo) f.planTo = planDate;
    }
}

// Each order is served by an index of the same segments in the same
// direction (schema.sql), so the first rows come without sorting the table.
// An index is walked in one direction only: the tie-breaks follow the
// direction of the first column. The texts before that are kept as former
// texts, for the orders stored in users' settings.
const std::vector<data::ListOrder>& RequestOrders() {
    // DATUMS is the only descending order, and its ISN tie-break descends with it.
    static const std::vector<data::ListOrder> orders = {
        {"KLIENTS", "ISKLIENT,DATUMS,ISN"},
        {"IZPILDITAJS", "ISIZPILDITAJS,DATUMS,ISN"},
        {"DATUMS", "DATUMS DESC,ISN DESC", {"DATUMS DESC,ISN"}},
        {"NUMURS", "NUMURS,DATUMS,ISN", {"NUMURS,DATUMS DESC,ISN"}},
        {"PLAN_DAT", "PLAN_DAT,ISN"},
        {"APST_DATUMS", "APST_DATUMS"},
    };
    return orders;
}

const std::vector<data::ListOrder>& SheetOrders() {
    static const std::vector<data::ListOrder> orders = {
        {"KLIENTS", "ISKLIENT,DATUMS,ISN", {"ISKLIENT,DATUMS DESC,ISN"}},
        {"AGENTS", "ISAGENTS,DATUMS,ISN", {"ISAGENTS,DATUMS DESC,ISN"}},
        {"DATUMS", "DATUMS DESC,ISN DESC", {"DATUMS DESC,ISN"}},
        {"PASUT_NR", "PASUT_NR,DATUMS,ISN", {"PASUT_NR,DATUMS DESC,ISN"}},
        {"PASUT_DAT", "PASUT_DAT,DATUMS,ISN", {"PASUT_DAT,DATUMS DESC,ISN"}},
    };
    return orders;
}

namespace {

// The field is upper-cased before comparing, so "datums" finds DATUMS; an unknown field gives no
// text.
std::optional<QString> orderFor(const std::vector<data::ListOrder>& orders, const QString& field) {
    for (const data::ListOrder& order : orders)
        if (order.field == field.toUpper()) return order.sql;
    return std::nullopt;
}

}  // namespace

std::optional<QString> RequestSortText(const QString& field) {
    return orderFor(RequestOrders(), field);
}

std::optional<QString> SheetSortText(const QString& field) {
    return orderFor(SheetOrders(), field);
}

SqlFragment ClientSearchQuery(const QString& typed) {
    // The clients the choice box lists (buyers), in its order: the first
    // found is the first the box shows.
    SqlFragment q;
    q.text = QStringLiteral(" select isn, gnos from n_klient where pircejs = 'T'");
    if (!typed.trimmed().isEmpty()) {
        // The typed text is matched literally: LIKE's own wildcards in it are escaped.
        QString pattern = typed.toUpper();
        // The backslash is escaped first, so the escapes added for % and _ are not doubled.
        // Example: typed "a_b%" becomes A\_B\% and, with the trailing %, A\_B\%%.
        pattern.replace('\\', QStringLiteral("\\\\"))
            .replace('%', QStringLiteral("\\%"))
            .replace('_', QStringLiteral("\\_"));
        // Both sides are upper-cased, and the trailing % makes this a prefix match.
        q.text += "\nand upper(" + db::Win1257Text("gnos") + ") like :PATTERN escape '\\'";
        q.params["PATTERN"] = pattern + '%';
    }
    q.text += QStringLiteral("\norder by ") + db::LatvianOrder("gnos") + QStringLiteral(", isn");
    return q;
}

int SearchClient(db::Database& db, const QString& typed) {
    const SqlFragment q = ClientSearchQuery(typed);
    db::Statement select(db, q.text);
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it) select.set(it.key(), it.value());
    select.execute();
    // 0 when no buyer matches, which CheckRequestSave refuses as no client. With blank text the
    // first buyer in list order is returned.
    const int isn = select.next() ? select.value(0).toInt() : 0;
    select.close();
    return isn;
}

void TakeClientsAgent(data::Dataset& record, int& agentTakenFor) {
    // Only a record being edited is changed.
    if (!record.isEditing()) return;
    const int client = record.value("ISKLIENT").toInt();
    // `agentTakenFor` remembers the last client handled, so the executor is taken once for each
    // client change and a later manual choice is not overwritten for the same client. A client
    // with no row leaves the executor unchanged but is still remembered.
    if (client == agentTakenFor) return;
    db::Statement select(record.database(), "select isagents from n_klient where isn = :isn");
    select.set("isn", client).execute();
    if (select.next()) record.setValue("ISIZPILDITAJS", select.value(0));
    select.close();
    agentTakenFor = client;
}

void FindClientInto(data::Dataset& record, const QString& typed) {
    // Outside editing, no search is run.
    if (record.isEditing()) record.setValue("ISKLIENT", SearchClient(record.database(), typed));
}

}  // namespace dx::service
