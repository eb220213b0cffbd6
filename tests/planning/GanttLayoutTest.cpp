// The chart's layout from its records: hour range, date and agent rows, bar
// geometry and hour lines, in the chart's pixels.
#include <gtest/gtest.h>

#include "planning/logic/GanttLayout.h"
#include "support/QStringPrinter.h"
#include "util/Times.h"

using namespace dx::planning;

namespace {

// All records fall on 12.03.2024 unless a case adds a day.
const QDate kDay(2024, 3, 12);

// A planned record has a start and a duration but no end; the agent's name is built from the agent
// number.
GanttRecord planned(int isn, int agent, QDate date, QString start, double hours) {
    return {isn, agent, date, QStringLiteral("Aģents %1").arg(agent), start, {}, hours, "Klients"};
}
// The duration is computed only when both start and end are valid times; otherwise it stays 0.
GanttRecord real(int isn, int agent, QDate date, QString start, QString end) {
    GanttRecord r{isn, agent, date, QStringLiteral("Aģents %1").arg(agent), start, end, 0, "K"};
    if (dx::util::IsValidTime(start) && dx::util::IsValidTime(end))
        r.duration = dx::util::HoursBetween(start, end);
    return r;
}

// The grid starts at x 120, and each hour is 60 pixels wide. For first 14 and last 19 the lines
// stand at 120, 180, …, 420.
std::vector<int> hourLinesFrom(int first, int last) {
    std::vector<int> xs;
    for (int h = first; h <= last; ++h) xs.push_back(120 + 60 * (h - first));
    return xs;
}

struct RangeCase {
    const char* name;
    TimeMode mode;
    std::vector<GanttRecord> records;
    HourRange hours;
};

// Planned ranges add one hour on each side of the jobs; real ranges do not. 9:30 for one hour ends
// at 10:30 and gives 8 to 11, while 08:15-17:40 gives 8 to 17. The empty cases show the same
// padding around the inverted real range of 24 to 1.
TEST(GanttLayout, HourRangeAndHourLines) {
    const RangeCase cases[] = {
        // An empty chart keeps the range inverted: no labels, no lines.
        {"empty planned", TimeMode::Planned, {}, {23, 2}},
        {"empty real", TimeMode::Real, {}, {24, 1}},
        {"15:00 for 2.5 h", TimeMode::Planned, {planned(1, 2, kDay, "15:00", 2.5)}, {14, 18}},
        {"08:15-17:40", TimeMode::Real, {real(1, 2, kDay, "08:15", "17:40")}, {8, 17}},
        // A start hour of 0 gives first hour 1; a reach past midnight 24.
        {"early and long", TimeMode::Planned, {planned(1, 2, kDay, "00:30", 30)}, {1, 24}},
        // A record with an end that is no time leaves the range alone.
        {"invalid end",
         TimeMode::Real,
         {real(1, 2, kDay, "10:00", "  :  "), real(2, 2, kDay, "12:00", "13:10")},
         {12, 13}},
        {"9:30 without a leading zero",
         TimeMode::Planned,
         {planned(1, 2, kDay, "9:30", 1)},
         {8, 11}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttLayout layout = BuildGanttLayout(c.records, c.mode);
        EXPECT_EQ(layout.hours, c.hours);
        // There is one line per hour from first to last plus one, so every hour column has a line
        // on both sides; an inverted range yields none.
        EXPECT_EQ(layout.hourLineX, c.hours.count() > 0
                                        ? hourLinesFrom(c.hours.first, c.hours.last + 1)
                                        : std::vector<int>{});
        if (c.records.empty()) {
            EXPECT_TRUE(layout.rows.empty());
            EXPECT_TRUE(layout.headers.empty());
        }
    }
}

TEST(GanttLayout, OneJobsDateRowHeaderAndBar) {
    // 15:00 plus 2.5 hours gives a grid from 14 to 18, five columns of 60 pixels.
    const GanttLayout layout =
        BuildGanttLayout({planned(7, 2, kDay, "15:00", 2.5)}, TimeMode::Planned);
    ASSERT_EQ(layout.headers.size(), 1u);
    QStringList labels;
    for (const GanttLabel& l : layout.headers[0].hours) labels << l.text;
    EXPECT_EQ(labels, QStringList({"14:00", "15:00", "16:00", "17:00", "18:00"}));
    // The first hour label starts 20 pixels right of its line at 120, one pixel from the top.
    EXPECT_EQ(layout.headers[0].hours[0].rect.topLeft(), QPoint(140, 1));
    // The header line spans the five hour columns plus 260.
    EXPECT_EQ(layout.headers[0].lineWidth, 60 * 5 + 260);

    ASSERT_EQ(layout.rows.size(), 2u);
    const GanttRow& date = layout.rows[0];
    EXPECT_EQ(date.kind, GanttRow::DateRow);
    EXPECT_EQ(date.agent, -1);
    EXPECT_EQ(date.caption.text, "Datums: 12.03.2024");
    // The date caption starts at 140 and is four hour columns, 240 pixels, wide.
    EXPECT_EQ(date.caption.rect, QRect(140, 15, 60 * 4, kCaptionHeight));

    const GanttRow& agent = layout.rows[1];
    EXPECT_EQ(agent.kind, GanttRow::AgentRow);
    EXPECT_EQ(agent.caption.rect.topLeft(), QPoint(10, 30));
    // The right caption sits 10 pixels past the grid's end, which is at 120 + 5 × 60 = 420.
    EXPECT_EQ(agent.rightCaption.rect.topLeft(), QPoint(120 + 5 * 60 + 10, 30));
    ASSERT_EQ(agent.jobs.size(), 1u);
    EXPECT_EQ(agent.jobs[0].isn, 7);
    // The bar starts one column into the grid, at 120 + 60 × (15 − 14) = 180, and 2.5 hours make
    // it 150 pixels wide.
    EXPECT_EQ(agent.jobs[0].bar, QRect(180, 30, 150, kCaptionHeight));
    EXPECT_EQ(agent.jobs[0].hint,
              "Klients Klients, sākums 12.03.2024 plkst. 15:00, ilgums 2.5 st.");
    // Hour lines reach down to the bottom of the last row.
    EXPECT_EQ(layout.hourLineHeight, 30 + kCaptionHeight);
}

// Left = 120 + 60 × hours past the grid's first hour, and width = 60 × duration. For example,
// 08:15 on a grid from 8 gives 135, and 9 h 25 min gives 565. Zero and negative durations still
// get 10 pixels. Bars are cut to the grid: a 23:00 job of 3 hours on a grid from 22 to 24 ends at
// 300, leaving 120.
TEST(GanttLayout, BarGeometry) {
    const struct {
        const char* name;
        GanttRecord record;
        TimeMode mode;
        int left;
        int width;
    } cases[] = {
        {"08:15-17:40", real(1, 2, kDay, "08:15", "17:40"), TimeMode::Real, 135, 565},
        {"duration 0", planned(1, 2, kDay, "10:00", 0), TimeMode::Planned, 180, 10},
        {"negative duration", real(1, 2, kDay, "12:00", "11:00"), TimeMode::Real, 180, 10},
        {"a quarter hour", planned(1, 2, kDay, "10:45", 0.25), TimeMode::Planned, 225, 15},
        // The grid starts at 1:00 and ends at 24:00: bars stay clear of the
        // names on both sides.
        {"planned at midnight", planned(1, 2, kDay, "00:00", 2), TimeMode::Planned, 120, 60},
        {"wholly before the grid", planned(1, 2, kDay, "00:00", 0.5), TimeMode::Planned, 120, 10},
        {"past the last hour", planned(1, 2, kDay, "23:00", 3), TimeMode::Planned, 180, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttLayout layout = BuildGanttLayout({c.record}, c.mode);
        ASSERT_EQ(layout.rows.size(), 2u);
        ASSERT_EQ(layout.rows[1].jobs.size(), 1u);
        EXPECT_EQ(layout.rows[1].jobs[0].bar.left(), c.left);
        EXPECT_EQ(layout.rows[1].jobs[0].bar.width(), c.width);
    }
}

TEST(GanttLayout, AgentsShareARowPerDayAndEachDayHasItsHeader) {
    const QDate next = kDay.addDays(1);
    // The chart's order: newest day first, by start within a day.
    const GanttLayout layout =
        BuildGanttLayout({planned(1, 2, next, "09:00", 1), planned(2, 3, next, "10:00", 1),
                          planned(3, 2, next, "13:00", 2), planned(4, 2, kDay, "08:00", 1)},
                         TimeMode::Planned);
    struct Expected {
        GanttRow::Kind kind;
        int agent;
        QDate date;
        int top;
        int bars;
    };
    // Rows are 15 pixels apart: the first day's date row is at 15 and its agents at 30 and 45. The
    // second day's header takes the step at 60, so that day's date row lands at 75 and its agent
    // at 90.
    const Expected expected[] = {
        {GanttRow::DateRow, -1, next, 15, 0}, {GanttRow::AgentRow, 2, next, 30, 2},
        {GanttRow::AgentRow, 3, next, 45, 1}, {GanttRow::DateRow, -1, kDay, 75, 0},
        {GanttRow::AgentRow, 2, kDay, 90, 1},
    };
    ASSERT_EQ(layout.rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const GanttRow& row = layout.rows[i];
        EXPECT_EQ(row.kind, expected[i].kind);
        EXPECT_EQ(row.agent, expected[i].agent);
        EXPECT_EQ(row.date, expected[i].date);
        EXPECT_EQ(row.caption.rect.top(), expected[i].top);
        EXPECT_EQ(int(row.jobs.size()), expected[i].bars);
        for (const GanttJob& job : row.jobs) EXPECT_EQ(job.bar.top(), row.caption.rect.top());
    }
    // The second day's header lies below the first day's last row.
    ASSERT_EQ(layout.headers.size(), 2u);
    EXPECT_EQ(layout.headers[1].y, 60);
    // Agent 2's two jobs of the later day share one row, the 13:00 job after the 09:00 one.
    EXPECT_EQ(layout.rows[1].jobs[1].isn, 3);
    EXPECT_EQ(layout.hourLineHeight, 90 + kCaptionHeight);
}

TEST(GanttLayout, StartTexts) {
    // An empty masked start has no place on the chart; it is left out.
    const GanttLayout layout = BuildGanttLayout(
        {real(1, 2, kDay, "  :  ", "10:00"), real(2, 2, kDay, "10:00", "11:00")}, TimeMode::Real);
    // The one remaining job still gets its date row and agent row.
    ASSERT_EQ(layout.rows.size(), 2u);
    ASSERT_EQ(layout.rows[1].jobs.size(), 1u);
    EXPECT_EQ(layout.rows[1].jobs[0].isn, 2);
    // Any other start that is not a time stops the chart.
    EXPECT_THROW(BuildGanttLayout({planned(1, 2, kDay, "1x:00", 1)}, TimeMode::Planned),
                 dx::util::ConversionError);
}

}  // namespace

namespace {

struct OverlapCase {
    const char* name;
    TimeMode mode;
    std::vector<GanttRecord> records;  // one day, newest first as the statement gives them
    std::vector<bool> overlaps;        // per job, in the order of the records
};

// Two jobs overlap when one starts before the other ends: an end equal to the next start is not
// enough, but 10:01 against 10:00 is. Planned ends come from the duration: 09:00 + 1.5 h = 10:30
// passes 10:15, while 10:15 + 1 h = 11:15 only touches the third job. A real end before its start
// counts as past midnight, and a job without a readable end overlaps nothing.
TEST(GanttLayout, JobsOfOneAgentThatShareAMinuteAreMarked) {
    const OverlapCase cases[] = {
        {"apart",
         TimeMode::Real,
         {real(1, 2, kDay, "08:00", "09:00"), real(2, 2, kDay, "10:00", "11:00")},
         {false, false}},
        {"end to start",
         TimeMode::Real,
         {real(1, 2, kDay, "08:00", "10:00"), real(2, 2, kDay, "10:00", "11:00")},
         {false, false}},
        {"one minute shared",
         TimeMode::Real,
         {real(1, 2, kDay, "08:00", "10:01"), real(2, 2, kDay, "10:00", "11:00")},
         {true, true}},
        {"only the two that overlap",
         TimeMode::Real,
         {real(1, 2, kDay, "08:00", "09:00"), real(2, 2, kDay, "10:00", "12:00"),
          real(3, 2, kDay, "11:00", "11:30")},
         {false, true, true}},
        {"over midnight reaches a later start",
         TimeMode::Real,
         {real(1, 2, kDay, "20:00", "01:00"), real(2, 2, kDay, "22:00", "23:00")},
         {true, true}},
        {"other agents' jobs never",
         TimeMode::Real,
         {real(1, 2, kDay, "08:00", "10:00"), real(2, 3, kDay, "09:00", "11:00")},
         {false, false}},
        {"planned by duration",
         TimeMode::Planned,
         {planned(1, 2, kDay, "09:00", 1.5), planned(2, 2, kDay, "10:15", 1),
          planned(3, 2, kDay, "11:15", 1)},
         {true, true, false}},
        {"an end that is no time",
         TimeMode::Real,
         {real(1, 2, kDay, "08:00", "  :  "), real(2, 2, kDay, "08:00", "09:00")},
         {false, false}},
    };
    // Jobs are gathered row by row; for one agent on one day, that is the records' order.
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttLayout layout = BuildGanttLayout(c.records, c.mode);
        std::vector<bool> marked;
        for (const GanttRow& row : layout.rows)
            for (const GanttJob& job : row.jobs) {
                marked.push_back(job.overlaps);
                // A marked job's hint ends with the overlap note, and an unmarked job's hint never
                // does.
                EXPECT_EQ(job.hint.endsWith(kOverlapNote), job.overlaps) << job.isn;
            }
        EXPECT_EQ(marked, c.overlaps);
    }
}

}  // namespace
