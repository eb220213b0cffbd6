#pragma once

#include <QDate>

namespace dx::util {

/// Day 1 of the date's month.
QDate FirstDayOfMonth(const QDate& date);
/// The last day of the date's month.
QDate LastDayOfMonth(const QDate& date);
int YearOf(const QDate& date);
int MonthOf(const QDate& date);

/// The same day `months` months later (earlier when negative), the year
/// carried either way. When the target month has no such day (31 April) the
/// result is day 1 of the target month, not its last day.
/// An invalid date, and a result beyond the years QDate holds, give an
/// invalid date.
QDate AddMonths(const QDate& date, int months);

}  // namespace dx::util
