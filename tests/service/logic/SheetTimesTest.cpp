// The reactions between start, end and duration of the four periods of an
// execution sheet, and the gate that keeps them from running inside one
// another.
#include <gtest/gtest.h>

#include <limits>

#include "service/logic/SheetTimes.h"
#include "service/logic/TimeText.h"
#include "support/QStringPrinter.h"

using namespace dx::service;

namespace {

// Drives the three period reactions StartChanged, EndChanged and DurationTyped through a table of
// before/after sheets. For each case it checks the resulting fields and checks that every changed
// field is reported as a TimeWrite. The editing flag separates typing into a row from browsing to
// it: browsing only recomputes the duration, or leaves it alone for a typed duration.
// PeriodDuration and AddMinutes are also tested alone, including int extremes and absurd stored
// texts. The last test shows that holding a ReactionGate while fields are written keeps the end's
// reaction from running inside the start's.
constexpr Period N = Period::Normal;
constexpr Period T = Period::Travel;
constexpr Period O = Period::Overtime;
constexpr Period OT = Period::OvertimeTravel;

// Selects which of the three reaction functions react() calls for a case.
enum class Reaction { Start, End, Duration };

// One row of the table: the reaction runs on a copy of before with the given period and editing
// flag, and the copy must then equal after.
struct ReactionCase {
    const char* name;
    Reaction reaction;
    bool editing;
    Period period;
    SheetTimes before;  // the fields as the user left them
    SheetTimes after;   // the fields after the reaction
};

// Builds a sheet where only the Normal period has text; the other three periods keep their
// default-constructed fields.
SheetTimes normal(const QString& start, const QString& end, const QString& duration) {
    SheetTimes t;
    t[N] = {start, end, duration};
    return t;
}

// Adds the Travel, Overtime and Overtime travel ends to a Normal period; DurationTyped consults
// these ends when the start it needs is empty.
SheetTimes withEnds(const PeriodTimes& normalPeriod, const QString& travelEnd,
                    const QString& overtimeEnd, const QString& overtimeTravelEnd) {
    SheetTimes t;
    t[N] = normalPeriod;
    t[T].end = travelEnd;
    t[O].end = overtimeEnd;
    t[OT].end = overtimeTravelEnd;
    return t;
}

// Runs the case's reaction on times in place and returns the writes it reports, so the caller can
// check both the edited sheet and the write list.
std::vector<TimeWrite> react(const ReactionCase& c, SheetTimes& times) {
    switch (c.reaction) {
        case Reaction::Start:
            return StartChanged(times, c.period, c.editing);
        case Reaction::End:
            return EndChanged(times, c.period, c.editing);
        case Reaction::Duration:
            return DurationTyped(times, c.period, c.editing);
    }
    // Reached only for a Reaction value outside the three enumerators; it yields no writes.
    return {};
}

// Renders every period as start-end/duration joined by " | ", so a failing case shows the whole
// sheet and not just one field.
QString show(const SheetTimes& t) {
    QStringList parts;
    for (Period p : kPeriods) parts << t[p].start + "-" + t[p].end + "/" + t[p].duration;
    return parts.join(" | ");
}

}  // namespace

TEST(PeriodReactions, StartEndAndDuration) {
    const ReactionCase cases[] = {
        // Start changed while editing.
        {"start + typed duration gives the end", Reaction::Start, true, N,
         normal("08:00", "", "01:30"), normal("08:00", "09:30", "01:30")},
        {"the end wraps past midnight", Reaction::Start, true, N, normal("23:00", "", "02:00"),
         normal("23:00", "01:00", "02:00")},
        {"a cleared start is emptied and gets no end", Reaction::Start, true, N,
         normal("  :  ", "10:00", "01:00"), normal("", "10:00", "01:00")},
        {"without a duration the duration is end - start", Reaction::Start, true, N,
         normal("08:00", "12:00", "  :  "), normal("08:00", "12:00", "04:00")},
        {"an end before the start shows the distance", Reaction::Start, true, N,
         normal("13:00", "12:00", ""), normal("13:00", "12:00", "01:00")},
        {"no end: no duration", Reaction::Start, true, N, normal("08:00", "", ""),
         normal("08:00", "", "")},
        {"a start that is no time gets no end", Reaction::Start, true, N,
         normal("8:75", "", "01:00"), normal("8:75", "", "01:00")},
        {"a start of 24:00 is the end of the day", Reaction::Start, true, N,
         normal("24:00", "", "01:00"), normal("24:00", "01:00", "01:00")},
        {"a whole day", Reaction::Start, true, N, normal("08:00", "", "24:00"),
         normal("08:00", "08:00", "24:00")},
        {"other periods behave the same", Reaction::Start, true, O,
         [] {
             // Only the Overtime period is filled, so the expected sheet differs from before only
             // in that period's end: 18:00 plus 00:45 gives 18:45.
             SheetTimes t;
             t[O] = {"18:00", "", "00:45"};
             return t;
         }(),
         [] {
             SheetTimes t;
             t[O] = {"18:00", "18:45", "00:45"};
             return t;
         }()},
        // Start changed while browsing: only the duration follows.
        {"browsing recomputes the duration", Reaction::Start, false, N,
         normal("08:00", "09:15", "05:00"), normal("08:00", "09:15", "01:15")},
        {"browsing a row without times", Reaction::Start, false, N,
         normal("  :  ", "  :  ", "05:00"), normal("  :  ", "  :  ", "")},
        // End changed.
        {"end - start", Reaction::End, true, N, normal("08:00", "12:00", ""),
         normal("08:00", "12:00", "04:00")},
        {"a cleared end is emptied", Reaction::End, true, N, normal("08:00", "  :  ", "04:00"),
         normal("08:00", "", "")},
        {"24:00 as the end", Reaction::End, true, N, normal("22:00", "24:00", ""),
         normal("22:00", "24:00", "02:00")},
        {"end before start", Reaction::End, true, T,
         [] {
             // A start or a typed duration wraps the end past midnight, but a changed end gives
             // the plain distance: 23:00 to 01:00 gives 22:00, not 02:00.
             SheetTimes t;
             t[T] = {"23:00", "01:00", ""};
             return t;
         }(),
         [] {
             SheetTimes t;
             t[T] = {"23:00", "01:00", "22:00"};
             return t;
         }()},
        {"browsing leaves a blank end as it is", Reaction::End, false, N,
         normal("08:00", "  :  ", "04:00"), normal("08:00", "  :  ", "")},
        // Duration typed.
        {"08:00 and 01:30 end at 09:30", Reaction::Duration, true, N, normal("08:00", "", "01:30"),
         normal("08:00", "09:30", "01:30")},
        {"a later end is replaced", Reaction::Duration, true, N, normal("08:00", "17:00", "01:30"),
         normal("08:00", "09:30", "01:30")},
        {"23:30 and 01:00 end at 00:30", Reaction::Duration, true, N, normal("23:30", "", "01:00"),
         normal("23:30", "00:30", "01:00")},
        {"empty start takes the travel end", Reaction::Duration, true, N,
         withEnds({"  :  ", "", "02:00"}, "07:45", "", ""),
         withEnds({"07:45", "09:45", "02:00"}, "07:45", "", "")},
        {"the last valid end in period order wins", Reaction::Duration, true, T,
         [] {
             // The Overtime end is a blank mask and the Overtime travel end 19:00 is the valid end
             // that comes last, so the empty Travel start takes 19:00, and 19:00 plus 01:00 gives
             // the end 20:00.
             SheetTimes t = withEnds({"08:00", "10:00", "02:00"}, "", "  :  ", "19:00");
             t[T].duration = "01:00";
             return t;
         }(),
         [] {
             SheetTimes t = withEnds({"08:00", "10:00", "02:00"}, "19:00", "  :  ", "19:00");
             t[T] = {"19:00", "20:00", "01:00"};
             return t;
         }()},
        {"ends that are no times are passed over", Reaction::Duration, true, N,
         withEnds({"", "25:00", "01:15"}, "", "", ""),
         withEnds({"00:00", "01:15", "01:15"}, "", "", "")},
        {"no end anywhere: from midnight", Reaction::Duration, true, N, normal("", "", "03:00"),
         normal("00:00", "03:00", "03:00")},
        {"a duration that is no time does nothing", Reaction::Duration, true, N,
         normal("08:00", "", "1x:00"), normal("08:00", "", "1x:00")},
        {"a duration of 24:30 is no time", Reaction::Duration, true, N,
         normal("08:00", "", "24:30"), normal("08:00", "", "24:30")},
        {"browsing ignores a typed duration", Reaction::Duration, false, N,
         normal("08:00", "", "01:30"), normal("08:00", "", "01:30")},
    };
    // Each case starts from a copy of before, so the table stays unchanged and one case cannot
    // affect the next.
    for (const ReactionCase& c : cases) {
        SheetTimes times = c.before;
        const std::vector<TimeWrite> writes = react(c, times);
        EXPECT_EQ(times, c.after) << c.name << ": " << qPrintable(show(times));
        // Every changed field is among the writes, with its new text.
        for (Period p : kPeriods) {
            for (TimeField f : {TimeField::Start, TimeField::End, TimeField::Duration}) {
                // Picks the text of field f in period p, so one comparison covers start, end and
                // duration.
                auto text = [&](const SheetTimes& t) {
                    return f == TimeField::Start ? t[p].start
                           : f == TimeField::End ? t[p].end
                                                 : t[p].duration;
                };
                if (text(c.before) == text(c.after)) continue;
                const bool written =
                    std::any_of(writes.begin(), writes.end(), [&](const TimeWrite& w) {
                        return w.period == p && w.field == f && w.text == text(c.after);
                    });
                EXPECT_TRUE(written) << c.name;
            }
        }
    }
}

TEST(PeriodReactions, DurationOfTwoTimes) {
    // The distance is the same in either order, so 12:30 to 08:00 gives 04:30. Single-digit parts
    // are accepted: 7:5 to 8:10 is 65 minutes, shown as 01:05. 24:00 counts as a full day, and a
    // blank mask or a time past 24:00 gives an empty text.
    const struct {
        QString start, end, duration;
    } cases[] = {
        {"08:00", "12:30", "04:30"},
        {"12:30", "08:00", "04:30"},
        {"00:00", "24:00", "24:00"},
        {"7:5", "8:10", "01:05"},
        {"  :  ", "08:00", ""},
        {"08:00", "24:30", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodDuration(c.start, c.end), c.duration) << qPrintable(c.start + "-" + c.end);
}

// A window's handlers as the service window wires them: each returns at once
// while the gate is held, and writes its reaction's fields under a hold.
TEST(PeriodReactions, AReactionDoesNotRunInsideAnother) {
    // Start 08:00 with duration 01:30 makes StartChanged write an end, and writing that end fires
    // the end's change handler.
    SheetTimes times = normal("08:00", "", "01:30");
    ReactionGate gate;
    int endReactions = 0;
    // Declared before it is given a body because writeFields and onEndChanged call each other.
    std::function<void(Period)> onEndChanged;
    auto writeFields = [&](const std::vector<TimeWrite>& writes) {
        // The hold lasts for the whole loop, so every change signal fired by a write finds the
        // gate suspended; the hold is released when writeFields returns.
        const ReactionGate::Hold hold = gate.hold();
        for (const TimeWrite& w : writes)
            if (w.field == TimeField::End) onEndChanged(w.period);  // the control's change signal
    };
    onEndChanged = [&](Period p) {
        // This early return stops EndChanged from recomputing the duration while the start's
        // writes are still being applied.
        if (gate.suspended()) return;
        ++endReactions;
        writeFields(EndChanged(times, p, true));
    };

    writeFields(StartChanged(times, N, true));
    EXPECT_EQ(endReactions, 0);
    // The hold has gone out of scope, so the gate no longer suspends later handlers.
    EXPECT_FALSE(gate.suspended());
    EXPECT_EQ(times, normal("08:00", "09:30", "01:30"));

    // Outside a reaction the end's own reaction runs.
    times[N].end = "10:00";
    // With the end set to 10:00 and the start 08:00, the end's reaction gives the duration 02:00
    // checked below.
    onEndChanged(N);
    EXPECT_EQ(endReactions, 1);
    EXPECT_EQ(times[N].duration, "02:00");
}

// Any int of minutes may be added to a time of day; absurd stored times give
// no duration and no end rather than an overflow.
TEST(PeriodReactions, AbsurdTimesAndMinutesStayWithinTheDay) {
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // INT_MAX minutes leaves 127 minutes (02:07) after whole days, so 23:00 becomes 01:07, and
    // 24:00, counted as minute 1440, becomes 02:07.
    EXPECT_EQ(AddMinutes("23:00", most), "01:07");
    EXPECT_EQ(AddMinutes("24:00", most), "02:07");
    // INT_MIN leaves -128 minutes, which wraps to minute 1312 of the day, that is 21:52.
    EXPECT_EQ(AddMinutes("00:00", least), "21:52");
    // A time whose hours cannot be a time of day gives no result rather than a wrapped one.
    EXPECT_EQ(AddMinutes("999999999:00", 60), std::nullopt);

    EXPECT_EQ(PeriodDuration("999999999:99", "08:00"), "");
    // A stored duration of 99999:99 is not a valid duration, so the start's reaction leaves the
    // end empty.
    SheetTimes times = normal("08:00", "", "99999:99");
    StartChanged(times, N, true);
    EXPECT_EQ(times[N].end, "");
    // An absurd start also makes a typed duration produce no end.
    times = normal("999999999:00", "", "01:00");
    DurationTyped(times, N, true);
    EXPECT_EQ(times[N].end, "");
}
