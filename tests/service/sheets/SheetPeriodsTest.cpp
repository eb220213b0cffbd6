// The period arithmetic of the sheet page, driven through its start, end and
// duration fields while a sheet is edited and while rows are browsed.
#include "SheetFixture.h"

namespace dx::service::test {
namespace {

using Periods = SheetFixture;

// Any two of start, end and duration fix the third: 10:05 to 11:35 shows 01:30, and 10:05 with
// 02:00 gives 12:05, which is also written into TIME_END.
TEST_F(Periods, StartEndAndDurationFollowEachOtherWhileEditing) {
    startValidSheet();
    EXPECT_EQ(shown("dbeTimeStart"), "10:05");
    EXPECT_EQ(shown("edNormIlgums"), "01:00");

    type("dbeTimeEnd", "11:35");
    EXPECT_EQ(shown("edNormIlgums"), "01:30");

    type("edNormIlgums", "02:00");
    EXPECT_EQ(shown("dbeTimeEnd"), "12:05");
    EXPECT_EQ(sheets().value("TIME_END").toString(), "12:05");

    // A new start keeps the duration and moves the end.
    type("dbeTimeStart", "08:00");
    // 08:00 plus the kept 02:00 gives 10:00.
    EXPECT_EQ(shown("dbeTimeEnd"), "10:00");
    EXPECT_EQ(shown("edNormIlgums"), "02:00");

    // Each period has its own three fields.
    type("dbeTimeStartVirs", "18:00");
    // 18:00 to 19:15 gives 01:15 in this period's own duration field, leaving the normal period's
    // 02:00 untouched.
    type("dbeTimeEndVirs", "19:15");
    EXPECT_EQ(shown("edVirsIlgums"), "01:15");
    EXPECT_EQ(shown("edNormIlgums"), "02:00");
}

// 23:00 plus 02:00 is 25:00, which is shown as 01:00; the save then refuses the period, puts focus
// on the start field and keeps the sheet in editing.
TEST_F(Periods, AnEndPastMidnightWrapsAndTheSaveRefusesIt) {
    startValidSheet();
    type("dbeTimeStart", "23:00");
    type("edNormIlgums", "02:00");
    EXPECT_EQ(shown("dbeTimeEnd"), "01:00");

    EXPECT_FALSE(page->SaveSheet());
    EXPECT_EQ(dialogs.lastText(), "Nekorekts norm. laika periods!");
    EXPECT_EQ(page->focusWidget()->objectName(), "dbeTimeStart");
    EXPECT_TRUE(sheets().isEditing());
}

// With the normal period's start and end cleared, a typed duration starts at the latest end among
// the periods, here the travel end 07:45, so the end is 07:45 plus 02:00, i.e. 09:45, and that is
// what is committed.
TEST_F(Periods, ADurationTypedWithoutAStartBeginsAtTheLatestEnd) {
    startValidSheet();
    type("dbeTimeStartCela", "06:00");
    type("dbeTimeEndCela", "07:45");
    type("dbeTimeStart", "");
    type("dbeTimeEnd", "");
    // A cleared field stores null, not an empty string.
    EXPECT_TRUE(sheets().value("TIME_START").isNull());

    type("edNormIlgums", "02:00");
    EXPECT_EQ(shown("dbeTimeStart"), "07:45");
    EXPECT_EQ(shown("dbeTimeEnd"), "09:45");
    EXPECT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT TIME_START || '-' || TIME_END FROM O_SERVIS_IZP").toString(),
              "07:45-09:45");
}

// An end before the start shows the distance between them (10:00 back to 08:00 is 02:00), not a
// wrap to 22:00, and the save refuses it.
TEST_F(Periods, AnEndBeforeTheStartShowsTheDistanceAndIsRefused) {
    startValidSheet();
    type("dbeTimeStart", "10:00");
    type("dbeTimeEnd", "08:00");
    EXPECT_EQ(shown("edNormIlgums"), "02:00");
    EXPECT_FALSE(page->SaveSheet());
    EXPECT_EQ(dialogs.lastText(), "Nekorekts norm. laika periods!");
}

// 24:00 is taken as the end of the day: 22:00 to 24:00 is 02:00, and the save raises no dialog at
// all.
TEST_F(Periods, TwentyFourHundredEndsTheDay) {
    startValidSheet();
    type("dbeTimeStart", "22:00");
    type("dbeTimeEnd", "24:00");
    EXPECT_EQ(shown("edNormIlgums"), "02:00");
    EXPECT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join("\n"));
}

// While browsing, the durations are worked out from each row's stored times, so 08:00 to 12:30
// shows 04:30 and 07:00 to 07:40 shows 00:40.
TEST_F(Periods, BrowsingShowsEachRowsDurationsAndTypingIsNotTaken) {
    addSheet(501, {{"TIME_START", "08:00"}, {"TIME_END", "12:30"}, {"TIME_START_CELA", "07:00"},
                   {"TIME_END_CELA", "07:40"}});
    // This row is stored directly, with its end before its start, so it never went through the
    // save's checks.
    addSheet(502, {{"TIME_START", "10:00"}, {"TIME_END", "08:00"}});
    page->Refresh();
    ASSERT_EQ(sheets().rowCount(), 2);
    ASSERT_TRUE(sheets().locate("ISN", 501));
    EXPECT_EQ(shown("edNormIlgums"), "04:30");
    EXPECT_EQ(shown("edCelaIlgums"), "00:40");

    ASSERT_TRUE(sheets().locate("ISN", 502));
    EXPECT_EQ(shown("edNormIlgums"), "02:00");
    // A period with no times shows only the separator.
    EXPECT_EQ(shown("edCelaIlgums"), ":");
    // Duration fields are read-only while browsing, editable only while a sheet is being edited,
    // and read-only again after a cancel.
    EXPECT_TRUE(control<QLineEdit>("edNormIlgums")->isReadOnly());

    page->EditSheet();
    EXPECT_FALSE(control<QLineEdit>("edNormIlgums")->isReadOnly());
    page->CancelSheet();
    EXPECT_TRUE(control<QLineEdit>("edNormIlgums")->isReadOnly());
}

}  // namespace
}  // namespace dx::service::test
