/*
 * Builds the upcoming list's statement as a union of seven branches, one row per due item, each
 * giving the same twelve columns, and wraps it with client, goods and agent names.
 * BuildUpcomingFilter turns an UpcomingFilter into WHERE text and date parameters.
 * SetUpUpcomingList adds KAS, the text DueText makes from a row's kind and detail. A row's
 * executor is its own agent, or else its client's agent, and the filter and the agent join use
 * that same COALESCE.
 */
#include "upcoming/logic/UpcomingList.h"

#include <QStringList>
#include <algorithm>

#include "data/Dataset.h"
#include "upcoming/logic/DueDates.h"
#include "upcoming/logic/MaintenancePlans.h"

namespace dx::upcoming {
namespace {

// The columns every branch gives, in this order.
const QString kBranchColumns = QStringLiteral(
    "ISN, VEIDS, DATUMS, ISKLIENT, ISSN, ISPRECE, SN, KONS_VEIDS, ISAGENTS, ADRESE, DETAL, "
    "PEDEJA");

// A plan's items: the plan's own item, or every item its client bought.
QString maintenanceBranch(const QString& itemJoin) {
    // The key joins 'A', the plan key and the item key, so plan 7 on item 42 gives 'A7-42' and a
    // client-wide plan gives one row per item. PEDEJA is computed inside so that the due date can
    // reuse it.
    return "SELECT 'A' || M.PLANS || '-' || M.ISSN, 1, " +
           NextDueDateSql("M.SAKUMS", "M.MENESI", "M.PEDEJA") +
           ", M.ISKLIENT, M.ISSN, M.ISPRECE, M.SN, M.KONS_VEIDS, M.ISAGENTS, M.ADRESE, "
           "M.DETAL, M.PEDEJA FROM (SELECT P.ISN PLANS, S.ISN ISSN, S.ISPIRCEJS ISKLIENT, "
           "S.ISPRECE, S.IEN_SN SN, P.KONS_VEIDS, P.ISIZPILDITAJS ISAGENTS, S.ADRESE, "
           "P.SAKUMS, P.MENESI, V.GNOS DETAL, " +
           LastVisitSql("S.ISN", "P.KONS_VEIDS") +
           " PEDEJA FROM DX_APKOPES_PLANI P JOIN O_SN S ON " + itemJoin +
           " LEFT JOIN N_VEIDI V ON V.ISN = P.KONS_VEIDS) M";
}

// mark, kind and column fill %1, %2 and %3. The row has a client and an address but no item, agent
// or detail.
QString clientContractBranch(const QString& mark, DueKind kind, const QString& column) {
    return QString(
               "SELECT '%1' || C.ISN, %2, C.%3, C.ISN, NULL, NULL, NULL, NULL, NULL, "
               "C.ADRESE, NULL, NULL FROM N_KLIENT C WHERE C.%3 IS NOT NULL AND C.ISN > 1")
        .arg(mark)
        .arg(int(kind))
        .arg(column);
}

// The warranty end as the serial register shows it: the months added, and a
// day the target month lacks moved to the next month's first day.
const QString kWarrantyEnd = QStringLiteral(
    "CASE WHEN EXTRACT(DAY FROM DATEADD(MONTH, S.GAR_TERM, S.GAR_SAK)) <> "
    "EXTRACT(DAY FROM S.GAR_SAK) THEN DATEADD(DAY, 1, DATEADD(MONTH, S.GAR_TERM, S.GAR_SAK)) "
    "ELSE DATEADD(MONTH, S.GAR_TERM, S.GAR_SAK) END");

QString unionSql() {
    QStringList branches;
    // The maintenance branch appears twice: once on the plan's own item, and once on each item
    // bought by the client of a plan with no item. For a warranty starting 31 January with a term
    // of 1 month, DATEADD gives a day other than 31, so the end is 1 March.
    branches << maintenanceBranch("S.ISN = P.ISSN")
             << maintenanceBranch("P.ISSN IS NULL AND S.ISPIRCEJS = P.ISKLIENT")
             << "SELECT 'L' || S.ISN, 2, S.LIG_TERM, S.ISPIRCEJS, S.ISN, S.ISPRECE, S.IEN_SN, "
                "NULL, NULL, S.ADRESE, S.LIG_TIPS, NULL FROM O_SN S WHERE S.LIGUMS = 1 AND "
                "S.LIG_TERM IS NOT NULL"
             << clientContractBranch("K", DueKind::ClientContract, "LIGLIDZ")
             << clientContractBranch("C", DueKind::ServiceContract, "APKLIGLIDZ")
             << clientContractBranch("U", DueKind::UpkeepContract, "UZTURLIGLIDZ")
             << "SELECT 'G' || S.ISN, 6, " + kWarrantyEnd +
                    ", S.ISPIRCEJS, S.ISN, S.ISPRECE, S.IEN_SN, NULL, NULL, S.ADRESE, NULL, NULL "
                    "FROM O_SN S WHERE S.GAR_SAK IS NOT NULL AND S.GAR_TERM > 0";
    // Naming the derived table's columns lets the outer query use U.DATUMS and the rest, whatever
    // each branch computes.
    return "SELECT " + kBranchColumns + " FROM (" + branches.join(" UNION ALL ") + ") U (" +
           kBranchColumns + ")";
}

// An empty list or "0" means no limit. Otherwise only the integer parts are kept and rewritten as
// numbers, so " 3, x,5 " gives "3,5".
QString keyList(const QString& allowed, bool& limited) {
    const QString list = allowed.trimmed();
    limited = !list.isEmpty() && list != "0";
    QStringList keys;
    if (!limited) return {};
    for (const QString& part : list.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int key = part.trimmed().toInt(&ok);
        if (ok) keys << QString::number(key);
    }
    return keys.join(',');
}

}  // namespace

const settings::ChoiceTable<UpcomingFilter>& UpcomingFilterChoices() {
    static const settings::ChoiceTable<UpcomingFilter> table = [] {
        using F = UpcomingFilter;
        settings::ChoiceTable<F> t("GaidamieDarbi");
        // Each kind box is stored as 1 or 0 and read back as checked only for 1.
        t.Int(
            "apkope", [](const F& f) { return f.maintenance ? 1 : 0; },
            [](F& f, int v) { f.maintenance = v == 1; }, settings::rules::ItemOrDefault(0, 1));
        t.Int(
            "ligumi", [](const F& f) { return f.contracts ? 1 : 0; },
            [](F& f, int v) { f.contracts = v == 1; }, settings::rules::ItemOrDefault(0, 1));
        t.Int(
            "garantijas", [](const F& f) { return f.warranties ? 1 : 0; },
            [](F& f, int v) { f.warranties = v == 1; }, settings::rules::ItemOrDefault(0, 1));
        t.Int("dienas", &F::days, settings::rules::ItemOrDefault(1, 3660));
        t.Key("isklient", &F::client);
        t.Key("isizpilditajs", &F::executor);
        return t;
    }();
    return table;
}

data::SqlFragment BuildUpcomingFilter(const UpcomingFilter& f, const QDate& today,
                                      const QString& allowedAgents) {
    data::SqlFragment out;
    QStringList parts;
    // Maintenance overdue stays listed until its visit; the rest from today.
    parts << "U.DATUMS < :GD_PEC AND (U.VEIDS = 1 OR U.DATUMS >= :GD_NO)";
    out.params["GD_NO"] = QDateTime(today, QTime(0, 0));
    // A negative day count is taken as 0, which lists only today.
    out.params["GD_PEC"] = QDateTime(today.addDays(std::max(f.days, 0) + 1), QTime(0, 0));
    QStringList kinds;
    if (f.maintenance) kinds << "1";
    if (f.contracts)
        kinds << "2"
              << "3"
              << "4"
              << "5";
    if (f.warranties) kinds << "6";
    // With no kind chosen, "1 = 0" gives an empty list rather than every kind.
    parts << (kinds.isEmpty() ? QStringLiteral("1 = 0") : "U.VEIDS IN (" + kinds.join(',') + ")");
    if (f.client > 0) parts << "U.ISKLIENT = " + QString::number(f.client);
    const QString executor = QStringLiteral("COALESCE(U.ISAGENTS, KL.ISAGENTS)");
    if (f.executor > 0) parts << executor + " = " + QString::number(f.executor);
    bool limited = false;
    const QString allowed = keyList(allowedAgents, limited);
    // If no part of the limit parses, "1 = 0" shows nothing rather than every agent.
    if (limited) parts << (allowed.isEmpty() ? "1 = 0" : executor + " IN (" + allowed + ")");
    out.text = parts.join(" AND ");
    return out;
}

data::ListQuery UpcomingListQuery() {
    const QString base =
        "SELECT U.ISN, U.VEIDS, U.DATUMS, U.ISKLIENT, KL.GNOS KLIENTS, U.ISSN, PR.GNOS PRECE, "
        "U.SN, U.ADRESE, U.KONS_VEIDS, COALESCE(U.ISAGENTS, KL.ISAGENTS) ISAGENTS, "
        "AG.GNOS IZPILDITAJS, U.DETAL, U.PEDEJA, U.ISPRECE FROM (" +
        unionSql() +
        ") U LEFT JOIN N_KLIENT KL ON KL.ISN = U.ISKLIENT "
        "LEFT JOIN N_KLPREC PR ON PR.ISN = U.ISPRECE "
        "LEFT JOIN N_AGENTS AG ON AG.ISN = COALESCE(U.ISAGENTS, KL.ISAGENTS) WHERE 1 = 1";
    // Each order ends with U.DATUMS and U.ISN, so rows with equal names or dates keep a fixed
    // order. DATUMS is the default.
    return data::ListQuery(base,
                           {{"DATUMS", "U.DATUMS, U.ISN"},
                            {"KLIENTS", "KL.GNOS, U.DATUMS, U.ISN"},
                            {"IZPILDITAJS", "AG.GNOS, U.DATUMS, U.ISN"}},
                           "DATUMS");
}

QString DueText(DueKind kind, const QString& detail) {
    const QString d = detail.trimmed();
    switch (kind) {
        case DueKind::Maintenance:
            return d.isEmpty() ? QStringLiteral("Apkope") : "Apkope: " + d;
        case DueKind::ItemContract:
            return d.isEmpty() ? QStringLiteral("Beidzas iekārtas līgums")
                               : "Beidzas iekārtas līgums: " + d;
        case DueKind::ClientContract:
            return QStringLiteral("Beidzas klienta līgums");
        case DueKind::ServiceContract:
            return QStringLiteral("Beidzas apkalpošanas līgums");
        case DueKind::UpkeepContract:
            return QStringLiteral("Beidzas uzturēšanas līgums");
        case DueKind::Warranty:
            return QStringLiteral("Beidzas garantija");
    }
    return {};
}

QString ItemText(const QString& goods, const QString& serial) {
    const QString g = goods.trimmed(), s = serial.trimmed();
    // For example, goods "Printer" and serial "A1" give "Printer, S/N A1". With no goods the
    // result is "S/N A1", and with no serial it is the goods alone.
    if (s.isEmpty()) return g;
    return (g.isEmpty() ? "S/N " : g + ", S/N ") + s;
}

void SetUpUpcomingList(data::Dataset& list) {
    list.setKeyFields({"ISN"});
    list.addCalculatedField("KAS", db::FieldType::Text, 120);
    // The handler fills KAS for the rows it is given from VEIDS and DETAL, so both must be among
    // the list's columns.
    list.setCalcHandler([](data::Dataset& ds, const std::vector<int>& rows) {
        for (int r : rows)
            ds.setCalcValue(
                r, "KAS",
                DueText(DueKind(ds.value(r, "VEIDS").toInt()), ds.value(r, "DETAL").toString()));
    });
    list.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    list.setDisplayFormat("PEDEJA", "dd.MM.yyyy");
}

bool IsOverdue(int kind, const QDate& due, const QDate& today) {
    // Only maintenance can be overdue, because the filter keeps other kinds only from today
    // onward. A maintenance due yesterday is overdue, and one due today is not.
    return kind == int(DueKind::Maintenance) && due.isValid() && due < today;
}

}  // namespace dx::upcoming
