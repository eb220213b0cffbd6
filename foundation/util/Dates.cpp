#include "util/Dates.h"

#include <limits>

namespace dx::util {

QDate FirstDayOfMonth(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LastDayOfMonth(const QDate& date) {
    // Read from the month itself, so the last month QDate holds has one too.
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate();
}

int YearOf(const QDate& date) { return date.year(); }

int MonthOf(const QDate& date) { return date.month(); }

QDate AddMonths(const QDate& date, int months) {
    if (!date.isValid()) return QDate();
    // Counted in 64 bits: QDate's years reach far beyond what an int of
    // months holds.
    const qint64 index = qint64(date.year()) * 12 + (date.month() - 1) + months;
    // Floor division, so that months before January carry into the year below.
    const qint64 year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = int(index - year * 12 + 1);
    // A year an int does not hold is past what QDate can name.
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return QDate();
    const QDate sameDay(int(year), month, date.day());
    return sameDay.isValid() ? sameDay : QDate(int(year), month, 1);
}

}  // namespace dx::util
