/*
 * Builds the staff availability table and the drive-to line. ReadTimeTable reads each agent who
 * has a user account together with at most one day mark in a single query, and passes each to
 * ComputeAgentTime. That function turns the mark into presence, a vacation date, a marked
 * half-hour slot or the late column, coloured by how the return time compares with now.
 * ReferenceTime picks the time an agent's line refers to, and DriveToLine lists the agent's open
 * requests planned today up to that time.
 */
#include "planning/logic/TimeTable.h"

#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "util/Times.h"

namespace dx::planning {

namespace {

// 08:30, the first slot, in minutes since midnight (510).
constexpr int kFirstSlotMinutes = 8 * 60 + 30;

int minutesOf(const QTime& t) { return t.hour() * 60 + t.minute(); }

// The date column may arrive as a date or as a date-time; only the date is kept.
QDate dateOf(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

}  // namespace

QStringList SlotTitles() {
    QStringList titles;
    for (int i = 0; i < kSlotCount; ++i) {
        // Slot i starts 30 * i minutes after 08:30, so the last one (i = 19) starts at 510 + 570 =
        // 1080, "18:00".
        const int m = kFirstSlotMinutes + 30 * i;
        titles << QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10,
                                                                              QChar('0'));
    }
    return titles;
}

AgentTime ComputeAgentTime(int isn, const QString& name, const std::optional<DayMark>& mark,
                           const QTime& now) {
    AgentTime a;
    a.isn = isn;
    a.name = name;
    // With no mark, every slot stays None and nothing else is set.
    if (!mark) return a;
    switch (mark->kind) {
        case 0:
            a.present = true;
            break;
        case 2:
            a.vacation = mark->date.toString("dd.MM.yyyy");
            break;
        case 1: {
            // An away mark without a valid return time marks nothing.
            if (!util::IsValidTime(mark->timeEnd)) break;
            const util::HoursMinutes t = util::SplitTime(mark->timeEnd);
            const int back = t.hours * 60 + t.minutes;
            const int current = minutesOf(now);
            SlotState state = SlotState::Expected;
            // The later assignment wins. With now 09:50, returns at 10:00 and at 09:50 are both
            // Soon, one at 09:40 is Overdue, and one more than 15 minutes ahead stays Expected.
            if (back - current <= 15) state = SlotState::Soon;
            if (back < current) state = SlotState::Overdue;
            // Hours from 19 on go to the late column; any 18:xx time still lands in a slot.
            if (t.hours > 18) {
                a.notToday = state;
            } else {
                // Minutes round down to the half hour: 09:40 gives 570 and index (570 - 510) / 30
                // = 2, "09:30"; 18:45 gives index 20, clamped to 19, "18:00".
                const int slotStart = t.hours * 60 + (t.minutes >= 30 ? 30 : 0);
                const int index = std::clamp((slotStart - kFirstSlotMinutes) / 30, 0,
                                             kSlotCount - 1);
                // Times before 08:30 go to the first slot.
                a.halfHours[size_t(slotStart < kFirstSlotMinutes ? 0 : index)] = state;
            }
            break;
        }
        default:
            break;
    }
    return a;
}

std::vector<AgentTime> ReadTimeTable(db::Database& db, const QDate& today, const QTime& now) {
    // For each agent, the subquery picks the highest-ISN mark among today's present and away marks
    // and vacation marks dated today or later. The LEFT JOIN keeps agents without such a mark,
    // whose kind column is then null.
    db::Statement st(db, db.readTransaction(),
                     "SELECT A.ISN, A.GNOS, M.DATU_VEIDS, M.TIME_END, M.DATUMS FROM N_AGENTS A "
                     "LEFT JOIN O_SERVIS_IZP M ON M.ISN = (SELECT MAX(I.ISN) FROM O_SERVIS_IZP I "
                     "WHERE I.ISAGENTS = A.ISN AND ((I.DATUMS >= :DAY AND I.DATUMS < :NEXT_DAY "
                     "AND I.DATU_VEIDS IN (0, 1)) OR (I.DATU_VEIDS = 2 AND I.DATUMS >= :DAY))) "
                     "WHERE EXISTS (SELECT 1 FROM O_USERS U WHERE U.ISAGENTS = A.ISN) "
                     "ORDER BY " +
                         db::LatvianOrder("A.GNOS") + ", A.ISN");
    st.set("DAY", today);
    // The day is the half-open span [today, today + 1), so DATUMS values carrying a time of day
    // still fall inside it.
    st.set("NEXT_DAY", today.addDays(1));
    st.execute();
    std::vector<AgentTime> table;
    while (st.next()) {
        std::optional<DayMark> mark;
        // A null kind means no mark was joined.
        if (!st.value(2).isNull())
            mark = DayMark{st.value(2).toInt(), st.value(3).toString(), dateOf(st.value(4))};
        table.push_back(ComputeAgentTime(st.value(0).toInt(), st.value(1).toString(), mark, now));
    }
    return table;
}

QTime ReferenceTime(const AgentTime& agent, const QTime& now) {
    // The first marked slot gives its start time; index 2, for example, gives 09:30.
    for (int i = 0; i < kSlotCount; ++i)
        if (agent.halfHours[size_t(i)] != SlotState::None)
            return QTime(0, 0).addSecs((kFirstSlotMinutes + 30 * i) * 60);
    // Without a marked slot, now is used with its seconds dropped.
    return QTime(now.hour(), now.minute());
}

QString DriveToLine(db::Database& db, int agent, const QDate& today, const QTime& reference) {
    db::Statement st(db, db.readTransaction(),
                     "SELECT P.NUMURS, P.PLAN_LAIKS, K.GNOS FROM O_SERVIS_PIET P "
                     "JOIN N_KLIENT K ON K.ISN = P.ISKLIENT "
                     "WHERE P.ISIZPILDITAJS = :AGENT AND P.PLAN_DAT >= :DAY "
                     "AND P.PLAN_DAT < :NEXT_DAY "
                     "AND (P.STATUSS IS NULL OR P.STATUSS <> 'Ir izpildīts.') "
                     "AND (P.NOR_STATUS IS NULL OR P.NOR_STATUS <> 'T') "
                     "ORDER BY P.PLAN_LAIKS, P.ISN");
    st.set("AGENT", agent);
    st.set("DAY", today);
    st.set("NEXT_DAY", today.addDays(1));
    st.execute();
    struct Found {
        int minutes;
        QString text;
    };
    std::vector<Found> found;
    const int limit = minutesOf(reference);
    while (st.next()) {
        const QString time = st.value(1).toString();
        if (!util::IsValidTime(time)) continue;
        const util::HoursMinutes t = util::SplitTime(time);
        const int minutes = t.hours * 60 + t.minutes;
        // Requests at 00:00 and those planned after the reference time are left out.
        if (minutes == 0 || minutes > limit) continue;
        found.push_back({minutes, QStringLiteral(" piet. num: %1 '%2' plan laiks: %3; ")
                                      .arg(st.value(0).toString().trimmed(),
                                           st.value(2).toString(), time)});
    }
    // With nothing found the line is an empty string, not the bare prefix.
    if (found.empty()) return {};
    // The SQL orders by the stored text. Sorting again on minutes orders the times numerically,
    // and the stable sort keeps the ISN order among equal times.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.minutes < b.minutes; });
    QString line = "Izbraucis pie:";
    for (const Found& f : found) line += f.text;
    return line;
}

}  // namespace dx::planning
