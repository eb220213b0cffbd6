#pragma once

#include <QDate>
#include <vector>

namespace dx::upcoming {

/// An execution sheet of a serial item's request, as a maintenance plan
/// reads it: its date, its activity kind and whether the sheet or its
/// request was rejected.
struct ItemVisit {
    QDate date;
    int kind = 0;
    bool rejected = false;
};

/// The date of the item's last visit that counts for a plan of `kind`: a
/// sheet of that kind, not rejected; invalid when there is none. The visits
/// are the item's own, whichever client the request was for: a plan follows
/// its item.
QDate LastCountedVisit(int kind, const std::vector<ItemVisit>& visits);

/// The next maintenance of a plan starting on `start` every `months` months:
/// the plan's start while no visit counts, else `months` months after the
/// last visit (a day the target month lacks becomes its last day: 31
/// January and one month is 28 or 29 February), never before the start.
QDate NextDueDate(const QDate& start, int months, const QDate& lastVisit);

/// The SQL expression of NextDueDate over the columns `start`, `months` and
/// `lastVisit` (the list's statement computes the same date).
QString NextDueDateSql(const QString& start, const QString& months, const QString& lastVisit);

}  // namespace dx::upcoming
