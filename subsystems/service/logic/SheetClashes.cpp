/*
 * Finds the other records of the same agent whose time periods overlap a sheet's periods, and
 * turns them into a warning text. PeriodSpan maps a dated pair of hh:mm texts onto one minute
 * scale counted from Julian day zero, so spans of different days compare directly.
 * FindSheetClashes builds the sheet's own spans, reads the agent's records from the day before to
 * the day after, and keeps each record at its first period that overlaps any own span.
 * ClashMessage then writes one line per clash and ends with the question whether to save anyway.
 */
#include "service/logic/SheetClashes.h"

#include <algorithm>

#include "db/Database.h"
#include "db/Statement.h"
#include "service/logic/TimeText.h"

namespace dx::service {

namespace {

// Minutes per day; multiplied by a Julian day number, it places that day's minute 0 on the shared
// scale.
constexpr qint64 kDay = 24 * 60;

// DATUMS may come back as a date-time or a plain date; either way only the calendar day is kept.
QDate dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

// The four periods' columns, in the sheet's order.
const char* const kStartColumns[] = {"TIME_START", "TIME_START_CELA", "TIME_START_VIRS",
                                     "TIME_START_CELA_VIRS"};
const char* const kEndColumns[] = {"TIME_END", "TIME_END_CELA", "TIME_END_VIRS",
                                   "TIME_END_CELA_VIRS"};

// Only called for day marks: kind 0 shows the start, kind 1 with end "23:59" is an all-day
// absence, kind 1 otherwise shows the return time; any other kind falls to the dated absence text.
QString markText(const SheetClash& c) {
    switch (c.kind) {
        case 0: return QStringLiteral("dienas atzīmi \"Esmu uz vietas\" %1").arg(c.start);
        case 1:
            if (c.end == QLatin1String("23:59"))
                return QStringLiteral("dienas atzīmi \"Šodien nebūšu\" no %1").arg(c.start);
            return QStringLiteral("dienas atzīmi \"Būšu atpakaļ %1\" (no %2)").arg(c.end, c.start);
        default:
            return QStringLiteral("prombūtnes atzīmi %1 %2-%3")
                .arg(c.date.toString("dd.MM.yyyy"), c.start, c.end);
    }
}

}  // namespace

std::optional<TimeSpan> PeriodSpan(const QDate& date, const QString& start, const QString& end) {
    if (!date.isValid() || IsEmptyTime(start) || IsEmptyTime(end)) return std::nullopt;
    const std::optional<int> s = MinutesOfDay(start.trimmed());
    const std::optional<int> e = MinutesOfDay(end.trimmed());
    if (!s || !e || *s == *e) return std::nullopt;
    // Example: 08:00-10:00 on Julian day J gives from J*1440+480 and to J*1440+600.
    const qint64 base = date.toJulianDay() * kDay;
    TimeSpan span{base + *s, base + *e};
    // Example: 22:00-02:00 gives s=1320, e=120, so to becomes base+1560, four hours after from.
    if (*e < *s) span.to += kDay;  // over midnight
    return span;
}

std::vector<SheetClash> FindSheetClashes(db::Database& db, int isn, int agent, const QDate& date,
                                         const SheetTimes& times) {
    std::vector<SheetClash> clashes;
    // An agent below 2 counts as not chosen, so no query runs at all.
    if (agent < 2 || !date.isValid()) return clashes;
    std::vector<TimeSpan> own;
    for (Period p : kPeriods)
        if (auto span = PeriodSpan(date, times[p].start, times[p].end)) own.push_back(*span);
    // A sheet with no complete period cannot overlap anything, so the query is skipped.
    if (own.empty()) return clashes;

    QString columns;
    for (int i = 0; i < 4; ++i)
        columns += QStringLiteral(", I.%1, I.%2").arg(kStartColumns[i], kEndColumns[i]);
    db::Statement st(db, db.readTransaction(),
                     "SELECT I.ISN, I.DATUMS, I.DATU_VEIDS, K.GNOS" + columns +
                         " FROM O_SERVIS_IZP I LEFT JOIN N_KLIENT K ON K.ISN = I.ISKLIENT"
                         " WHERE I.ISAGENTS = :AGENT AND I.DATUMS >= :DAY_FROM AND I.DATUMS < :DAY_TO"
                         " AND I.ISN <> :ISN AND (I.NOR_STATUS IS NULL OR I.NOR_STATUS <> 'T')"
                         " ORDER BY I.DATUMS, I.TIME_START, I.ISN");
    st.set("AGENT", agent);
    // DAY_FROM one day back and DAY_TO two days ahead (exclusive) cover the day before, the day
    // and the day after, so periods running over either midnight are caught.
    st.set("DAY_FROM", date.addDays(-1));
    st.set("DAY_TO", date.addDays(2));
    st.set("ISN", isn);
    st.execute();
    while (st.next()) {
        SheetClash c;
        c.isn = st.value(0).toInt();
        c.date = dateOf(st.value(1));
        const QVariant kind = st.value(2);
        c.kind = kind.isNull() ? -1 : kind.toInt();
        // Kinds 0 to 2 are day marks; a NULL kind becomes -1 and is treated as a sheet.
        c.dayMark = c.kind >= 0 && c.kind <= 2;
        // A day mark speaks only of its own day.
        if (c.dayMark && c.date != date) continue;
        c.client = st.value(3).toString().trimmed();
        // A day mark compares only its first period; a sheet tries its four periods in column
        // order and stops at the first overlap, so each record is added once.
        const int periods = c.dayMark ? 1 : 4;
        for (int i = 0; i < periods; ++i) {
            // Column 4+2i is the start and 5+2i the end of period i, following the order the
            // SELECT appends them.
            const QString start = st.value(4 + 2 * i).toString().trimmed();
            const QString end = st.value(5 + 2 * i).toString().trimmed();
            const std::optional<TimeSpan> span = PeriodSpan(c.date, start, end);
            if (!span) continue;
            const bool overlaps = std::any_of(own.begin(), own.end(), [&](const TimeSpan& mine) {
                return SpansOverlap(mine, *span);
            });
            if (overlaps) {
                c.start = start;
                c.end = end;
                clashes.push_back(c);
                break;
            }
        }
    }
    return clashes;
}

QString ClashMessage(const std::vector<SheetClash>& clashes) {
    QStringList lines;
    for (const SheetClash& c : clashes) {
        QString what;
        if (c.dayMark) {
            what = markText(c);
        } else {
            what = QStringLiteral("izpildes lapu %1 %2-%3")
                       .arg(c.date.toString("dd.MM.yyyy"), c.start, c.end);
            if (!c.client.isEmpty()) what += " (" + c.client + ")";
        }
        lines << "Laiks pārklājas ar " + what + ".";
    }
    // A blank line separates the list from the question; with no clashes only the blank line and
    // the question remain.
    lines << QString() << QStringLiteral("Vai tomēr saglabāt?");
    return lines.join('\n');
}

}  // namespace dx::service
