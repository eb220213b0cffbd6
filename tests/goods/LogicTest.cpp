// The goods subsystem's window-free rules: price lists a user may see,
// typed amounts, the group tree from rows in any order, invoice numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "goods/logic/GroupTree.h"
#include "goods/logic/Prices.h"
#include "goods/logic/WarehouseDocuments.h"
#include "support/QStringPrinter.h"

namespace dx::goods {
namespace {

// List numbers match only whole, between bars: "|1|" forbids 1 but not 11, and "|11|" forbids 11
// but not 1. Several entries sit back to back, as in "|1||2|". Text without surrounding bars, such
// as "1|2", forbids nothing.
TEST(Prices, ForbiddenListsAreMarkedBetweenBars) {
    struct Case {
        const char* forbidden;
        int list;
        bool offered;
    } cases[] = {
        {"", 1, true},       {"|1|", 1, false},    {"|1|", 11, true}, {"|11|", 1, true},
        {"|11|", 11, false}, {"|1||2|", 2, false}, {"|3|", 13, true}, {"1|2", 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceListOffered(c.forbidden, c.list), c.offered) << c.forbidden << " " << c.list;
}

// Surrounding spaces are ignored, a comma works as the decimal point, and negatives parse. Empty,
// non-numeric, two-point and "inf" text give no value, while "0" gives a real 0 rather than
// nothing.
TEST(Prices, TypedAmounts) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1", 1.0},
        {" 2.5 ", 2.5},
        {"2,5", 2.5},
        {"0", 0.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"-3", -3.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAmount(c.text), c.value) << c.text;
}

// Keeps the keys in level order, so the comparisons check ordering as well as membership.
std::vector<int> Keys(const std::vector<GroupNode>& level) {
    std::vector<int> keys;
    for (const GroupNode& n : level) keys.push_back(n.group.isn);
    return keys;
}

TEST(GroupTree, ThreeLevelsInAnyRowOrder) {
    std::vector<GroupRow> rows = {{10, 0, "Printeri"},  {11, 10, "Lāzera"}, {12, 11, "Krāsu"},
                                  {13, 11, "Aerosols"}, {20, 0, "Datori"},  {21, 10, "Adatu"}};
    // Sorting by key first lets next_permutation start at the smallest order and walk all 720
    // orders of the six rows. The tree must come out the same for every arrival order.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.isn < b.isn; });
    do {
        const std::vector<GroupNode> top = BuildGroupTree(rows);
        ASSERT_EQ(Keys(top), (std::vector<int>{20, 10}));  // by name: Datori, Printeri
        const GroupNode& printers = top[1];
        // Children are sorted by name as well: Adatu (21) comes before Lāzera (11).
        ASSERT_EQ(Keys(printers.children), (std::vector<int>{21, 11}));
        EXPECT_EQ(Keys(printers.children[1].children), (std::vector<int>{13, 12}));
        // The path runs from the root down to the group itself.
        EXPECT_EQ(GroupPath(rows, 12), (std::vector<int>{10, 11, 12}));
    } while (std::next_permutation(rows.begin(), rows.end(),
                                   [](auto& a, auto& b) { return a.isn < b.isn; }));
}

// Rows 1 and 2 point at each other, 4 points at itself, and 3 points at a missing 99. All of these
// stay at the top, and so does 6, whose parent 1 sits in a loop. Only 5 becomes a child, under 3.
TEST(GroupTree, LoopsAndMissingParentsStayAtTheTop) {
    const std::vector<GroupRow> rows = {{1, 2, "A"}, {2, 1, "B"}, {3, 99, "C"},
                                        {4, 4, "D"}, {5, 3, "E"}, {6, 1, "F"}};
    const std::vector<GroupNode> top = BuildGroupTree(rows);
    EXPECT_EQ(Keys(top), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(Keys(top[2].children), (std::vector<int>{5}));
    // The path of 5 stops at 3 because parent 99 is missing, a looped group's path is just itself,
    // and an unknown key gives an empty path.
    EXPECT_EQ(GroupPath(rows, 5), (std::vector<int>{3, 5}));
    EXPECT_EQ(GroupPath(rows, 1), (std::vector<int>{1}));
    EXPECT_TRUE(GroupPath(rows, 77).empty());
}

TEST(WarehouseDocuments, PriceWithoutTax) {
    // With the 18% rate, 11.80 / 1.18 = 10.00. A tolerance is used because the result is a
    // floating-point division.
    EXPECT_NEAR(PriceWithoutTax(11.80), 10.00, 1e-9);
    EXPECT_NEAR(PriceWithoutTax(0), 0, 1e-12);
    EXPECT_EQ(kTaxRate, 18);
}

// Spaces around the number are ignored, as " 42 " passes. Exactly 13 digits is the longest number
// accepted. A sign or a decimal point counts as a non-digit.
TEST(WarehouseDocuments, InvoiceNumberChecks) {
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Jānorāda pavadzīmes numuru!"},
        {"   ", "Jānorāda pavadzīmes numuru!"},
        {"12345678901234", "Pavadzīmes numura garumam jābūt <= 13 simboliem!"},
        {"12a", "Pavadzīmes numuram jāsastāv no cipariem!"},
        {"-5", "Pavadzīmes numuram jāsastāv no cipariem!"},
        {"1.5", "Pavadzīmes numuram jāsastāv no cipariem!"},
        {" 42 ", ""},
        {"1234567890123", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckInvoiceNumber(QString::fromUtf8(c.typed)), QString::fromUtf8(c.message))
            << c.typed;
}

}  // namespace
}  // namespace dx::goods
