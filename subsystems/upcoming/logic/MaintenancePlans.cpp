/*
 * Saves maintenance plans in DX_APKOPES_PLANI and reads an item's visits, both directly and as SQL
 * text for the upcoming list. On a database without the table, reading gives no plans, while
 * writing or deleting throws a DbError with the prepare command's text. Each write runs in its own
 * commit. ItemVisitsSql and LastVisitSql share one FROM clause, so both see the same sheets.
 */
#include "upcoming/logic/MaintenancePlans.h"

#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "schema/OwnObjects.h"
#include "util/Optional.h"

namespace dx::upcoming {
namespace {

// readPlan reads by position and the INSERT binds in this order, so all three must change
// together.
const QString kPlanColumns =
    QStringLiteral("ISN, ISSN, ISKLIENT, MENESI, KONS_VEIDS, ISIZPILDITAJS, SAKUMS, PIEZIMES");

// A sheet of one of the item's requests (its kind is the sheet's own
// DATU_VEIDS; day marks never belong to a request); rejected when the sheet
// or its request is.
const QString kVisitsFrom = QStringLiteral(
    " FROM O_DETALAS D JOIN O_SERVIS_PIET R ON R.ISN = D.ISSPIET "
    "JOIN O_SERVIS_IZP I ON I.ISPARENT = R.ISN AND I.ISPARENT_FLAG = 'SP' ");
// A NULL DATUMS_VEIDS is kept explicitly because NOT IN alone would drop a NULL kind.
const QString kNotDayMark =
    QStringLiteral("(I.DATU_VEIDS IS NULL OR I.DATU_VEIDS NOT IN (0, 1, 2))");

QVariant keyOrNull(const std::optional<int>& key) { return key ? QVariant(*key) : QVariant(); }

MaintenancePlan readPlan(db::Statement& st) {
    MaintenancePlan p;
    p.isn = st.value(0).toInt();
    p.item = util::OptionalKey(st.value(1));
    p.client = util::OptionalKey(st.value(2));
    p.months = st.value(3).toInt();
    p.kind = util::OptionalInt(st.value(4));
    p.executor = util::OptionalKey(st.value(5));
    p.start = st.value(6).toDate();
    p.notes = st.value(7).toString();
    return p;
}

void requirePrepared(db::Database& db) {
    if (!PlansPrepared(db)) throw db::DbError("plans", NotPreparedText());
}

}  // namespace

util::CheckResult CheckPlanSave(const MaintenancePlan& plan) {
    if (plan.months < 1 || plan.months > 120)
        return util::CheckResult::Error("Intervālam jābūt no 1 līdz 120 mēnešiem!", kMonthsField);
    if (!plan.start.isValid())
        return util::CheckResult::Error("Nav norādīts sākuma datums!", kStartField);
    // Kinds 0 to 2 are the day-mark values that kNotDayMark leaves out of visits, so they are
    // refused as a plan's kind.
    if (!plan.kind || *plan.kind <= 2)
        return util::CheckResult::Error("Nav norādīts darba veids!", kKindField);
    return util::CheckResult::Ok();
}

bool PlansPrepared(db::Database& db) { return schema::OwnTableExists(db, "DX_APKOPES_PLANI"); }

QString NotPreparedText() { return schema::PrepareCommandText(); }

std::vector<MaintenancePlan> ReadItemPlans(db::Database& db, int item) {
    std::vector<MaintenancePlan> plans;
    if (!PlansPrepared(db)) return plans;
    // The item is bound under two names, one per branch. The second branch finds the item's buyer
    // in O_SN and takes that client's plans with no item. Column 2 is ISSN and column 1 is the
    // plan key.
    db::Statement st(db, db.readTransaction(),
                     "SELECT " + kPlanColumns +
                         " FROM DX_APKOPES_PLANI WHERE ISSN = :SN UNION ALL SELECT " +
                         kPlanColumns +
                         " FROM DX_APKOPES_PLANI WHERE ISSN IS NULL AND ISKLIENT = "
                         "(SELECT ISPIRCEJS FROM O_SN WHERE ISN = :SN2) ORDER BY 2 DESC, 1");
    st.set("SN", item).set("SN2", item).execute();
    while (st.next()) plans.push_back(readPlan(st));
    return plans;
}

int WritePlan(db::Database& db, const MaintenancePlan& plan) {
    requirePrepared(db);
    // A key above 0 updates that row. Otherwise a new key is drawn inside the commit, inserted,
    // and returned.
    int isn = plan.isn;
    data::WriteAndCommit(db, [&] {
        QString sql;
        if (isn > 0) {
            sql =
                "UPDATE DX_APKOPES_PLANI SET ISSN = :ISSN, ISKLIENT = :ISKLIENT, MENESI = :MENESI, "
                "KONS_VEIDS = :KONS_VEIDS, ISIZPILDITAJS = :ISIZPILDITAJS, SAKUMS = :SAKUMS, "
                "PIEZIMES = :PIEZIMES WHERE ISN = :ISN";
        } else {
            isn = db::NewKey(db, "DX_APKOPES_PLANI");
            sql = "INSERT INTO DX_APKOPES_PLANI (" + kPlanColumns +
                  ") VALUES (:ISN, :ISSN, :ISKLIENT, :MENESI, :KONS_VEIDS, :ISIZPILDITAJS, "
                  ":SAKUMS, :PIEZIMES)";
        }
        db::Statement st(db, sql);
        st.set("ISN", isn)
            .set("ISSN", keyOrNull(plan.item))
            .set("ISKLIENT", keyOrNull(plan.client))
            .set("MENESI", plan.months)
            .set("KONS_VEIDS", keyOrNull(plan.kind))
            .set("ISIZPILDITAJS", keyOrNull(plan.executor))
            .set("SAKUMS", QDateTime(plan.start, QTime(0, 0)))
            .set("PIEZIMES", plan.notes.left(200));
        st.execute();
    });
    return isn;
}

// A key with no row deletes nothing, and nothing checks that the row existed.
void DeletePlan(db::Database& db, int isn) {
    requirePrepared(db);
    data::WriteAndCommit(db, [&] {
        db::Statement st(db, "DELETE FROM DX_APKOPES_PLANI WHERE ISN = :ISN");
        st.set("ISN", isn).execute();
    });
}

QString ItemVisitsSql() {
    // The third column is 1 when the sheet or its request has NOR_STATUS 'T', and ReadItemVisits
    // reads it as `rejected`.
    return "SELECT I.DATUMS, I.DATU_VEIDS, CASE WHEN I.NOR_STATUS = 'T' OR R.NOR_STATUS = 'T' "
           "THEN 1 ELSE 0 END" +
           kVisitsFrom + "WHERE D.ISSN = :SN AND " + kNotDayMark;
}

QString LastVisitSql(const QString& itemExpr, const QString& kindExpr) {
    // Returns a parenthesised scalar subquery for a select list. MAX gives NULL when no sheet
    // counts, which NextDueDateSql takes as no visit, so the plan is due at its start.
    return "(SELECT MAX(I.DATUMS)" + kVisitsFrom + "WHERE D.ISSN = " + itemExpr +
           " AND I.DATU_VEIDS = " + kindExpr +
           " AND (I.NOR_STATUS IS NULL OR I.NOR_STATUS <> 'T') "
           "AND (R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T'))";
}

std::vector<ItemVisit> ReadItemVisits(db::Database& db, int item) {
    std::vector<ItemVisit> visits;
    db::Statement st(db, db.readTransaction(), ItemVisitsSql());
    st.set("SN", item).execute();
    while (st.next())
        visits.push_back({st.value(0).toDate(), st.value(1).toInt(), st.value(2).toInt() == 1});
    return visits;
}

}  // namespace dx::upcoming
