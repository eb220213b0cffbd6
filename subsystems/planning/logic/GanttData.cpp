/*
 * Builds and runs the Gantt chart's query for a GanttSelection. GanttSql picks the planned-request
 * or execution-sheet statement and adds the client and agent clauses only when they are chosen;
 * BindGanttSelection binds parameters by the same tests, so the two must change together. Both
 * statements give the same columns in the same order, so ReadGanttRecords reads them by index in
 * either mode, works out each record's duration and sorts again in the chart's order.
 */
#include "planning/logic/GanttData.h"

#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "util/Times.h"

namespace dx::planning {

QString GanttSql(const GanttSelection& s) {
    QString sql;
    if (s.mode == TimeMode::Planned) {
        sql = "SELECT P.ISN, P.ISIZPILDITAJS AGENT, A.GNOS AGENT_NAME, P.PLAN_DAT DAY_DATE, "
              "P.PLAN_LAIKS TIME_START, CAST(NULL AS VARCHAR(10)) TIME_END, "
              "P.PLAN_ILGUMS DURATION, K.GNOS KLIENTA_NOS "
              "FROM O_SERVIS_PIET P "
              "JOIN N_AGENTS A ON A.ISN = P.ISIZPILDITAJS "
              "JOIN N_KLIENT K ON K.ISN = P.ISKLIENT "
              "WHERE P.PLAN_DAT >= :DATE_FROM AND P.PLAN_DAT < :DATE_NEXT "
              "AND (P.NOR_STATUS IS NULL OR P.NOR_STATUS <> 'T')";
        // The "> -1" tests here must match those in BindGanttSelection, or a parameter would be
        // bound that the text lacks, or be missing from it.
        if (s.client > -1) sql += " AND P.ISKLIENT = :CLIENT";
        if (s.agent > -1) sql += " AND P.ISIZPILDITAJS = :AGENT";
        // The SQL orders the start time as text; ReadGanttRecords sorts again comparing it as
        // minutes.
        sql += " ORDER BY P.PLAN_DAT DESC, P.PLAN_LAIKS, P.ISN";
    } else {
        sql = "SELECT I.ISN, I.ISAGENTS AGENT, A.GNOS AGENT_NAME, I.DATUMS DAY_DATE, "
              "I.TIME_START, I.TIME_END, CAST(NULL AS DOUBLE PRECISION) DURATION, "
              "K.GNOS KLIENTA_NOS "
              "FROM O_SERVIS_IZP I "
              "JOIN N_AGENTS A ON A.ISN = I.ISAGENTS "
              "JOIN N_KLIENT K ON K.ISN = I.ISKLIENT "
              "WHERE I.DATUMS >= :DATE_FROM AND I.DATUMS < :DATE_NEXT "
              "AND (I.NOR_STATUS IS NULL OR I.NOR_STATUS <> 'T') "
              "AND (I.DATU_VEIDS IS NULL OR I.DATU_VEIDS NOT IN (0, 1, 2))";
        if (s.client > -1) sql += " AND I.ISKLIENT = :CLIENT";
        if (s.agent > -1) sql += " AND I.ISAGENTS = :AGENT";
        sql += " ORDER BY I.DATUMS DESC, I.TIME_START, I.ISN";
    }
    return sql;
}

void BindGanttSelection(db::Statement& st, const GanttSelection& s) {
    st.set("DATE_FROM", s.from);
    // With "<" in the statement, the day after `to` makes the whole last day part of the period.
    st.set("DATE_NEXT", s.to.addDays(1));
    if (s.client > -1) st.set("CLIENT", s.client);
    if (s.agent > -1) st.set("AGENT", s.agent);
}

namespace {

// Minutes of the day for ordering; texts that are not times sort last.
int orderMinutes(const QString& time) {
    // 6000 minutes exceeds any time of day (at most 1440), so invalid texts sort after all valid
    // ones.
    if (!util::IsValidTime(time)) return 100 * 60;
    const util::HoursMinutes t = util::SplitTime(time);
    return t.hours * 60 + t.minutes;
}

}  // namespace

std::vector<GanttRecord> ReadGanttRecords(db::Database& db, const GanttSelection& s) {
    db::Statement st(db, db.readTransaction(), GanttSql(s));
    BindGanttSelection(st, s);
    st.execute();
    std::vector<GanttRecord> records;
    while (st.next()) {
        GanttRecord r;
        r.isn = st.value(0).toInt();
        r.agent = st.value(1).toInt();
        r.agentName = st.value(2).toString();
        const QVariant day = st.value(3);
        r.date = day.typeId() == QMetaType::QDateTime ? day.toDateTime().date() : day.toDate();
        r.start = st.value(4).toString();
        r.end = st.value(5).toString();
        if (s.mode == TimeMode::Planned) {
            // In planned mode a null duration reads as 0.
            r.duration = st.value(6).toDouble();
        } else if (util::IsValidTime(r.start) && util::IsValidTime(r.end)) {
            // In real mode the duration is worked out only when both start and end are valid
            // times; otherwise it stays at GanttRecord's default.
            r.duration = util::HoursBetween(r.start, r.end);
        }
        r.client = st.value(7).toString();
        records.push_back(std::move(r));
    }
    // Stable sort: later dates first, then start minutes; records equal on both keep the
    // statement's order, which ends with the key.
    std::stable_sort(records.begin(), records.end(),
                     [](const GanttRecord& a, const GanttRecord& b) {
                         if (a.date != b.date) return a.date > b.date;
                         return orderMinutes(a.start) < orderMinutes(b.start);
                     });
    return records;
}

QString GanttTitle(TimeMode mode) {
    return mode == TimeMode::Planned ? QStringLiteral("Atskaite par plānoto laiku")
                                     : QStringLiteral("Atskaite par izlietoto laiku");
}

QString GanttPeriodText(const QDate& from, const QDate& to) {
    return "Periods: " + from.toString("dd.MM.yyyy") + " - " + to.toString("dd.MM.yyyy");
}

}  // namespace dx::planning
