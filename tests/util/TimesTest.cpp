// Time-of-day texts and hour arithmetic, including the clock-dependent rules
// under a fixed clock.
#include <gtest/gtest.h>

#include <limits>

#include "support/QStringPrinter.h"
#include "util/Clock.h"
#include "util/Times.h"

using namespace dx::util;

namespace {
// Builds a moment on one fixed day, 5 March 2024, so the clock tests depend only on the time of
// day given.
QDateTime at(int h, int m, int s = 0) { return QDateTime(QDate(2024, 3, 5), QTime(h, m, s)); }
}  // namespace

TEST(Times, SplitTimeReadsTwoWholeNumbers) {
    const struct {
        QString text;
        HoursMinutes expected;
    } cases[] = {
        {"08:30", {8, 30}}, {" 8:05", {8, 5}}, {"24:00", {24, 0}}, {"7:5", {7, 5}}, {"10:75", {10, 75}},
    };
    // SplitTime splits at the colon, trims each side and reads whole numbers without range checks,
    // so "24:00" and "10:75" come back as given.
    for (const auto& c : cases) EXPECT_EQ(SplitTime(c.text), c.expected) << qPrintable(c.text);

    // A missing colon, an empty side, a sign, a decimal point or a second colon throws
    // ConversionError.
    for (const QString bad : {"", "0830", ":", "  :  ", "ab:cd", "8:", ":30", "-1:30", "8:30:00", "+8:30", "8.5:00"})
        EXPECT_THROW(SplitTime(bad), ConversionError) << qPrintable(bad);
}

TEST(Times, ValidAndBlankTimes) {
    const struct {
        QString text;
        bool valid, blank;
    } cases[] = {
        {"00:00", true, false},  {"23:59", true, false},  {"24:00", true, false},
        {"24:30", true, false},  // the hour may be 24 whatever the minutes
        {"7:5", true, false},    {"25:00", false, false}, {"10:75", false, false},
        {"10:60", false, false}, {":", false, true},      {"  :  ", false, true},
        {" : ", false, true},    {"", false, false},      {"abc", false, false},
        {"08 00", false, false}, {"-1:00", false, false},
    };
    // IsValidTime adds the ranges, hours 0 to 24 and minutes 0 to 59, so "10:60" and "25:00" fail.
    // IsBlankTime holds only for a colon with nothing but spaces around it; empty text is neither
    // valid nor blank.
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidTime(c.text), c.valid) << qPrintable(c.text);
        EXPECT_EQ(IsBlankTime(c.text), c.blank) << qPrintable(c.text);
    }
}

TEST(Times, TimeToHoursAndBack) {
    const struct {
        QString text;
        double hours;
    } toHours[] = {
        {"07:45", 7.75}, {"00:00", 0}, {"24:00", 24}, {"7:30", 7.5}, {"12:01", 12 + 1 / 60.0},
    };
    // Hours are the hour part plus the minutes over 60: "07:45" is 7 + 45/60 = 7.75.
    for (const auto& c : toHours) EXPECT_DOUBLE_EQ(TimeToHours(c.text), c.hours) << qPrintable(c.text);
    // A blank time has no number to read, so it throws.
    EXPECT_THROW(TimeToHours("  :  "), ConversionError);

    const struct {
        double hours;
        QString text;
    } toText[] = {
        {7.75, "07:45"},  {0, "00:00"},      {24, "24:00"},    {1.5, "01:30"},
        {123.25, "123:15"}, {1.1, "01:06"},
        {1.9999, "02:00"},  // 59.994 minutes round to 60 and carry into the hours
        {2.125, "02:08"},   // 7.5 minutes: halves go to the even minute
        {2.375, "02:22"},   // 22.5 minutes
        {0.625, "00:38"},   // 37.5
        {0.875, "00:52"},   // 52.5
        {-1.5, "-01:30"},   {-0.0001, "00:00"},
    };
    // HoursToTime pads hours and minutes to two digits but lets hours go past 24. The fraction
    // becomes minutes rounded half to even: 2.125 h is 7.5 min and shows 08, while 2.375 h is 22.5
    // min and shows 22. -0.0001 h rounds to zero minutes and shows no minus sign.
    for (const auto& c : toText) EXPECT_EQ(HoursToTime(c.hours), c.text) << c.hours;

    // Every whole minute of a day survives the round trip.
    for (int m = 0; m <= 24 * 60; ++m) {
        // Builds every text from 00:00 to 24:00 inclusive, 1441 in all; ASSERT_EQ stops at the
        // first mismatch.
        const QString text = QString("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
        ASSERT_EQ(HoursToTime(TimeToHours(text)), text);
    }
}

TEST(Times, DecimalHoursToClock) {
    const struct {
        QString decimal, clock;
    } cases[] = {
        {"1.5", "1:30"},   {"8", "8:00"},     {"7.50", "7:30"},   {"0.33", "0:20"},
        {"-0.5", "-0:30"}, {"7.25", "7:15"},  {"10.05", "10:03"},
        {"0.125", "0:08"},  // 7.5 minutes: here halves go away from zero
        {"0.375", "0:23"},  {"1.99", "1:59"},
        {"1.9999", "2:00"}, // minutes rounding to 60 carry into the hours
        {"-1.9999", "-2:00"}, {"12.", "12:00"}, {".5", "0:30"}, {" 2.5 ", "2:30"},
    };
    // DecimalHoursToClock leaves hours unpadded and pads minutes to two digits. Unlike
    // HoursToTime, it rounds halves away from zero, so 0.375 h (22.5 min) gives 0:23. "10.05" is 3
    // minutes, and surrounding blanks and a point with digits on only one side are accepted.
    for (const auto& c : cases) EXPECT_EQ(DecimalHoursToClock(c.decimal), c.clock) << qPrintable(c.decimal);

    // A comma decimal, an exponent, a lone sign or point, a second point or a clock text throws.
    for (const QString bad : {"", "abc", "1,5", "1.2.3", "1e5", "-", ".", "1:30"})
        EXPECT_THROW(DecimalHoursToClock(bad), ConversionError) << qPrintable(bad);
}

TEST(Times, HoursAndMillisecondsBetween) {
    const struct {
        QString from, to;
        double hours;
        qint64 ms;
    } cases[] = {
        {"08:00", "08:15", 0.25, 900000},
        {"08:15", "08:00", -0.25, -900000},
        {"22:00", "02:00", -20, -72000000},  // no wrap past midnight: "to" is earlier
        {"23:00", "24:00", 1, 3600000},
        {"23:45", "24:00", 0.25, 900000},
        {"00:00", "24:00", 24, 86400000},
        {"08:07", "09:00", 53 / 60.0, 3180000},  // exact, not 3179999
        {"10:30", "10:30", 0, 0},
        {"8:00", "08:00", 0, 0},
        {"  :  ", "  :  ", 0, 0},  // equal texts are 0 without being read
    };
    // The result is "to" minus "from" with no wrap past midnight. Milliseconds are whole minutes
    // times 60000, so 08:07 to 09:00 is 53 × 60000 = 3180000 exactly.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(HoursBetween(c.from, c.to), c.hours) << qPrintable(c.from + "-" + c.to);
        EXPECT_EQ(MillisecondsBetween(c.from, c.to), c.ms) << qPrintable(c.from + "-" + c.to);
    }
    // One unreadable side throws even when the other is readable.
    EXPECT_THROW(HoursBetween("", "08:00"), ConversionError);
    EXPECT_THROW(MillisecondsBetween("08:00", "  :  "), ConversionError);
}

TEST(Times, PastAndWithinFifteenMinutesFollowTheClock) {
    {
        // FixedClock replaces Clock's moment for as long as it lives, so each block sets its own
        // "now". At 09:30:40 only hours and minutes count: "09:30" is not past but "09:29" is, and
        // "00:00" is past while "24:00" is not.
        FixedClock clock(at(9, 30, 40));
        const struct {
            QString text;
            bool past;
        } cases[] = {
            {"09:29", true}, {"09:30", false}, {"09:31", false}, {"08:59", true},
            {"10:00", false}, {"00:00", true}, {"24:00", false},
        };
        for (const auto& c : cases) EXPECT_EQ(IsPastTime(c.text), c.past) << qPrintable(c.text);
        // A blank time cannot be compared, so it throws.
        EXPECT_THROW(IsPastTime("  :  "), ConversionError);
    }
    {
        FixedClock clock(at(8, 0, 59));  // seconds do not count: "now" is 08:00
        const struct {
            QString text;
            bool within;
        } cases[] = {
            {"08:00", false}, {"08:01", true}, {"08:15", true}, {"08:16", false}, {"07:59", false},
        };
        // A time is within 15 minutes when it is after now and at most 15 minutes ahead: 08:01 to
        // 08:15 pass, while now itself, 08:16 and any earlier time do not.
        for (const auto& c : cases) EXPECT_EQ(IsWithin15Minutes(c.text), c.within) << qPrintable(c.text);
    }
    {
        // 24:00 is 10 minutes after 23:50, while 00:05 is read as the same day's early morning.
        FixedClock clock(at(23, 50));
        EXPECT_TRUE(IsWithin15Minutes("24:00"));
        EXPECT_FALSE(IsWithin15Minutes("00:05"));  // the next day's time is not ahead
    }
}

TEST(Clock, FixedMomentIsRestoredAndTheSystemClockIsTheDefault) {
    // The 2-second margin covers the time between reading Clock and reading the system clock.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 2);
    {
        // Nested clocks stack: the inner one hides the outer, and when it is destroyed the outer's
        // 07:00 on 5 March 2024 comes back.
        FixedClock outer(at(7, 0));
        {
            FixedClock inner(at(12, 0));
            EXPECT_EQ(Clock::time(), QTime(12, 0));
        }
        EXPECT_EQ(Clock::now(), at(7, 0));
        EXPECT_EQ(Clock::today(), QDate(2024, 3, 5));
    }
    // With both fixed clocks gone, Clock follows the system clock again.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 2);
}

// Stored times and durations can be anything; the arithmetic never
// overflows and gives the exact answer or a clamped one.
TEST(Times, AbsurdTimesAndHoursNeitherOverflowNorWrap) {
    // Nine-digit hours and minutes are read; their minutes exceed an int.
    EXPECT_DOUBLE_EQ(HoursBetween("0:00", "999999999:99"), 60000000039 / 60.0);
    // 999999999:99 is 999999999 × 60 + 99 = 60000000039 minutes, past int; times 60000 it still
    // fits qint64.
    EXPECT_EQ(MillisecondsBetween("0:00", "999999999:99"), qint64(60000000039) * 60000);
    // 999999999 hours and 999999999 minutes is 59999999940 + 999999999 = 60999999939 minutes,
    // negative because "to" is earlier.
    EXPECT_EQ(MillisecondsBetween("999999999:999999999", "0:0"), qint64(-60999999939) * 60000);
    {
        FixedClock clock(at(10, 0));
        // A time this far ahead is outside the window; its large minute count does not wrap back
        // into it.
        EXPECT_FALSE(IsWithin15Minutes("999999999:00"));
    }

    const struct {
        double hours;
        QString text;
    } shown[] = {
        {1e300, "9007199254740992:00"},  // clamped to the last exactly counted hour
        {-1e300, "-9007199254740992:00"},
        {9.3e18, "9007199254740992:00"},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {1e15 + 0.5, "1000000000000000:30"},
    };
    // Hours are clamped at 2^53 = 9007199254740992, above which a double no longer counts every
    // whole hour. Infinity and NaN give empty text. 1e15 + 0.5 is still exact and shows 30
    // minutes.
    for (const auto& c : shown) EXPECT_EQ(HoursToTime(c.hours), c.text) << c.hours;

    const struct {
        QString decimal, clock;
    } carried[] = {
        {"9223372036854775807.9999", "9223372036854775808:00"},
        {"999999999999999999999999.9999", "1000000000000000000000000:00"},
        {"-99.9999", "-100:00"},
    };
    // The carry works on the digits, so the hour may exceed qint64: 9223372036854775807.9999 has
    // 59.994 minutes, which round to 60 and add one hour to give ...808.
    for (const auto& c : carried)
        EXPECT_EQ(DecimalHoursToClock(c.decimal), c.clock) << qPrintable(c.decimal);
}
