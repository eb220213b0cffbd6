/*
 * Month-level helpers over QDate. An invalid input date gives an invalid result.
 */
#include "util/Dates.h"

namespace dx::util {

QDate FirstDayOfMonth(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LastDayOfMonth(const QDate& date) {
    // For example, 2024-02-15 gives 2024-02-01, then 2024-03-01, then 2024-02-29.
    return date.isValid() ? FirstDayOfMonth(date).addMonths(1).addDays(-1) : QDate();
}

int YearOf(const QDate& date) { return date.year(); }

int MonthOf(const QDate& date) { return date.month(); }

QDate AddMonths(const QDate& date, int months) {
    if (!date.isValid()) return QDate();
    const int index = date.year() * 12 + (date.month() - 1) + months;
    // Floor division, so that months before January carry into the year below.
    const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = index - year * 12 + 1;
    const QDate sameDay(year, month, date.day());
    // A day that the target month lacks falls back to day 1, not the last day, so 2024-03-31 plus
    // one month gives 2024-04-01.
    return sameDay.isValid() ? sameDay : QDate(year, month, 1);
}

}  // namespace dx::util
