/*
 * Checks the Windows-1257 conversions: all 256 bytes survive a round trip, Latvian letters and the
 * euro sign map to their code-page bytes, and a character outside the page raises an EncodingError
 * that names it.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Win1257.h"

using namespace dx::db;

TEST(Win1257, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    // Each byte value from 0 to 255 appears once, so the round trip covers the whole page.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(toWin1257(fromWin1257(all)), all);
}

TEST(Win1257, LatvianLettersHaveTheirCodePageBytes) {
    EXPECT_EQ(toWin1257(QString::fromUtf8("āčē")), QByteArray::fromHex("e2e8e7"));
    EXPECT_EQ(toWin1257(QString::fromUtf8("ŠŽ€")), QByteArray::fromHex("d0de80"));
    EXPECT_EQ(fromWin1257(QByteArray::fromHex("ecedef")), QString::fromUtf8("ģķļ"));
}

TEST(Win1257, CharacterOutsideTheCodePageIsRefusedByName) {
    try {
        toWin1257(QString::fromUtf8("Cena 5 ₽"));
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        // The error carries the full code point, and its message shows both the character and its
        // hex value.
        EXPECT_EQ(e.character(), char32_t(0x20BD));
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("₽")));
        EXPECT_TRUE(e.message().contains("20BD"));
    }
    // An emoji is one character with its own code point, not half a pair.
    try {
        toWin1257(QString::fromUtf8("Labi 😀"));
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.character(), char32_t(0x1F600));
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("\"😀\" (U+1F600)")))
            << qPrintable(e.message());
    }
}
