/*
 * Does month arithmetic on QDate and reads a date typed as three texts. ReadTypedDate sorts the
 * texts into a TypedDate kind, and TypedDateRefusal turns the kinds that are refused into a
 * message for the field. Both take the accepted years by default from one file-level value: 2000
 * to 2099 until SetTypedYears replaces it.
 */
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
    // Example: January of year -1 is index -12, and one month back gives -13. The year is then
    // -((13 + 11) / 12) = -2 and the month is -13 + 24 + 1 = 12, so the result falls in December
    // of year -2.
    const int month = int(index - year * 12 + 1);
    // A year an int does not hold is past what QDate can name.
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return QDate();
    // Example: 31 January 2026 plus one month gives index 24313, year 2026 and month 2. Since 31
    // February is invalid, the result is 1 February 2026.
    const QDate sameDay(int(year), month, date.day());
    return sameDay.isValid() ? sameDay : QDate(int(year), month, 1);
}

namespace {
// Holds the struct defaults, 2000 to 2099, until a call to SetTypedYears.
AcceptedYears g_typedYears;
}  // namespace

const AcceptedYears& TypedYears() { return g_typedYears; }

void SetTypedYears(const AcceptedYears& years) { g_typedYears = years; }

TypedDate ReadTypedDate(const QString& day, const QString& month, const QString& year,
                        const AcceptedYears& years) {
    using Kind = TypedDate::Kind;
    const QString d = day.trimmed(), m = month.trimmed(), y = year.trimmed();
    // Only when all three parts are blank; a single blank part gives Incomplete, because toInt
    // fails on empty text.
    if (d.isEmpty() && m.isEmpty() && y.isEmpty()) return {Kind::Empty, {}};
    bool okDay = false, okMonth = false, okYear = false;
    const int dayNumber = d.toInt(&okDay);
    const int monthNumber = m.toInt(&okMonth);
    int yearNumber = y.toInt(&okYear);
    // A year of 1 or 3 digits is Incomplete, even when it is a number.
    if (!okDay || !okMonth || !okYear || (y.size() != 2 && y.size() != 4))
        return {Kind::Incomplete, {}};
    // For example, "26" becomes 2026.
    if (y.size() == 2) yearNumber += 2000;
    const QDate date(yearNumber, monthNumber, dayNumber);
    // QDate refuses day or month numbers out of range, for example 31.02.2026.
    if (!date.isValid()) return {Kind::NoSuchDate, {}};
    // The date is kept, so a caller can still show what was typed.
    if (yearNumber < years.first || yearNumber > years.last) return {Kind::YearOutside, date};
    return {Kind::Date, date};
}

QString TypedDateRefusal(const TypedDate& typed, const QString& caption, const QString& shown,
                         const AcceptedYears& years) {
    // Empty and Date are not refusals and give empty text.
    switch (typed.kind) {
        case TypedDate::Kind::Incomplete:
            return QString("Laukā \"%1\" datums nav ievadīts pilnībā: %2.").arg(caption, shown);
        case TypedDate::Kind::NoSuchDate:
            return QString("Laukā \"%1\" ievadītais datums %2 neeksistē.").arg(caption, shown);
        case TypedDate::Kind::YearOutside:
            return QString("Laukā \"%1\" gadam jābūt no %2 līdz %3 (ievadīts %4).")
                .arg(caption)
                .arg(years.first)
                .arg(years.last)
                .arg(shown);
        case TypedDate::Kind::Empty:
        case TypedDate::Kind::Date:
            break;
    }
    return {};
}

}  // namespace dx::util
