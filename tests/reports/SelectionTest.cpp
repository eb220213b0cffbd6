// The selection builder's fragments and names texts, and JoinConditions, as
// a table of cases.
#include <gtest/gtest.h>

#include "reports/logic/Selection.h"
#include "reports/logic/SelectionPages.h"
#include "support/QStringPrinter.h"
#include "util/SqlText.h"

using namespace dx::reports;

namespace {

// Builds n rows with consecutive keys and names "K<key>". For example, Numbered(3, 5) gives 5/K5,
// 6/K6 and 7/K7.
std::vector<ListRow> Numbered(int n, int firstKey = 1) {
    std::vector<ListRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QString::number(firstKey + i), QStringLiteral("K%1").arg(firstKey + i)});
    return rows;
}

// The chosen entries are row indexes. quoted makes the values SQL literals. The expected fragment
// is what Fragment(column, values) gives.
struct Case {
    const char* name;
    std::vector<ListRow> rows;
    std::vector<int> chosen;  // in choosing order
    bool quoted;
    QString column;
    QString fragment;
    QString names;
};

// Choosing nothing gives an empty fragment and empty names. Choosing every row, or having an empty
// list, gives no fragment but "Atlasīti visi". One key uses "=", and several use IN in choosing
// order. When more than half are chosen, the fragment becomes NOT IN over the unchosen keys, and
// the names start with "Nav :". For example, 30 of 40 lists keys 31 to 40. Exactly half still uses
// IN.
TEST(CollectSelection, FragmentsAndNamesTexts) {
    std::vector<int> thirty;
    for (int i = 0; i < 30; ++i) thirty.push_back(i);
    const std::vector<ListRow> orders{
        {"A1", "A1"}, {"B2", "B2"}, {"O'Hara-7", "O'Hara-7"}, {"C3", "C3"}, {"D4", "D4"}};
    const std::vector<Case> cases{
        {"nothing chosen", Numbered(40), {}, false, "ISKLIENT", "", ""},
        {"all chosen", Numbered(3), {0, 1, 2}, false, "ISKLIENT", "", "Atlasīti visi"},
        {"empty list", {}, {}, false, "ISKLIENT", "", "Atlasīti visi"},
        {"one key", Numbered(40, 12), {0}, false, "ISKLIENT", " ISKLIENT=12 ", "K12"},
        {"two in choosing order", Numbered(40, 1), {14, 11}, false, "N_KLIENT.ISN",
         " N_KLIENT.ISN IN(15,12) ", "K15,K12"},
        {"30 of 40", Numbered(40), thirty, false, "ISKLIENT",
         " ISKLIENT NOT IN(31,32,33,34,35,36,37,38,39,40) ",
         "Nav :,K31,K32,K33,K34,K35,K36,K37,K38,K39,K40"},
        {"2 of 3", Numbered(3), {2, 0}, false, "ISAGENTS", " ISAGENTS NOT IN(2) ", "Nav :,K2"},
        {"half is not more than half", Numbered(4), {0, 1}, false, "ISAGENTS",
         " ISAGENTS IN(1,2) ", "K1,K2"},
        {"quoted order numbers", orders, {0, 1}, true, "O_SERVIS_IZP.PASUT_NR",
         " O_SERVIS_IZP.PASUT_NR IN('A1','B2') ", "A1,B2"},
        {"a quote inside a value", orders, {2}, true, "O_SERVIS_IZP.PASUT_NR",
         " O_SERVIS_IZP.PASUT_NR='O''Hara-7' ", "O'Hara-7"},
        {"a chosen row counted once", Numbered(10), {3, 3}, false, "ISKLIENT", " ISKLIENT=4 ",
         "K4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Collected got = CollectSelection(c.rows, c.chosen, c.quoted);
        EXPECT_EQ(Fragment(c.column, got.values), c.fragment);
        EXPECT_EQ(got.names, c.names);
    }
}

// A false fourth argument gives empty values and empty names even though row 1 is chosen.
TEST(CollectSelection, AListNotReadGivesNothing) {
    const Collected got = CollectSelection(Numbered(5), {1}, false, false);
    EXPECT_TRUE(got.values.isEmpty());
    EXPECT_EQ(got.names, "");
}

// One stored Clients selection yields fragments for any column name, including ISPRKLIENT. A page
// that was never set gives an empty text.
TEST(CollectSelection, OutputsGiveEachColumnOfThePage) {
    SelectionOutputs out;
    out.set(SelectionPage::Clients, CollectSelection(Numbered(40, 1), {11, 14}, false));
    EXPECT_EQ(out.KlientsExpr(), " ISKLIENT IN(12,15) ");
    EXPECT_EQ(out.KlientsIsnExpr(), " N_KLIENT.ISN IN(12,15) ");
    EXPECT_EQ(out.fragment(SelectionPage::Clients, "ISPRKLIENT"), " ISPRKLIENT IN(12,15) ");
    EXPECT_EQ(out.names(SelectionPage::Clients), "K12,K15");
    EXPECT_EQ(out.AgentsExpr(), "");
}

// Empty texts are skipped, and each remaining one gets " AND " in front. The fragments' own
// leading space therefore doubles the space after AND.
TEST(JoinConditions, OnlyTheNonEmptyTextsWithAnd) {
    EXPECT_EQ(dx::util::JoinConditions({"", " ISKLIENT=5 ", ""}), " AND  ISKLIENT=5 ");
    EXPECT_EQ(dx::util::JoinConditions({"", ""}), "");
    EXPECT_EQ(dx::util::JoinConditions({" A=1 ", " B=2 "}), " AND  A=1  AND  B=2 ");
}

// The value is wrapped in single quotes and each inner quote is doubled, so the injected text
// stays one literal. An empty value gives ''.
TEST(SqlLiteral, DoublesEveryQuote) {
    EXPECT_EQ(SqlLiteral("A1"), "'A1'");
    EXPECT_EQ(SqlLiteral("'; DELETE FROM N_KLIENT; --"), "'''; DELETE FROM N_KLIENT; --'");
    EXPECT_EQ(SqlLiteral(""), "''");
}

}  // namespace

// The goods page's quick search: any of the six article codes, whole and
// without case, before a name that begins with the text (without case).
TEST(FindGoods, AnyArticleCodeThenTheNamesBeginningWithoutCase) {
    using dx::reports::FindGoods;
    using dx::reports::ListRow;
    // Quick-search rows; the result is the index of a row, or -1 when no row matches.
    const std::vector<ListRow> rows = {
        {"1", "Āboli"}, {"2", "Dators PC-1"}, {"3", "Pc kabelis"}, {"4", "Printeris"}};
    // Six article codes per row, in the same order as rows. Empty codes match nothing.
    const std::vector<QStringList> articles = {
        {"AB-1", "", "", "", "", ""},
        {"PC-1", "", "", "", "", ""},
        {"K-7", "", "", "", "", "kab-77"},
        {"PR-2", "ZX", "", "", "", ""},
    };
    struct Case {
        const char* typed;
        int row;
    };
    // Codes are compared whole and without case, so "pc-1" finds row 1 and "PR-" finds nothing.
    // "pc" matches no code whole, so it falls back to a name that begins with it: "Pc kabelis".
    // "āB" shows that case folding covers Latvian letters.
    for (const Case& c : std::vector<Case>{{"PC-1", 1},
                                           {"pc-1", 1},
                                           {"zx", 3},
                                           {"KAB-77", 2},
                                           {"pc", 2},  // no code: the name "Pc kabelis"
                                           {"print", 3},
                                           {"āB", 0},
                                           {"PR-", -1},  // codes match whole
                                           {"", -1},
                                           {"nav", -1}})
        EXPECT_EQ(FindGoods(rows, articles, QString::fromUtf8(c.typed)), c.row) << c.typed;
}
