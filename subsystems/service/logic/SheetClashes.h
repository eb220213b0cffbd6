#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "service/logic/SheetTimes.h"

namespace dx::db {
class Database;
}

namespace dx::service {

/// A stretch of an agent's time in minutes counted from a fixed day, so that
/// stretches of different days compare: [from, to). A period whose end lies
/// before its start runs over midnight into the next day.
struct TimeSpan {
    qint64 from = 0;
    qint64 to = 0;
    bool operator==(const TimeSpan&) const = default;
};

/// The span of one period dated `date`: nothing when either time is blank or
/// not a time of day, or when start and end are equal (a moment, not a
/// stretch). "24:00" is the end of the day.
std::optional<TimeSpan> PeriodSpan(const QDate& date, const QString& start, const QString& end);

/// True when the two spans share a minute; one ending where the other
/// starts does not.
inline bool SpansOverlap(const TimeSpan& a, const TimeSpan& b) {
    return a.from < b.to && b.from < a.to;
}

/// Another record of the same agent whose time overlaps the sheet's.
struct SheetClash {
    int isn = 0;
    bool dayMark = false;   ///< a day mark (kinds 0, 1, 2) rather than a sheet
    int kind = 0;           ///< DATU_VEIDS
    QDate date;
    QString start;          ///< the overlapping period of the other record
    QString end;
    QString client;         ///< the other sheet's client
    bool operator==(const SheetClash&) const = default;
};

/// The sheets and day marks of `agent` whose periods overlap the periods of
/// the sheet `isn` (0 for a sheet not yet saved) dated `date` with `times`:
/// other sheets of the day before, the day and the day after (periods run
/// over midnight), day marks of the same day. Rejected records are left
/// out, and so is everything for an agent not chosen (below 2). Each record
/// comes once, with its first overlapping period. Throws db::DbError.
std::vector<SheetClash> FindSheetClashes(db::Database& db, int isn, int agent, const QDate& date,
                                         const SheetTimes& times);

/// "Laiks pārklājas ar izpildes lapu 12.03.2024 08:00-10:00 (SIA Ābols)." and
/// so on for each, then the question "Vai tomēr saglabāt?".
QString ClashMessage(const std::vector<SheetClash>& clashes);

}  // namespace dx::service
