// Padding of texts and the calendar helpers.
#include <gtest/gtest.h>

#include <limits>

#include "support/QStringPrinter.h"
#include "util/Dates.h"
#include "util/Optional.h"
#include "util/Text.h"

using namespace dx::util;

namespace {
// Parses dd.MM.yyyy, so "10.02.2008" is 10 February 2008.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), "dd.MM.yyyy"); }
}  // namespace

TEST(Text, SpacesAndPadLeft15) {
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    // A negative count gives empty text, the same as zero.
    EXPECT_EQ(Spaces(-4), "");

    // PadLeft15 right-aligns a text in 15 characters: "1" gets 14 leading blanks, and a text
    // already 15 or more characters long comes back unchanged.
    const struct {
        QString in, out;
    } pads[] = {
        {"", "               "},
        {"1", "              1"},
        {"12345", "          12345"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "1234567890123456"},  // longer texts stay whole
        {"  7", "              7"},                // existing blanks count towards the width
    };
    for (const auto& c : pads) {
        EXPECT_EQ(PadLeft15(c.in), c.out) << qPrintable(c.in);
    }
    // The padded number compares equal to what the 15-character number column holds.
    EXPECT_EQ(PadLeft15(QString::number(42)).size(), 15);
}

TEST(Dates, MonthBounds) {
    const struct {
        const char *date, *first, *last;
    } cases[] = {
        {"10.12.2007", "01.12.2007", "31.12.2007"}, {"10.02.2008", "01.02.2008", "29.02.2008"},
        {"28.02.2007", "01.02.2007", "28.02.2007"}, {"01.04.2024", "01.04.2024", "30.04.2024"},
        {"31.01.2024", "01.01.2024", "31.01.2024"},
    };
    // Both bounds are checked for each date. 2008 is a leap year, so its February ends on the
    // 29th, while 2007's ends on the 28th. A date already on the first or last day maps to itself.
    for (const auto& c : cases) {
        EXPECT_EQ(FirstDayOfMonth(d(c.date)), d(c.first)) << c.date;
        EXPECT_EQ(LastDayOfMonth(d(c.date)), d(c.last)) << c.date;
    }
    EXPECT_EQ(YearOf(d("10.12.2007")), 2007);
    EXPECT_EQ(MonthOf(d("10.12.2007")), 12);
    // An invalid date in gives an invalid date out.
    EXPECT_FALSE(LastDayOfMonth(QDate()).isValid());
}

TEST(Dates, AddMonthsCarriesTheYearAndFallsBackToDayOne) {
    const struct {
        const char* date;
        int months;
        const char* expected;
    } cases[] = {
        {"31.01.2007", 1, "01.02.2007"},  // no 31 February: day 1 of the target month
        {"15.11.2007", 3, "15.02.2008"},   {"15.01.2007", -1, "15.12.2006"},
        {"31.03.2007", -1, "01.02.2007"},  {"29.02.2008", 12, "01.02.2009"},
        {"29.02.2008", 48, "29.02.2012"},  {"30.12.2007", -24, "30.12.2005"},
        {"15.06.2007", -18, "15.12.2005"}, {"15.06.2007", 0, "15.06.2007"},
        {"31.05.2007", 1, "01.06.2007"},
    };
    // The day is kept when the target month has it; otherwise it becomes day 1 of that month, not
    // the month's last day. 29.02.2008 plus 12 months lands in February 2009, which has no 29th,
    // so the result is 01.02.2009. Plus 48 months reaches leap year 2012, which keeps the 29th.
    for (const auto& c : cases)
        EXPECT_EQ(AddMonths(d(c.date), c.months), d(c.expected)) << c.date << " " << c.months;
}

// QDate reaches years an int barely holds: month arithmetic near those ends,
// or with any int of months, stays exact or gives an invalid date.
TEST(Dates, MonthArithmeticAtTheEndsOfTheCalendar) {
    const int maxYear = std::numeric_limits<int>::max();
    const int minYear = std::numeric_limits<int>::min();
    // No month is added here, so December of the last int year and January of the first still give
    // day 31.
    EXPECT_EQ(LastDayOfMonth(QDate(maxYear, 12, 5)), QDate(maxYear, 12, 31));
    EXPECT_EQ(LastDayOfMonth(QDate(minYear, 1, 5)), QDate(minYear, 1, 31));
    const struct {
        QDate date;
        int months;
        QDate expected;  // invalid: past what QDate can name
    } cases[] = {
        {QDate(maxYear, 11, 30), 1, QDate(maxYear, 12, 30)},
        {QDate(maxYear, 12, 1), 1, QDate()},
        {QDate(minYear, 1, 1), -1, QDate()},
        {QDate(2024, 1, 31), std::numeric_limits<int>::max(), QDate(178958994, 8, 31)},
        {QDate(maxYear, 12, 31), std::numeric_limits<int>::max(), QDate()},
        {QDate(minYear, 1, 31), std::numeric_limits<int>::min(), QDate()},
    };
    // Stepping past December of the last year, or before January of the first, gives an invalid
    // date rather than a wrapped year. For the int-max case, 2147483647 months is 178956970 years
    // and 7 months. January 2024 therefore moves to August of year 178958994, and since August has
    // a 31st, the day stays.
    for (const auto& c : cases)
        EXPECT_EQ(AddMonths(c.date, c.months), c.expected)
            << c.date.year() << "-" << c.date.month() << " " << c.months;
}

TEST(OptionalValues, ANumberOrAKeyReadFromADatabaseValue) {
    const struct {
        QVariant value;
        std::optional<int> number, key;
    } cases[] = {
        {QVariant(), std::nullopt, std::nullopt},
        {QVariant(QMetaType(QMetaType::Int)), std::nullopt, std::nullopt},  // NULL
        {7, 7, 7},
        {"12", 12, 12},
        {0, 0, std::nullopt},
        {-1, -1, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
    };
    // OptionalInt yields any value that reads as an integer, 0 and -1 included; a missing, NULL or
    // non-numeric value gives nullopt. OptionalKey also drops values that are not above zero, so 0
    // and -1 count as no key.
    for (const auto& c : cases) {
        EXPECT_EQ(OptionalInt(c.value), c.number) << qPrintable(c.value.toString());
        EXPECT_EQ(OptionalKey(c.value), c.key) << qPrintable(c.value.toString());
    }
}
