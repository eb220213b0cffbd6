/*
 * Tests parsing and building of the stored rights string, the session's named rights, and its
 * organisation checks. Parsing reads chunks of a two-digit group, an underscore and four flags,
 * and a later chunk for the same group overrides an earlier one. Building writes all ten groups
 * back, in group order, seven characters each. The admin flag grants every right whatever the text
 * holds. Named rights each read one fixed group and flag of the parsed matrix.
 */
#include <gtest/gtest.h>

#include "core/Session.h"

using dx::core::Rights;
using dx::core::Session;

// One parse case: the stored text, the admin flag, group 4's four flags as expected T/F letters,
// and whether any flag of the other groups 0..9 should be set.
struct RightsCase {
    const char* text;
    bool isAdmin;
    const char* clientFlags;  // flags 0..3 of group 4 ("Klientu saraksts")
    bool anyOtherGroup;
};

class RightsTest : public ::testing::TestWithParam<RightsCase> {};

TEST_P(RightsTest, ParsesChunksAsStored) {
    const RightsCase& c = GetParam();
    Rights r;
    r.ParseRights(c.text, c.isAdmin);
    QString client;
    // Turns the four flags into letters; for example, "04_TFTF" gives "TFTF".
    for (int f = 0; f < 4; ++f) client += r.Right(4, f) ? 'T' : 'F';
    EXPECT_EQ(client, QString(c.clientFlags)) << c.text;
    bool other = false;
    // Checks every flag of groups 0..9 except group 4. Only the admin cases expect one of them to
    // be set.
    for (int g = 0; g < 10; ++g)
        for (int f = 0; f < 4; ++f)
            if (g != 4) {
                other = other || r.Right(g, f);
            }
    EXPECT_EQ(other, c.anyOtherGroup) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, RightsTest,
    ::testing::Values(RightsCase{"04_TFTF", false, "TFTF", false},
                      RightsCase{"04_tttt", false, "TTTT", false},  // only "F" withholds
                      RightsCase{"04_TTTT04_FFFF", false, "FFFF", false},  // the later chunk wins
                      RightsCase{"04_TTT", false, "FFFF", false},  // shorter than a chunk
                      RightsCase{"", false, "FFFF", false},
                      RightsCase{"04_TFTF0", false, "TFTF", false},  // tail ignored
                      RightsCase{"X4_TTTT12_TTTT-1_TTTT04_TFFF", false, "TFFF", false},  // bad groups ignored
                      RightsCase{"", true, "TTTT", true},  // ADMIN: everything
                      RightsCase{"04_FFFF", true, "TTTT", true}));

// Each group takes seven characters, so group 4 starts at offset 4 * 7 = 28. Groups that were
// never parsed are written as "FFFF".
TEST(Rights, BuildAfterParseGivesSeventyCharactersInGroupOrder) {
    Rights r;
    r.ParseRights("04_TFTF", false);
    const QString built = r.BuildRights();
    ASSERT_EQ(built.size(), 70);
    EXPECT_EQ(built.mid(28, 7), "04_TFTF");  // characters 29 to 35
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(built.mid(7 * g, 3), QString("%1_").arg(g, 2, 10, QChar('0')));
        if (g != 4) {
            EXPECT_EQ(built.mid(7 * g + 3, 4), "FFFF");
        }
    }
    Rights viewer;
    viewer.ParseRights("00_TFFF", false);
    EXPECT_TRUE(viewer.BuildRights().startsWith("00_TFFF01_FFFF"));
}

// "03_FTFT08_FFTF" sets flags 1 and 3 of group 3 and flag 2 of group 8. The expectations pin which
// of these each named right reads.
TEST(Rights, NamedRightsReadTheirGroupAndFlag) {
    Session s;
    s.RightsMatrix.ParseRights("03_FTFT08_FFTF", false);
    EXPECT_FALSE(s.RtAtskaites());
    EXPECT_TRUE(s.RtIestadijumi());
    EXPECT_FALSE(s.RtAgentuMaina());
    EXPECT_TRUE(s.RtPreces());
    EXPECT_TRUE(s.RtKonsVeidiJauns());
    EXPECT_FALSE(s.RtKonsVeidiSkatit());
}

// "SIA PELNAKS" still matches, although it has text before the name and differs in case.
TEST(Session, OrganisationTestsIgnoreCase) {
    Session s;
    s.OrgName = "Morvela Serviss";
    EXPECT_TRUE(s.IsMorvelaOrg());
    EXPECT_FALSE(s.IsPelnaksOrg());
    s.OrgName = "SIA PELNAKS";
    EXPECT_TRUE(s.IsPelnaksOrg());
}
