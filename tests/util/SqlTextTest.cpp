// The SQL text builders: what they produce for the program's own fragments,
// and that names or list items which could change a statement are refused.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include "util/SqlText.h"

using namespace dx::util;

TEST(JoinConditions, PrefixesEveryNonEmptyConditionWithAnd) {
    struct Case {
        QStringList conditions;
        QString expected;
    };
    // An empty list and a list of empty strings both give empty text. Each kept condition gets "
    // AND " in front and keeps its own spaces, so " ISKLIENT=5 " ends up with two blanks after
    // AND.
    const Case cases[] = {
        {{}, ""},
        {{"", "", ""}, ""},
        {{"", " ISKLIENT=5 ", ""}, " AND  ISKLIENT=5 "},
        {{"A=1", "", "B=2"}, " AND A=1 AND B=2"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         " AND 1 AND 2 AND 3 AND 4 AND 5 AND 6 AND 7 AND 8 AND 9"},
        // A blank condition is not empty: it is kept as given.
        {{" "}, " AND  "},
    };
    // Order is kept, and empty items are skipped without leaving a doubled AND, as the A=1/B=2 and
    // nine-item cases show.
    for (const Case& c : cases) EXPECT_EQ(JoinConditions(c.conditions), c.expected);
}

TEST(OrList, BuildsOneComparisonPerKey) {
    const struct {
        // list is comma-separated. Each item is trimmed and read as a whole number, so "3, 7 ,12"
        // gives three comparisons and "007" gives 7.
        QString column, list, expected;
    } cases[] = {
        {"a.isn", "3,7", " (a.isn=3 or a.isn=7)"},
        {"ISAGENTS", "12", " (ISAGENTS=12)"},
        {"O_SERVIS_IZP.ISAGENTS", "3, 7 ,12", " (O_SERVIS_IZP.ISAGENTS=3 or O_SERVIS_IZP.ISAGENTS=7 or "
                                              "O_SERVIS_IZP.ISAGENTS=12)"},
        {"ISKLIENT", "-1,0", " (ISKLIENT=-1 or ISKLIENT=0)"},
        {"isn", "007", " (isn=7)"},
    };
    // The result starts with a space and wraps the comparisons, joined by lower-case or, in
    // parentheses. The list is printed when a case fails.
    for (const auto& c : cases) EXPECT_EQ(OrList(c.column, c.list), c.expected) << qPrintable(c.list);
}

// The column must be one identifier, or two joined by a single dot. Each item must be an integer
// within 64 bits, which may be negative. A plus sign, quotes, decimals, words inside an item or an
// empty item makes the whole call throw.
TEST(OrList, RefusesAnythingButIdentifiersAndIntegers) {
    const struct {
        QString column, list;
    } refused[] = {
        {"isn", ""},                        // nothing to compare with
        {"isn", "3,,7"},                    // empty item
        {"isn", "3,"},                      // trailing comma
        {"isn", "3 or 1=1"},                // a condition smuggled in as a key
        {"isn", "3) or (1=1"},
        {"isn", "1.5"},
        {"isn", "+3"},
        {"isn", "99999999999999999999999"}, // beyond 64 bits
        {"isn", "'3'"},
        {"isn=1 or isn", "3"},
        {"a.b.c", "3"},
        {"1isn", "3"},
        {"", "3"},
        {"isn;", "3"},
        {"\"ISN\"", "3"},
    };
    // The printed column and list identify a case that did not throw SqlTextError.
    for (const auto& c : refused)
        EXPECT_THROW(OrList(c.column, c.list), SqlTextError) << qPrintable(c.column + " / " + c.list);
}

TEST(Identifiers, PlainAndQualifiedNames) {
    const struct {
        QString name;
        // plain is the expected IsPlainIdentifier result and column the expected IsColumnReference
        // result; every case that is plain is also a column reference.
        bool plain, column;
    } cases[] = {
        {"N_AGENTS", true, true},  {"gnos", true, true},      {"_X$1", true, true},
        {"a.ISN", false, true},    {"a..ISN", false, false},  {"a.", false, false},
        {"GNOS ", false, false},   {"GNOS--", false, false},  {"ĀBOLS", false, false},
        {"", false, false},        {"1A", false, false},      {"A B", false, false},
    };
    // A name starts with a letter or underscore and goes on with letters, digits, _ or $. A
    // leading digit, a trailing blank, comment dashes, a space or a letter such as Ā rejects it. A
    // column reference also allows exactly one dot between two non-empty parts.
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainIdentifier(c.name), c.plain) << qPrintable(c.name);
        EXPECT_EQ(IsColumnReference(c.name), c.column) << qPrintable(c.name);
    }
}

TEST(RecordStatements, WriteTheGivenColumnsByKeyAndRefuseOtherNames) {
    // Each column is set from a parameter of the same name, and the row is found by :OLD_ISN, not
    // by :ISN.
    EXPECT_EQ(UpdateByKeySql("O_SERVIS_PIET", {"NUMURS", "ISKLIENT"}),
              "update O_SERVIS_PIET set NUMURS = :NUMURS, ISKLIENT = :ISKLIENT "
              "where ISN = :OLD_ISN");
    EXPECT_EQ(InsertSql("O_SERVIS_IZP", {"ISN", "DATUMS"}, false),
              "insert into O_SERVIS_IZP (ISN, DATUMS) values (:ISN, :DATUMS)");
    // The third argument adds "returning ISN" to the insert.
    EXPECT_EQ(InsertSql("O_REALIZ_PIET", {"NUMURS"}, true),
              "insert into O_REALIZ_PIET (NUMURS) values (:NUMURS) returning ISN");
    // Table and column names are checked as identifiers; one bad name throws instead of producing
    // a statement.
    EXPECT_THROW(UpdateByKeySql("O_SERVIS_PIET; DROP", {"NUMURS"}), SqlTextError);
    EXPECT_THROW(InsertSql("O_SERVIS_PIET", {"NUMURS", "X = 1 --"}, false), SqlTextError);
}
