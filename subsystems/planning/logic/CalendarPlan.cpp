/*
 * Lays out one agent's day in kPlanRows half-hour rows starting at 07:00. ReadPlan collects the
 * day's service and sales requests that are not rejected, sorted by start minutes, and
 * PlaceEntries puts each into the row of its start and, for service requests, marks the rows below
 * that its duration covers. Row times and the texts shown all come from the row number through
 * rowMinutes and clock.
 */
#include "planning/logic/CalendarPlan.h"

#include <algorithm>
#include <cmath>

#include "db/Database.h"
#include "db/Statement.h"
#include "util/Times.h"

namespace dx::planning {

namespace {

constexpr int kFirstRowMinutes = 7 * 60;

// Row r starts 420 + 30r minutes after midnight; the last row, 30, starts at 1320, which is 22:00.
int rowMinutes(int row) { return kFirstRowMinutes + 30 * row; }

// Two zero-padded digits each: 450 minutes gives "07:30".
QString clock(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QChar('0'))
        .arg(minutes % 60, 2, 10, QChar('0'));
}

std::optional<int> minutesOf(const QString& time) {
    if (util::IsBlankTime(time) || !util::IsValidTime(time)) return std::nullopt;
    const util::HoursMinutes t = util::SplitTime(time);
    return t.hours * 60 + t.minutes;
}

}  // namespace

QString PlanRowTime(int row) { return clock(rowMinutes(row)); }

// Worked values: 0.5 h gives 0 (whole hours 0); 1.0 gives 1; 1.5 gives 1 + 1 = 2; 2.75 gives 3 + 1
// + 1 = 5. The 0.009 margin keeps stored fractions such as 2.0000001 from adding a row.
int ContinuationRows(double d) {
    const double h = std::trunc(d);
    if (h <= 0) return 0;
    int count = int(2 * h - 1);
    if (d - h > 0.009) ++count;
    if (d - h - 0.5 > 0.009) ++count;
    return count;
}

PlanDay PlaceEntries(const std::vector<PlanEntry>& entries) {
    PlanDay day;
    const int last = kPlanRows - 1;
    for (const PlanEntry& e : entries) {
        const std::optional<int> s = minutesOf(e.start);
        if (!s) continue;
        int row = -1;
        // Row r takes starts from rowMinutes(r) up to but not including rowMinutes(r + 1): 09:45
        // (585) falls in row 5 (570 to 599).
        for (int r = 0; r < last; ++r)
            if (rowMinutes(r) <= *s && *s < rowMinutes(r + 1)) row = r;
        // The last row also takes 22:30 itself; starts before 07:00 or after 22:30 find no row and
        // are skipped.
        if (row < 0 && rowMinutes(last) <= *s && *s <= rowMinutes(last) + 30) row = last;
        if (row < 0) continue;

        const bool service = e.flag == "SP";
        const QString notesLabel =
            row == last ? QStringLiteral(") piezimes: ")
                        : (service ? QStringLiteral(") piezimes:") : QStringLiteral(") piezimes "));
        QString text = "klients: '" + e.client + "' (plan. laiks: " + clock(*s);
        // Only service requests show a duration, and a missing one is shown as 0.
        if (service) text += " plan. ilgums: " + util::HoursToTime(e.duration.value_or(0));
        text += notesLabel + e.notes;

        PlanRow& start = day[size_t(row)];
        // The whole row is replaced, so a later entry starting in the same row hides the earlier
        // one.
        start = PlanRow{e.isn, e.flag, text, true, false};
        if (!service || row == last) continue;
        const int below = ContinuationRows(e.duration.value_or(0));
        // A service request at 09:00 (row 4) lasting 1.5 h marks rows 5 and 6, covering up to
        // 10:30; rows past the last are cut off, and continuations also overwrite other entries'
        // start rows.
        for (int r = row + 1; r <= std::min(row + below, last); ++r)
            day[size_t(r)] = PlanRow{e.isn, e.flag, {}, true, true};
    }
    return day;
}

std::vector<PlanEntry> ReadPlan(db::Database& db, int agent, const QDate& day) {
    std::vector<PlanEntry> entries;
    // DAY and NEXT_DAY bound the day half-open, so stored values that carry a time of day still
    // fall on their date.
    auto read = [&](const QString& sql, const QString& flag) {
        db::Statement st(db, db.readTransaction(), sql);
        st.set("AGENT", agent);
        st.set("DAY", day);
        st.set("NEXT_DAY", day.addDays(1));
        st.execute();
        while (st.next()) {
            PlanEntry e;
            e.isn = st.value(0).toInt();
            e.flag = flag;
            e.start = st.value(1).toString();
            // A null duration stays empty, and PlaceEntries then treats it as zero.
            if (!st.value(2).isNull()) e.duration = st.value(2).toDouble();
            e.notes = st.value(3).toString();
            e.client = st.value(4).toString();
            entries.push_back(std::move(e));
        }
    };
    read("SELECT P.ISN, P.PLAN_LAIKS, P.PLAN_ILGUMS, P.PIEZIMES, K.GNOS FROM O_SERVIS_PIET P "
         "JOIN N_KLIENT K ON K.ISN = P.ISKLIENT WHERE P.ISIZPILDITAJS = :AGENT "
         "AND P.PLAN_DAT >= :DAY AND P.PLAN_DAT < :NEXT_DAY "
         "AND (P.NOR_STATUS IS NULL OR P.NOR_STATUS <> 'T') ORDER BY P.PLAN_LAIKS, P.ISN",
         "SP");
    read("SELECT R.ISN, R.PLAN_LAIKS, CAST(NULL AS DOUBLE PRECISION), R.PIEZIMES, K.GNOS "
         "FROM O_REALIZ_PIET R JOIN N_KLIENT K ON K.ISN = R.ISKLIENT "
         "WHERE R.ISIZPILDITAJS = :AGENT AND R.PLAN_DAT >= :DAY AND R.PLAN_DAT < :NEXT_DAY "
         "AND (R.NOR_STATUS IS NULL OR R.NOR_STATUS <> 'T') ORDER BY R.PLAN_LAIKS, R.ISN",
         "RP");
    // The statements order by the stored text; this sort compares minutes, so entries come in time
    // order whatever the text's form. Invalid times count as -1 and come first. Being stable, it
    // keeps service before sales at equal times.
    std::stable_sort(entries.begin(), entries.end(), [](const PlanEntry& a, const PlanEntry& b) {
        return minutesOf(a.start).value_or(-1) < minutesOf(b.start).value_or(-1);
    });
    return entries;
}

}  // namespace dx::planning
