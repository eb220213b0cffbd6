#pragma once

#include <QDate>
#include <QString>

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

/// A date as the user typed it into a date field: day, month and year texts
/// (blanks allowed around digits; a two-digit year is of this century).
struct TypedDate {
    enum class Kind {
        Empty,        ///< nothing typed: no date
        Incomplete,   ///< some parts missing or not numbers
        NoSuchDate,   ///< 31.02.2026
        YearOutside,  ///< a year outside the accepted years
        Date,         ///< `date` is the date typed
    };
    Kind kind = Kind::Empty;
    QDate date;
};

/// The years a typed date may fall in.
struct AcceptedYears {
    int first = 2000;
    int last = 2099;
    bool operator==(const AcceptedYears&) const = default;
};

/// The years typed dates are taken in: the database's setting once a login
/// has read it (SetTypedYears), 2000 to 2099 before. GUI thread.
const AcceptedYears& TypedYears();
void SetTypedYears(const AcceptedYears& years);

TypedDate ReadTypedDate(const QString& day, const QString& month, const QString& year,
                        const AcceptedYears& years = TypedYears());

/// The message refusing `typed` (not Empty or Date) in the field `caption`.
QString TypedDateRefusal(const TypedDate& typed, const QString& caption, const QString& shown,
                         const AcceptedYears& years = TypedYears());

}  // namespace dx::util
