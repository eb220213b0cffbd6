#include <gtest/gtest.h>

#include "db/DbError.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"

using namespace dx::security;

TEST(TextCoding, CodingIsReversibleKeepsLengthAndHidesTheText) {
    for (const QString& plain : {QString("ADMIN"), QString(""), QString("A"), QString::fromUtf8("JĀNIS BĒRZIŅŠ"),
                                 QString(300, QChar('Z')), QString::fromUtf8("€‰ž ")}) {
        const QString coded = CodeText(plain);
        EXPECT_EQ(coded.size(), plain.size());
        EXPECT_EQ(DecodeText(coded), plain);
        if (!plain.isEmpty()) {
            EXPECT_NE(coded, plain);
        }
    }
    // The shift depends on the position: equal letters code differently.
    const QString coded = CodeText("AAAA");
    EXPECT_NE(coded[0], coded[1]);
    EXPECT_THROW(CodeText(QString::fromUtf8("日本")), dx::db::EncodingError);
}

TEST(PasswordHash, StoredFormIsSaltedAndVerifiesOnlyTheSamePassword) {
    const QString a = hashPassword("SLEPENS");
    const QString b = hashPassword("SLEPENS");
    EXPECT_NE(a, b);  // a fresh salt each time: two users with one password differ
    EXPECT_FALSE(a.contains("SLEPENS"));
    EXPECT_TRUE(verifyPassword("SLEPENS", a));
    EXPECT_TRUE(verifyPassword("SLEPENS", b));
    for (const QString& wrong : {QString("slepens"), QString("SLEPENS1"), QString("SLEPEN"), QString()})
        EXPECT_FALSE(verifyPassword(wrong, a)) << wrong.toStdString();
    for (const QString& stored : {QString(), QString("SLEPENS"), QString("PBKDF2-SHA256$x$y$z"),
                                  QString("PBKDF2-SHA256$1000$$")})
        EXPECT_FALSE(verifyPassword("SLEPENS", stored)) << stored.toStdString();
}

TEST(PasswordHash, GeneratedPasswordsCanBeTypedAtTheLogin) {
    const QString p = generatePassword();
    EXPECT_EQ(p.size(), 12);
    EXPECT_EQ(p, p.toUpper());
    for (QChar c : p) EXPECT_TRUE(c.isUpper() || c.isDigit());
    EXPECT_NE(generatePassword(), p);
}
