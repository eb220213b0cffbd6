// Overlapping time of one agent: the spans of periods, the clashes found
// against other sheets and day marks, and the sheet save that warns and asks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "SheetFixture.h"
#include "service/logic/SheetClashes.h"

namespace dx::service::test {
namespace {

TEST(PeriodSpan, CountsMinutesAndRunsOverMidnight) {
    const QDate day(2024, 3, 6);
    const qint64 base = day.toJulianDay() * 1440;
    const struct {
        const char* start;
        const char* end;
        std::optional<TimeSpan> span;
    } cases[] = {
        {"08:00", "10:30", TimeSpan{base + 480, base + 630}},
        {"22:00", "02:00", TimeSpan{base + 1320, base + 1440 + 120}},  // over midnight
        {"23:00", "24:00", TimeSpan{base + 1380, base + 1440}},        // to the end of the day
        {"09:00", "09:00", std::nullopt},                              // a moment
        {"  :  ", "10:00", std::nullopt},
        {"08:00", "", std::nullopt},
        {"25:00", "26:00", std::nullopt},
        {"8:5x", "10:00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodSpan(day, c.start, c.end), c.span) << c.start << "-" << c.end;
}

TEST(PeriodSpan, OverlapNeedsASharedMinute) {
    const QDate day(2024, 3, 6);
    const auto span = [&](const char* s, const char* e, int days = 0) {
        return *PeriodSpan(day.addDays(days), s, e);
    };
    EXPECT_TRUE(SpansOverlap(span("08:00", "10:00"), span("09:59", "11:00")));
    EXPECT_FALSE(SpansOverlap(span("08:00", "10:00"), span("10:00", "11:00")));  // end to start
    EXPECT_FALSE(SpansOverlap(span("10:00", "11:00"), span("08:00", "10:00")));
    EXPECT_TRUE(SpansOverlap(span("08:00", "12:00"), span("09:00", "10:00")));   // inside
    // Over midnight: 22:00-02:00 reaches into the next morning, not further.
    EXPECT_TRUE(SpansOverlap(span("22:00", "02:00"), span("01:00", "03:00", 1)));
    EXPECT_FALSE(SpansOverlap(span("22:00", "02:00"), span("02:00", "03:00", 1)));
    EXPECT_FALSE(SpansOverlap(span("22:00", "02:00"), span("01:00", "03:00")));  // same day's morning
}

using SheetClashes = SheetFixture;

TEST_F(SheetClashes, OtherSheetsAndDayMarksOfTheAgentAreFound) {
    // Jānis (2): a sheet 08:00-10:00 with travel 07:30-08:00, a sheet of the
    // evening before running to 01:30, a rejected sheet, an away mark
    // 13:00-15:00, a present mark; Anna (3): a sheet at the same time.
    addSheet(500, {{"TIME_START", "08:00"}, {"TIME_END", "10:00"},
                   {"TIME_START_CELA", "07:30"}, {"TIME_END_CELA", "08:00"}});
    addSheet(501, {{"DATUMS", kToday.addDays(-1)}, {"TIME_START", "22:30"}, {"TIME_END", "01:30"},
                   {"ISKLIENT", 11}});
    addSheet(502, {{"TIME_START", "11:00"}, {"TIME_END", "12:00"}, {"NOR_STATUS", "T"}});
    addSheet(503, {{"DATU_VEIDS", 1}, {"ISKLIENT", 1}, {"TIME_START", "13:00"}, {"TIME_END", "15:00"}});
    addSheet(504, {{"DATU_VEIDS", 0}, {"ISKLIENT", 1}, {"TIME_START", "07:00"}, {"TIME_END", "07:00"}});
    addSheet(505, {{"ISAGENTS", 3}, {"TIME_START", "08:00"}, {"TIME_END", "10:00"}});
    // A day mark of yesterday does not speak of today.
    addSheet(506, {{"DATU_VEIDS", 1}, {"ISKLIENT", 1}, {"DATUMS", kToday.addDays(-1)},
                   {"TIME_START", "09:00"}, {"TIME_END", "23:59"}});

    const auto clashesOf = [&](int isn, const char* start, const char* end,
                               const char* travelStart = "", const char* travelEnd = "") {
        SheetTimes t;
        t[Period::Normal] = {start, end, {}};
        t[Period::Travel] = {travelStart, travelEnd, {}};
        std::vector<int> found;
        for (const SheetClash& c : FindSheetClashes(db(), isn, Janis, kToday, t)) found.push_back(c.isn);
        return found;
    };
    using V = std::vector<int>;
    EXPECT_EQ(clashesOf(0, "09:00", "09:30"), V{500});
    EXPECT_EQ(clashesOf(0, "10:00", "11:00"), V{});             // touches 500's end
    EXPECT_EQ(clashesOf(0, "06:00", "07:30"), V{});             // touches 500's travel start
    EXPECT_EQ(clashesOf(0, "06:00", "07:31"), V{500});          // its travel period counts
    EXPECT_EQ(clashesOf(0, "01:00", "02:00"), V{501});          // yesterday's evening ran over midnight
    EXPECT_EQ(clashesOf(0, "11:15", "11:45"), V{});             // the rejected sheet does not count
    EXPECT_EQ(clashesOf(0, "14:00", "16:00"), V{503});          // the away mark
    EXPECT_EQ(clashesOf(0, "23:00", "00:30"), V{});             // tonight, over midnight, nobody there
    EXPECT_EQ(clashesOf(0, "12:30", "13:30", "09:30", "10:30"), (V{500, 503}));
    EXPECT_EQ(clashesOf(500, "08:00", "10:00"), V{});           // the sheet itself, saved again

    // Tomorrow's sheet is reached by tonight's period over midnight.
    addSheet(507, {{"DATUMS", kToday.addDays(1)}, {"TIME_START", "00:15"}, {"TIME_END", "01:00"}});
    EXPECT_EQ(clashesOf(0, "23:00", "00:30"), V{507});

    // A sheet without an agent clashes with nothing.
    SheetTimes t;
    t[Period::Normal] = {"09:00", "09:30", {}};
    EXPECT_TRUE(FindSheetClashes(db(), 0, 1, kToday, t).empty());
}

TEST_F(SheetClashes, TheMessageNamesTheOtherRecords) {
    const std::vector<SheetClash> clashes{
        {500, false, 10, kToday, "08:00", "10:00", "Alfa SIA"},
        {503, true, 1, kToday, "13:00", "15:00", ""},
        {504, true, 1, kToday, "09:00", "23:59", ""},
    };
    EXPECT_EQ(ClashMessage(clashes),
              "Laiks pārklājas ar izpildes lapu 06.03.2024 08:00-10:00 (Alfa SIA).\n"
              "Laiks pārklājas ar dienas atzīmi \"Būšu atpakaļ 15:00\" (no 13:00).\n"
              "Laiks pārklājas ar dienas atzīmi \"Šodien nebūšu\" no 09:00.\n"
              "\nVai tomēr saglabāt?");
}

TEST_F(SheetClashes, SavingAnOverlappingSheetWarnsAndAsks) {
    addSheet(500, {{"TIME_START", "10:30"}, {"TIME_END", "12:00"}});
    const auto count = [&] { return scalar("SELECT COUNT(*) FROM O_SERVIS_IZP").toInt(); };

    // 10:05-11:05 overlaps 10:30-12:00: "Nē" keeps the sheet in editing.
    startValidSheet();
    dialogs.messages.clear();
    dialogs.answers = {false};
    EXPECT_FALSE(page->SaveSheet());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Question);
    EXPECT_EQ(dialogs.messages[0].caption, "Brīdinājums");
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        "Laiks pārklājas ar izpildes lapu 06.03.2024 10:30-12:00 (Alfa SIA)."))
        << qPrintable(dialogs.messages[0].text);
    EXPECT_TRUE(sheets().isEditing());
    EXPECT_EQ(count(), 1);

    // Moved to end where the other starts: saved without a question.
    dialogs.messages.clear();
    type("dbeTimeEnd", "10:30");
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(count(), 2);

    // Overlapping again, "Jā" saves anyway.
    startValidSheet();
    type("dbeTimeStart", "11:00");
    type("dbeTimeEnd", "11:30");
    dialogs.messages.clear();
    dialogs.answers = {true};
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("10:30-12:00")) << qPrintable(dialogs.messages[0].text);
    EXPECT_EQ(count(), 3);
}

TEST_F(SheetClashes, ADayMarkOfTheAgentIsNamedInTheWarning) {
    // Jānis said at 09:00 he would not be in today.
    addSheet(600, {{"DATU_VEIDS", 1}, {"ISKLIENT", 1}, {"TIME_START", "09:00"}, {"TIME_END", "23:59"}});
    startValidSheet();
    dialogs.messages.clear();
    dialogs.answers = {false};
    EXPECT_FALSE(page->SaveSheet());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        "Laiks pārklājas ar dienas atzīmi \"Šodien nebūšu\" no 09:00."))
        << qPrintable(dialogs.messages[0].text);
    EXPECT_TRUE(sheets().isEditing());
}

}  // namespace
}  // namespace dx::service::test
