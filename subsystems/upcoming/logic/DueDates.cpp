/*
 * Computes a plan's next due date in C++ and, with the same rule, as an SQL CASE for the list's
 * statement.
 */
#include "upcoming/logic/DueDates.h"

#include <QString>

namespace dx::upcoming {

QDate LastCountedVisit(int kind, const std::vector<ItemVisit>& visits) {
    QDate last;
    for (const ItemVisit& v : visits)
        if (v.kind == kind && !v.rejected && v.date.isValid() && (!last.isValid() || v.date > last))
            last = v.date;
    return last;
}

QDate NextDueDate(const QDate& start, int months, const QDate& lastVisit) {
    if (!lastVisit.isValid()) return start;
    const QDate next = lastVisit.addMonths(months);
    // For example, take a start of 1 March and an interval of 6 months. A last visit on 10 January
    // gives 10 July. A last visit on 1 June the year before gives 1 December, which is before the
    // start, so the result is 1 March.
    return start.isValid() && start > next ? start : next;
}

QString NextDueDateSql(const QString& start, const QString& months, const QString& lastVisit) {
    // DATEADD keeps a day the target month lacks on that month's last day,
    // as QDate::addMonths does.
    return QString(
               "CASE WHEN %3 IS NULL THEN %1 WHEN DATEADD(MONTH, %2, %3) < %1 THEN %1 "
               "ELSE DATEADD(MONTH, %2, %3) END")
        .arg(start, months, lastVisit);
}

}  // namespace dx::upcoming
