// The chart's printout laid out by the report engine: pages per day, the
// hour labels and lines scaled to the landscape page, the bars of each row.
#include <gtest/gtest.h>

#include "planning/logic/GanttPrint.h"
#include "report/Layout.h"
#include "support/QStringPrinter.h"

using namespace dx::planning;
using dx::report::ItemKind;
using dx::report::PlacedItem;

namespace {

// Lays out the chart's printout from hand-made Gantt records and checks the report engine's placed
// items page by page. Records go through BuildGanttLayout and GanttPrintOf into a GanttPrintInput,
// whose definition and rows the engine lays out at a fixed moment. The helpers then pick items by
// page, band and kind. Bars are told from hour lines by their fill, and pixel positions are
// compared in millimetres through GanttPrintScale::mm.
const QDate kDay(2024, 3, 12);

// Builds a planned record whose agent name is derived from the agent number, so the rows read as
// that text followed by the number; the sixth field is left empty.
GanttRecord planned(int isn, int agent, QDate date, QString start, double hours) {
    return {isn, agent, date, QStringLiteral("Aģents %1").arg(agent), start, {}, hours, "K"};
}

// Both the band definition and the rows are built from the same input, and a fixed print moment is
// passed instead of the current time, so every run lays out the same document.
dx::report::Document lay(const GanttPrintInput& input) {
    return dx::report::Lay(GanttPrintDefinition(input), GanttPrintRows(input),
                           QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
}

GanttPrintInput inputOf(const std::vector<GanttRecord>& records) {
    GanttPrintInput input = GanttPrintOf(BuildGanttLayout(records, TimeMode::Planned),
                                         "Atskaite par plānoto laiku", QDate(2024, 3, 1),
                                         QDate(2024, 3, 31));
    // Filled in so the first page's header block can be checked: name, address and the two
    // numbers, joined by newlines and given their prefixes.
    input.organisation = {"SIA Testa firma", "Rīga, Ielas 1", "67000000", "67000001", {}};
    return input;
}

std::vector<const PlacedItem*> itemsOf(const dx::report::Document& doc, int page,
                                       const QString& band, ItemKind kind) {
    std::vector<const PlacedItem*> found;
    // The page must be an existing page index, and the returned pointers point into doc, so the
    // document must outlive the vector.
    for (const PlacedItem& p : doc.pages[size_t(page)].items)
        if (p.band == band && p.kind == kind) found.push_back(&p);
    return found;
}

// Bars are the filled rectangles; hour lines are rectangles without width.
std::vector<const PlacedItem*> barsOf(const dx::report::Document& doc, int page) {
    std::vector<const PlacedItem*> bars;
    for (const PlacedItem* p : itemsOf(doc, page, "detail", ItemKind::Rect))
        if (p->fill.isValid()) bars.push_back(p);
    return bars;
}

TEST(GanttPrint, EachDayOnItsPageWithHourLabelsRowsAndBars) {
    // Three jobs fall on the day after kDay and one on kDay; the planned times run from 15:00 to
    // 17:30, and the grid's labels go from 14:00 to 18:00.
    const GanttPrintInput input = inputOf(
        {planned(1, 2, kDay.addDays(1), "15:00", 2.5), planned(2, 3, kDay.addDays(1), "16:00", 1),
         planned(3, 3, kDay.addDays(1), "17:00", 0.5), planned(4, 2, kDay, "15:00", 1)});
    const dx::report::Document doc = lay(input);
    // There is one page per day, newest first: page 0 holds 13.03 and page 1 holds 12.03.
    ASSERT_EQ(doc.pageCount(), 2) << qPrintable(dx::report::Dump(doc));
    EXPECT_EQ(doc.page.orientation, dx::report::Orientation::Landscape);

    const QStringList first = dx::report::PageTexts(doc, 0);
    for (const char* text : {"Atskaite par plānoto laiku", "Periods:", "01.03.2024 - 31.03.2024",
                             "Vārds", "14:00", "18:00", "Datums: 13.03.2024", "Aģents 2",
                             "Aģents 3", "Lappuse: 1"})
        EXPECT_TRUE(first.contains(text)) << text << "\n" << qPrintable(first.join(" | "));
    // 18:00 is the last labelled hour; the line at 19 only closes the grid.
    EXPECT_FALSE(first.contains("19:00"));
    EXPECT_TRUE(first.contains("SIA Testa firma\nRīga, Ielas 1\nTel.67000000 Fax.67000001"));

    const QStringList second = dx::report::PageTexts(doc, 1);
    EXPECT_TRUE(second.contains("Datums: 12.03.2024"));
    EXPECT_TRUE(second.contains("14:00")) << "hour labels on every page";
    EXPECT_FALSE(second.contains("Atskaite par plānoto laiku")) << "the title prints once";
    EXPECT_FALSE(second.contains("Datums: 13.03.2024"));

    // There are three bars on 13.03 (one for agent 2, two for agent 3) and one on 12.03.
    EXPECT_EQ(barsOf(doc, 0).size(), 3u);
    EXPECT_EQ(barsOf(doc, 1).size(), 1u);
    // Six hour lines (14 ... 19) in each agent's line.
    EXPECT_EQ(itemsOf(doc, 0, "detail", ItemKind::Rect).size(), 3u + 6u * 2u);

    // 1047 pixels over 277 mm; five hours share the 907 right of the names.
    const GanttPrintScale scale(input.hours);
    // Worked through: the names take 1047 − 907 = 140 pixels, so 14:00 sits at 140, and each hour
    // is 907 / 5 = 181.4 pixels. 15:00 then lands at 140 + 181.4 = 321.4, and 2.5 h spans 453.5,
    // yet the printout is expected at the whole pixels 321 and 453, within 0.01 mm.
    const double left = doc.page.left;
    const PlacedItem* bar = barsOf(doc, 0)[0];
    EXPECT_NEAR(bar->rect.left() - left, GanttPrintScale::mm(321), 0.01);  // 15:00
    EXPECT_NEAR(bar->rect.width(), GanttPrintScale::mm(453), 0.01);        // 2.5 h of 181.4
    EXPECT_EQ(scale.TimeToX(14, 0), 140);
    // The 181.4 pixels of an hour come back as the whole number 181.
    EXPECT_EQ(scale.HoursToWidth(1), 181);
}

TEST(GanttPrint, TheNameColumnStaysClearAtEveryHourRange) {
    // Jobs before the grid's first hour, across it and past its last hour.
    for (const HourRange hours : {HourRange{1, 5}, HourRange{0, 23}, HourRange{7, 21}, HourRange{12, 12}}) {
        // The first hour is different in each of the four ranges, so it tells them apart in a
        // failure message.
        SCOPED_TRACE(hours.first);
        GanttPrintInput input = inputOf({});
        input.hours = hours;
        // The rows are set by hand: one date row and one agent row whose jobs start at midnight,
        // early morning, late morning and late evening. In every range, some job reaches past at
        // least one edge of the grid.
        input.rows = {{GanttRow::DateRow, "12.03.2024", kDay, {}},
                      {GanttRow::AgentRow, "Aģente ar ļoti garu vārdu un uzvārdu Bērziņa-Kalniņa", kDay,
                       {{"00:00", 2}, {"06:30", 3}, {"11:30", 1}, {"22:00", 5}}}};
        const dx::report::Document doc = lay(input);
        const double names = doc.page.left + GanttPrintScale::mm(kPrintNamePixels);
        const double right = doc.page.left + GanttPrintScale::mm(kPrintWidthPixels);
        const auto bars = barsOf(doc, 0);
        EXPECT_FALSE(bars.empty());
        for (const PlacedItem* bar : bars) {
            // Every bar must lie between the name column's edge and the print width, with 0.01 mm
            // of slack for rounding.
            EXPECT_GE(bar->rect.left(), names - 0.01);
            EXPECT_LE(bar->rect.right(), right + 0.01);
        }
        // The name is drawn over anything near it, whole.
        const auto texts = itemsOf(doc, 0, "detail", ItemKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        const PlacedItem* lastOfRow = nullptr;
        for (const PlacedItem& p : doc.pages[0].items)
            if (p.band == "detail") lastOfRow = &p;
        // The name must be the detail band's last item, so it is drawn after the bars and over
        // them.
        EXPECT_EQ(texts[0], lastOfRow);
        // An empty unfit list means the long name was placed without overflowing its space.
        EXPECT_TRUE(doc.unfit.empty()) << dx::report::DescribeUnfit(doc).toStdString();
    }
}

TEST(GanttPrint, ADurationOfZeroPrintsATenthOfAnHour) {
    const GanttPrintInput input = inputOf({planned(1, 2, kDay, "10:00", 0)});
    const dx::report::Document doc = lay(input);
    ASSERT_EQ(barsOf(doc, 0).size(), 1u);
    // Hours 9 to 11: 907 / 3 pixels an hour, a tenth of it 30 pixels.
    EXPECT_NEAR(barsOf(doc, 0)[0]->rect.width(), GanttPrintScale::mm(30), 0.01);
}

TEST(GanttPrint, AnEmptyChartPrintsNoHourLabelsLinesOrBars) {
    const GanttPrintInput input = inputOf({});
    // With no records the layout's hour range is inverted, first above last, and the printout
    // draws no hour at all for it.
    ASSERT_GT(input.hours.first, input.hours.last);
    const dx::report::Document doc = lay(input);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = dx::report::PageTexts(doc, 0);
    EXPECT_TRUE(texts.contains("Atskaite par plānoto laiku"));
    EXPECT_TRUE(texts.contains("Vārds"));
    // No text ends in ":00", so no hour label was printed.
    for (const QString& t : texts) EXPECT_FALSE(t.endsWith(":00")) << qPrintable(t);
    for (const PlacedItem& p : doc.pages[0].items) EXPECT_NE(p.kind, ItemKind::Rect);
}

TEST(GanttPrint, ADateRowWithoutAgentRowsPrintsItsDateAndHourLinesOnly) {
    GanttPrintInput input = inputOf({planned(1, 2, kDay, "10:00", 1)});
    // The rows are the date row followed by the agent row, so popping the back removes the only
    // agent row.
    input.rows.pop_back();  // only the date row is left
    const dx::report::Document doc = lay(input);
    const QString dump = dx::report::Dump(doc);
    EXPECT_TRUE(dump.contains("Datums: 12.03.2024")) << qPrintable(dump);
    // With no agent row, no item of the detail band is placed at all.
    EXPECT_FALSE(dump.contains("detail")) << qPrintable(dump);
    // The hour lines of a date row are drawn in its group header band: five boundary lines for the
    // grid around the 10:00 to 11:00 job.
    EXPECT_EQ(itemsOf(doc, 0, "groupHeader0", ItemKind::Rect).size(), 5u);  // 9 ... 13
}

}  // namespace
