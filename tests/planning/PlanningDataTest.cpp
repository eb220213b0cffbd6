// The planning statements on a real database: the chart's records, the time
// table's lines and drive-to line, the calendar's day; and the window-free
// rules they feed (time table slots, calendar rows) as tables of cases.
#include <gtest/gtest.h>

#include "PlanningFixture.h"
#include "planning/logic/CalendarPlan.h"
#include "planning/logic/GanttData.h"
#include "planning/logic/TimeTable.h"
#include "support/QStringPrinter.h"

namespace dx::planning::test {
namespace {

// Runs the planning queries against the fixture's database and checks, with tables of cases, the
// rules that need no window. The chart's records are read through ReadGanttRecords for a
// GanttSelection. The time table is read through ReadTimeTable, ReferenceTime and DriveToLine at a
// given clock time, and the calendar through ReadPlan. ComputeAgentTime and PlaceEntries are
// driven directly with in-memory marks and entries, and keysOf reduces records to their keys so
// that order can be compared.
std::vector<int> keysOf(const std::vector<GanttRecord>& records) {
    std::vector<int> keys;
    for (const GanttRecord& r : records) keys.push_back(r.isn);
    return keys;
}

using GanttData = PlanningFixture;

TEST_F(GanttData, PlannedRecordsOfThePeriodNewestDayFirstByTime) {
    // The period is 11.03 to 12.03 and the filters keep their defaults; request 104 (10.03) falls
    // outside the period, and 102 carries the rejected status.
    GanttSelection s{QDate(2024, 3, 11), QDate(2024, 3, 12)};
    // 12.03: "9:30" before "10:00" (times, not texts); the rejected request
    // is left out; the last day counts whole (a planned date at 14:00).
    EXPECT_EQ(keysOf(ReadGanttRecords(db(), s)), (std::vector<int>{101, 100, 103}));
    // records[1] is request 100, planned at 10:00 for 2 hours for agent 2 at client 10.
    const std::vector<GanttRecord> records = ReadGanttRecords(db(), s);
    EXPECT_EQ(records[1].agentName, "Anna");
    EXPECT_EQ(records[1].client, "SIA Ābols");
    EXPECT_EQ(records[1].duration, 2.0);
    EXPECT_EQ(records[0].date, QDate(2024, 3, 12));

    // Client 10 keeps 100 and 103 and drops 101, which belongs to client 11.
    s.client = 10;
    EXPECT_EQ(keysOf(ReadGanttRecords(db(), s)), (std::vector<int>{100, 103}));
    // Setting the key back to -1 clears the client filter before the agent filter is tried; agent
    // 3's request 102 is rejected, so only 103 remains.
    s.client = -1;
    s.agent = 3;
    EXPECT_EQ(keysOf(ReadGanttRecords(db(), s)), (std::vector<int>{103}));
}

TEST_F(GanttData, RealRecordsLeaveOutDayMarksAndRejectedEntries) {
    const GanttSelection s{QDate(2024, 3, 12), QDate(2024, 3, 12), -1, -1, TimeMode::Real};
    // Of the entries on 12.03, 201 is a day mark and 202 is rejected, so only the work entry 200
    // is read.
    const std::vector<GanttRecord> records = ReadGanttRecords(db(), s);
    ASSERT_EQ(keysOf(records), (std::vector<int>{200}));
    // 08:15 to 17:40 is 9 h 25 min, that is 565 minutes, given in hours.
    EXPECT_NEAR(records[0].duration, 565.0 / 60, 1e-9);
    // In real mode the 08:15 to 17:40 job gives the range 8 to 17, the hours it touches.
    EXPECT_EQ(BuildGanttLayout(records, TimeMode::Real).hours, (HourRange{8, 17}));
}

TEST_F(GanttData, ChosenValuesAreBoundNeverWritten) {
    for (TimeMode mode : {TimeMode::Planned, TimeMode::Real}) {
        GanttSelection s{QDate(2024, 3, 11), QDate(2024, 3, 12), -1, -1, mode};
        // Key -1: no client or executor line.
        EXPECT_FALSE(GanttSql(s).contains(":CLIENT"));
        EXPECT_FALSE(GanttSql(s).contains(":AGENT"));
        s.client = 10;
        s.agent = 3;
        const QString sql = GanttSql(s);
        EXPECT_TRUE(sql.contains(":CLIENT") && sql.contains(":AGENT")) << qPrintable(sql);
        // In either mode, no date, client key or agent key appears in the SQL text as a literal.
        EXPECT_FALSE(sql.contains("2024") || sql.contains(" 10") || sql.contains("= 3"));
    }
}

// --- The time table ---------------------------------------------------------

TEST(TimeTableSlots, ReturnTimesBecomeSlotsColouredByTheClock) {
    const int noon = 7;  // "12:00" is the eighth slot from "08:30"
    // Each case gives the mark, the clock time, the one slot expected to be coloured with its
    // state, and the state of the not-today column.
    const struct {
        const char* name;
        DayMark mark;
        QTime now;
        int slot;  // -1: none
        SlotState state;
        SlotState notToday;
    } cases[] = {
        {"12:10 at 11:00", {1, "12:10", {}}, QTime(11, 0), noon, SlotState::Expected, SlotState::None},
        {"12:10 at 11:54", {1, "12:10", {}}, QTime(11, 54), noon, SlotState::Expected, SlotState::None},
        {"12:10 at 11:55", {1, "12:10", {}}, QTime(11, 55), noon, SlotState::Soon, SlotState::None},
        {"12:10 at 11:58", {1, "12:10", {}}, QTime(11, 58), noon, SlotState::Soon, SlotState::None},
        {"12:10 at 12:10", {1, "12:10", {}}, QTime(12, 10, 59), noon, SlotState::Soon, SlotState::None},
        {"12:10 at 12:15", {1, "12:10", {}}, QTime(12, 15), noon, SlotState::Overdue, SlotState::None},
        {"9:40 is 09:30", {1, "9:40", {}}, QTime(8, 0), 2, SlotState::Expected, SlotState::None},
        {"14:05 is 14:00", {1, "14:05", {}}, QTime(8, 0), 11, SlotState::Expected, SlotState::None},
        {"14:30 is 14:30", {1, "14:30", {}}, QTime(8, 0), 12, SlotState::Expected, SlotState::None},
        // "9:59" is earlier than "10:00" as a time, though not as a text.
        {"9:59 at 10:00", {1, "9:59", {}}, QTime(10, 0), 2, SlotState::Overdue, SlotState::None},
        {"before the first slot", {1, "08:10", {}}, QTime(7, 0), 0, SlotState::Expected,
         SlotState::None},
        {"after the last slot", {1, "18:45", {}}, QTime(8, 0), 19, SlotState::Expected,
         SlotState::None},
        {"19:00 is not today", {1, "19:00", {}}, QTime(11, 0), -1, SlotState::None,
         SlotState::Expected},
        {"not coming today", {1, "23:59", {}}, QTime(11, 0), -1, SlotState::None,
         SlotState::Expected},
        {"no return time", {1, "  :  ", {}}, QTime(11, 0), -1, SlotState::None, SlotState::None},
    };
    // Worked from the cases: a return at 12:10 fills the 12:00 slot. It is Expected up to 11:54,
    // Soon from 11:55 through the last second of 12:10, and Overdue by 12:15. Return times snap
    // down to their half hour (9:40 to 9:30, 14:05 to 14:00). Times before 08:30 go to the first
    // slot and 18:45 to the last. 19:00 and later leave the slots empty and mark the not-today
    // column instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AgentTime a = ComputeAgentTime(2, "Anna", c.mark, c.now);
        for (int s = 0; s < kSlotCount; ++s)
            EXPECT_EQ(a.halfHours[size_t(s)], s == c.slot ? c.state : SlotState::None) << s;
        EXPECT_EQ(a.notToday, c.notToday);
        EXPECT_FALSE(a.present);
    }
    // A mark whose first field is 0 makes the agent present; one with 2 carries a date that
    // becomes the vacation text in dd.MM.yyyy form.
    EXPECT_TRUE(ComputeAgentTime(2, "Anna", DayMark{0, "08:00", {}}, QTime(9, 0)).present);
    EXPECT_EQ(ComputeAgentTime(2, "Anna", DayMark{2, "09:00", QDate(2024, 3, 20)}, QTime(9, 0))
                  .vacation,
              "20.03.2024");
    // The titles step by half hours from 08:30 to 18:00, which makes 20, and their count must
    // equal kSlotCount.
    EXPECT_EQ(SlotTitles().front(), "08:30");
    EXPECT_EQ(SlotTitles().back(), "18:00");
    EXPECT_EQ(SlotTitles().size(), kSlotCount);
}

using TimeTableData = PlanningFixture;

TEST_F(TimeTableData, AgentsWithAUserAndTheirNewestMarkOfToday) {
    const std::vector<AgentTime> table = ReadTimeTable(db(), kToday, QTime(11, 0));
    QStringList names;
    for (const AgentTime& a : table) names << a.name;
    // Pēteris has no user; Kārlis has two and is listed once.
    EXPECT_EQ(names, QStringList({"Anna", "Ilze", "Jānis", "Kārlis", "Zane"}));
    // The expected order is alphabetical by name, not by agent key (2, 6, 3, 7, 5).
    const AgentTime& anna = table[0];
    EXPECT_FALSE(anna.present) << "the away mark is newer than the present one";
    // Agent 2's 12:10 return fills slot 7, which is 12:00, and at 11:00 it is still Expected.
    EXPECT_EQ(anna.halfHours[7], SlotState::Expected);
    const AgentTime& ilze = table[1];
    EXPECT_EQ(ilze.halfHours, (std::array<SlotState, kSlotCount>{})) << "yesterday's mark";
    EXPECT_FALSE(ilze.present);
    // Agent 3 returns at 19:00, past the last slot, so he is marked in the not-today column.
    EXPECT_EQ(table[2].notToday, SlotState::Expected);
    // Agent 7 is present from his 08:00 mark; his work entry 306 of today is not taken as a mark.
    EXPECT_TRUE(table[3].present);
    EXPECT_EQ(table[4].vacation, "20.03.2024");
}

TEST_F(TimeTableData, DriveToLineListsTodaysOpenRequestsUpToTheReturnTime) {
    const std::vector<AgentTime> table = ReadTimeTable(db(), kToday, QTime(11, 0));
    // Anna is back at 12:00's slot: requests planned up to 12:00 count
    // ("9:00" and "11:30"); "00:00", done, rejected and later ones do not.
    EXPECT_EQ(ReferenceTime(table[0], QTime(11, 0)), QTime(12, 0));
    // Request numbers appear without their padding, and 405 counts even though its planned date
    // carries 16:00.
    EXPECT_EQ(DriveToLine(db(), 2, kToday, QTime(12, 0)),
              "Izbraucis pie: piet. num: 12 'SIA Ābols' plan laiks: 9:00; "
              " piet. num: 17 'Bērziņa skola' plan laiks: 11:30; ");
    // With the reference at 08:59 even the 9:00 request is later, so the line is empty.
    EXPECT_EQ(DriveToLine(db(), 2, kToday, QTime(8, 59)), "");
    // Without a return slot the reference is now.
    EXPECT_EQ(ReferenceTime(table[3], QTime(10, 17, 30)), QTime(10, 17));
}

// --- Calendar planning ------------------------------------------------------

PlanEntry service(int isn, QString start, double hours) {
    // A service entry, flagged SP, with a duration in hours.
    return {isn, "SP", start, hours, "Klients", "piez."};
}
// A sales entry, flagged RP, has no duration, so no continuation rows can follow it.
PlanEntry sales(int isn, QString start) { return {isn, "RP", start, std::nullopt, "Klients", "p"}; }

// Finds the row whose label reads exactly the given time, so the time needs its leading zero;
// returns -1 when no row has it.
int rowOf(const char* time) {
    for (int r = 0; r < kPlanRows; ++r)
        if (PlanRowTime(r) == time) return r;
    return -1;
}

TEST(CalendarRows, StartAndContinuationRows) {
    // Each case names the row expected to start the block, or nullptr when the entry is not
    // placed, and how many rows straight after it are continuations.
    const struct {
        const char* name;
        std::vector<PlanEntry> entries;
        const char* start;        // nullptr: not shown
        int continuations;
    } cases[] = {
        {"10:15 for 1.5 h", {service(1, "10:15", 1.5)}, "10:00", 2},
        {"10:00 for 3 h", {service(1, "10:00", 3)}, "10:00", 5},
        {"under an hour", {service(1, "10:00", 0.75)}, "10:00", 0},
        {"1 h 40 min", {service(1, "10:00", 1.6667)}, "10:00", 3},
        {"06:30", {service(1, "06:30", 1)}, nullptr, 0},
        {"23:00", {service(1, "23:00", 1)}, nullptr, 0},
        {"22:20 in the last row", {service(1, "22:20", 2)}, "22:00", 0},
        {"22:30 still the last row", {service(1, "22:30", 1)}, "22:00", 0},
        {"21:30 reaches the last row", {service(1, "21:30", 5)}, "21:30", 1},
        {"sales", {sales(1, "10:00")}, "10:00", 0},
        {"blank", {service(1, "  :  ", 1)}, nullptr, 0},
        {"not a time", {service(1, "10:75", 1)}, nullptr, 0},
        {"9:05 without a leading zero", {service(1, "9:05", 1)}, "09:00", 1},
    };
    // Worked from the cases: 10:15 starts in the 10:00 row; 1.5 h adds two rows and 3 h adds five,
    // while under an hour adds none. Times before 07:00 or after the 22:00 row are dropped, but
    // 22:20 and 22:30 land in that last row. A block stops at the last row, so 21:30 for 5 h keeps
    // one continuation. Blank and unreadable times place nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanDay day = PlaceEntries(c.entries);
        const int start = c.start ? rowOf(c.start) : -1;
        for (int r = 0; r < kPlanRows; ++r) {
            const bool isStart = r == start;
            const bool continues = start >= 0 && r > start && r <= start + c.continuations;
            EXPECT_EQ(day[size_t(r)].occupied, isStart || continues) << PlanRowTime(r).toStdString();
            EXPECT_EQ(day[size_t(r)].continuation, continues) << PlanRowTime(r).toStdString();
        }
        if (start >= 0) {
            EXPECT_EQ(day[size_t(start)].isn, 1);
        }
    }
    // 1.005 h gives the same single row as 1 h, while 2.25 h gives four.
    EXPECT_EQ(ContinuationRows(0.5), 0);
    EXPECT_EQ(ContinuationRows(1), 1);
    EXPECT_EQ(ContinuationRows(1.005), 1);
    EXPECT_EQ(ContinuationRows(2.25), 4);
}

TEST(CalendarRows, TextsAndALaterRequestReplacingAnEarlierOne) {
    // The service from 9:15 for 1.5 h covers 09:00, 09:30 and 10:00 before the sales request at
    // 10:00 is placed.
    PlanDay day = PlaceEntries({service(1, "9:15", 1.5), sales(2, "10:00")});
    // The start time and duration are printed as hh:mm, so 9:15 becomes 09:15 and 1.5 h becomes
    // 01:30.
    EXPECT_EQ(day[size_t(rowOf("09:00"))].text,
              "klients: 'Klients' (plan. laiks: 09:15 plan. ilgums: 01:30) piezimes:piez.");
    // The sales request takes over the row that the service block covered.
    EXPECT_EQ(day[size_t(rowOf("10:00"))].text, "klients: 'Klients' (plan. laiks: 10:00) piezimes p");
    EXPECT_EQ(day[size_t(rowOf("10:00"))].flag, "RP");
    EXPECT_FALSE(day[size_t(rowOf("10:00"))].continuation);
    EXPECT_TRUE(day[size_t(rowOf("09:30"))].continuation);

    // The sales request at 21:40 lands in row 29 (21:30), and the service at 22:10 keeps row 30
    // (22:00), the last row, although the service comes first in the list.
    day = PlaceEntries({service(1, "22:10", 1), sales(2, "21:40")});
    EXPECT_EQ(day[30].text,
              "klients: 'Klients' (plan. laiks: 22:10 plan. ilgums: 01:00) piezimes: piez.");
    EXPECT_EQ(day[29].text, "klients: 'Klients' (plan. laiks: 21:40) piezimes p");
}

using CalendarData = PlanningFixture;

TEST_F(CalendarData, TheAgentsServiceAndSalesRequestsOfTheDay) {
    // Agent 2's plan for 12.03 holds services 101 and 100 and sales 500; sales 501 is rejected,
    // and 502 belongs to agent 3.
    const std::vector<PlanEntry> plan = ReadPlan(db(), 2, QDate(2024, 3, 12));
    std::vector<std::pair<int, QString>> got;
    for (const PlanEntry& e : plan) got.emplace_back(e.isn, e.flag);
    // By time: "9:30" before "10:00"; the rejected sales request and other
    // agents' requests are not there.
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{{101, "SP"}, {100, "SP"}, {500, "RP"}}));
    EXPECT_EQ(plan[1].notes, "Uzstādīt kasi");
    EXPECT_EQ(plan[1].client, "SIA Ābols");
    // The sales request has no duration at all, rather than a zero.
    EXPECT_FALSE(plan[2].duration.has_value());
    // As placed, 101 at 09:30 for 1 h would continue into 10:00, but 100 takes that row, and its 2
    // h run on through 11:30; 500 sits at 13:00.
    const PlanDay day = PlaceEntries(plan);
    EXPECT_EQ(day[size_t(rowOf("09:30"))].isn, 101);
    EXPECT_EQ(day[size_t(rowOf("10:00"))].isn, 100);
    EXPECT_TRUE(day[size_t(rowOf("11:30"))].continuation);
    EXPECT_EQ(day[size_t(rowOf("13:00"))].isn, 500);
}

}  // namespace
}  // namespace dx::planning::test
