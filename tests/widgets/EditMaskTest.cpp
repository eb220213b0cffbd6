// The system's edit masks turned into QLineEdit masks and back into stored text.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "support/QStringPrinter.h"
#include "widgets/EditMask.h"

using namespace dx::widgets;

// Each case pairs a system mask with the Qt input mask it should become, the text an empty field
// shows, and whether literals stay in the stored text. The case whose second field is 0 is the
// only one expected to drop literals, and its third field '*' turns up as the blank character in
// both the input mask and the empty text.
TEST(EditMask, MasksTranslate) {
    struct Case {
        const char* mask;
        const char* inputMask;
        const char* emptyText;
        bool saveLiterals;
    };
    const Case cases[] = {
        {kTimeMask, "09:99;_", "__:__", true},
        {kDateMask, "09.09.9900;_", "__.__.____", true},
        {kDateMaskRequired, "00.00.9900;_", "__.__.____", true},
        {"LL-000;0;*", "AA-999;*", "**-***", false},
        {">ll\\N;1;_", ">aa\\N;_", "__N", true},
    };
    for (const Case& c : cases) {
        const EditMask m = parseEditMask(c.mask);
        EXPECT_EQ(m.inputMask, QString(c.inputMask)) << c.mask;
        EXPECT_EQ(m.emptyText, QString(c.emptyText)) << c.mask;
        EXPECT_EQ(m.saveLiterals, c.saveLiterals) << c.mask;
    }
    // An empty mask string must give an EditMask that reports itself empty.
    EXPECT_TRUE(parseEditMask("").isEmpty());
}

TEST(EditMask, StoredTextAndShownTextRoundTrip) {
    const EditMask time = parseEditMask(kTimeMask);
    struct Case {
        const char* shown;
        const char* stored;
    };
    // The time mask keeps literals, so the ':' survives in the stored text, and each '_' blank in
    // the shown text is stored as a space. For example, "9_:3_" is stored as "9 :3 ", and going
    // back gives the same shown text.
    for (const Case c : {Case{"__:__", "  :  "}, Case{"09:30", "09:30"}, Case{"9_:3_", "9 :3 "}}) {
        EXPECT_EQ(maskedValue(c.shown, time), QString(c.stored));
        EXPECT_EQ(maskedShownText(c.stored, time), QString(c.shown));
    }
    // A null or short stored text shows as blanks.
    EXPECT_EQ(maskedShownText("", time), "__:__");

    const EditMask code = parseEditMask("LL-000;0;*");
    // This mask drops literals, so "AB-1**" stores as "AB1  ": the dash goes and the '*' blanks
    // become spaces. Going back puts the dash in again and pads the short "AB12" with '*' to
    // "AB-12*".
    EXPECT_EQ(maskedValue("AB-1**", code), "AB1  ");
    EXPECT_EQ(maskedShownText("AB12", code), "AB-12*");

    // What a QLineEdit shows for the shown text is what we read back.
    QLineEdit edit;
    edit.setInputMask(time.inputMask);
    // An untouched QLineEdit with this input mask must show blanks that read back as the stored
    // all-blank "  :  ".
    EXPECT_EQ(maskedValue(edit.displayText(), time), "  :  ");
    edit.setText(maskedShownText("07:05", time));
    EXPECT_EQ(maskedValue(edit.displayText(), time), "07:05");
    edit.setText(maskedShownText("  :  ", time));
    EXPECT_EQ(edit.displayText(), "__:__");
}
