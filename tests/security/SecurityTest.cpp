/*
 * Tests the reversible text coding and the salted password store. Coding must keep the length,
 * decode back to the same text for empty, long, Latvian and symbol inputs, and throw
 * dx::db::EncodingError for characters it cannot code. A stored password is a '$'-separated form
 * that begins with "PBKDF2-SHA256" and the iteration count, so verification and storedIterations
 * read the count back from the stored text. ScopedPasswordIterationsForTests sets the count used
 * for new hashes while it lives and brings back the previous count when it ends; 0 selects the
 * program's own count, kPasswordIterations.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"

using namespace dx::security;

TEST(TextCoding, CodingIsReversibleKeepsLengthAndHidesTheText) {
    // The inputs cover empty and one-letter text, Latvian letters, a 300-character run and
    // characters outside Latin-1.
    for (const QString& plain : {QString("ADMIN"), QString(""), QString("A"), QString::fromUtf8("JĀNIS BĒRZIŅŠ"),
                                 QString(300, QChar('Z')), QString::fromUtf8("€‰ž ")}) {
        const QString coded = CodeText(plain);
        EXPECT_EQ(coded.size(), plain.size());
        EXPECT_EQ(DecodeText(coded), plain);
        // An empty text codes to an empty text, so only non-empty inputs must change.
        if (!plain.isEmpty()) {
            EXPECT_NE(coded, plain);
        }
    }
    // The shift depends on the position: equal letters code differently.
    const QString coded = CodeText("AAAA");
    // Equal neighbouring letters must code differently, which a substitution that ignores the
    // position would fail.
    EXPECT_NE(coded[0], coded[1]);
    // Characters the coding has no place for must throw rather than come back changed.
    EXPECT_THROW(CodeText(QString::fromUtf8("日本")), dx::db::EncodingError);
}

TEST(PasswordHash, StoredFormIsSaltedAndVerifiesOnlyTheSamePassword) {
    const QString a = hashPassword("SLEPENS");
    const QString b = hashPassword("SLEPENS");
    EXPECT_NE(a, b);  // a fresh salt each time: two users with one password differ
    EXPECT_FALSE(a.contains("SLEPENS"));
    EXPECT_TRUE(verifyPassword("SLEPENS", a));
    EXPECT_TRUE(verifyPassword("SLEPENS", b));
    // Each wrong password differs from the right one by case, one extra or missing character, or
    // by being empty.
    for (const QString& wrong : {QString("slepens"), QString("SLEPENS1"), QString("SLEPEN"), QString()})
        EXPECT_FALSE(verifyPassword(wrong, a)) << wrong.toStdString();
    // Malformed stored forms (empty, a bare password, non-numeric fields, empty salt and digest)
    // must give false rather than throw.
    for (const QString& stored : {QString(), QString("SLEPENS"), QString("PBKDF2-SHA256$x$y$z"),
                                  QString("PBKDF2-SHA256$1000$$")})
        EXPECT_FALSE(verifyPassword("SLEPENS", stored)) << stored.toStdString();
}

TEST(PasswordHash, GeneratedPasswordsCanBeTypedAtTheLogin) {
    const QString p = generatePassword();
    // Twelve characters of only capitals and digits, so case cannot trip the user at the login.
    EXPECT_EQ(p.size(), 12);
    EXPECT_EQ(p, p.toUpper());
    for (QChar c : p) EXPECT_TRUE(c.isUpper() || c.isDigit());
    EXPECT_NE(generatePassword(), p);
}

TEST(PasswordHash, NewHashesUse600000IterationsAndSayTheCount) {
    EXPECT_EQ(kPasswordIterations, 600000);
    ScopedPasswordIterationsForTests program(kPasswordIterations);  // the tests' main lowers it
    EXPECT_EQ(currentPasswordIterations(), 600000);
    const QString stored = hashPassword("SLEPENS");
    EXPECT_TRUE(stored.startsWith("PBKDF2-SHA256$600000$")) << qPrintable(stored);
    EXPECT_EQ(storedIterations(stored), 600000);
    EXPECT_TRUE(verifyPassword("SLEPENS", stored));
    EXPECT_FALSE(verifyPassword("SLEPENS1", stored));
    // A hash made at the current count needs no rehash.
    EXPECT_FALSE(needsRehash(stored));
}

TEST(PasswordHash, TheTestHookOnlyLowersTheCountWhileSet) {
    {
        ScopedPasswordIterationsForTests fast(1500);
        const QString stored = hashPassword("SLEPENS");
        EXPECT_EQ(storedIterations(stored), 1500);
        EXPECT_TRUE(verifyPassword("SLEPENS", stored));
        {
            // The inner scope must bring back 1500 when it ends, so the hook restores the count it
            // replaced.
            ScopedPasswordIterationsForTests program(0);  // 0: the program's count
            EXPECT_EQ(currentPasswordIterations(), kPasswordIterations);
            // 1500 is below the program's 600000, so the stored hash asks for a rehash.
            EXPECT_TRUE(needsRehash(stored));
        }
        EXPECT_EQ(currentPasswordIterations(), 1500);
    }
    // An explicit count argument is stored as given, whatever count is set.
    EXPECT_EQ(storedIterations(hashPassword("SLEPENS", 2000)), 2000);
}

TEST(PasswordHash, HashesStoredWith60000IterationsStillVerifyAndAskForARehash) {
    ScopedPasswordIterationsForTests program(kPasswordIterations);
    // Made by the program before the count was raised (Qt's
    // QPasswordDigestor, salt 8c2f6a1e9b3d47f0a5c81e2d7b64f093, password VECAIS7).
    const QString old =
        "PBKDF2-SHA256$60000$jC9qHps9R/ClyB4te2Twkw==$3Mu4Lhod73HEIjhQCyY9i4d2/P3KjelY3Ky7A3PbCq4=";
    EXPECT_EQ(storedIterations(old), 60000);
    EXPECT_TRUE(verifyPassword("VECAIS7", old));
    EXPECT_FALSE(verifyPassword("VECAIS", old));
    EXPECT_TRUE(needsRehash(old));
    // Text that is not the PBKDF2 form, or whose count is 0, reads as 0 iterations.
    EXPECT_EQ(storedIterations("SLEPENS"), 0);
    EXPECT_EQ(storedIterations("PBKDF2-SHA256$0$jC9qHps9R/ClyB4te2Twkw==$x"), 0);
}
