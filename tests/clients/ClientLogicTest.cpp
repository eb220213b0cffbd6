// The window-free rules of the clients subsystem: the attached-agents
// entries, the agent set and price texts of the check list, the search's
// LIKE pattern, the save checks and the units tree.
#include <gtest/gtest.h>

#include "clients/logic/AgentChange.h"
#include "clients/logic/AgentSets.h"
#include "clients/logic/ClientRecord.h"
#include "clients/logic/ClientSearch.h"
#include "clients/logic/UnitTree.h"
#include "support/QStringPrinter.h"

namespace dx::clients {
namespace {

TEST(AttachedAgents, AnEntryIsReplacedWholeAndNeverDoubled) {
    const struct {
        const char* list;
        int from, to;
        const char* after;
    } cases[] = {
        {"3,5,7,", 5, 9, "3,9,7,"},
        {"3,5,7,", 3, 7, "5,7,"},    // 7 is there already: not doubled
        {"15,22,", 5, 9, "15,22,"},  // 15 is not agent 5
        {"5,15,", 5, 9, "9,15,"},
        {"15,5,", 5, 9, "15,9,"},
        {"1,", 1, 4, "4,"},
        {"", 5, 9, ""},
        {"3,5", 5, 9, "3,5"},  // without its "," the 5 is no entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAgentEntry(c.list, c.from, c.to), c.after)
            << c.list << " " << c.from << "->" << c.to;
    EXPECT_TRUE(HasAgentEntry("15,5,", 5));
    EXPECT_FALSE(HasAgentEntry("15,22,", 5));
    EXPECT_FALSE(HasAgentEntry("15,25,", 5));
}

TEST(AttachedAgents, CheckListTextsAndTheUserLimit) {
    EXPECT_EQ(AttachedAgentsForCheckList("3,7,"), "3,7");
    EXPECT_EQ(AttachedAgentsToStore("3,7"), "3,7,");
    EXPECT_EQ(AttachedAgentsToStore("0"), "0");
    EXPECT_EQ(AttachedAgentsToStore(""), "");
    EXPECT_EQ(AgentKeys(" 3, x,0,12,"), (QList<int>{3, 12}));
    EXPECT_EQ(AgentSetText({}), "0");
    EXPECT_EQ(AgentSetText({3, 7, 12}), "3,7,12");
    EXPECT_EQ(AgentsNotAllowed({3, 7, 12}, "3,12"), QList<int>{7});
    EXPECT_TRUE(AgentsNotAllowed({3, 7}, "0").isEmpty());
    EXPECT_TRUE(AgentsNotAllowed({3, 7}, "").isEmpty());
}

TEST(ForbiddenPrices, ShowAllOffAndUntickingTheFirstLeavesTheOther) {
    QList<CheckItem> items = PriceCheckItems("|2||5|", false);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (CheckItem{2, "2. pārdošanas cena", true}));
    items[0].checked = false;
    EXPECT_EQ(CheckedPricesText(items), "|5|");
    EXPECT_EQ(PriceCheckItems("|2||5|", true).size(), kPriceCount);
    EXPECT_EQ(CheckedPricesText(PriceCheckItems("", true)), "");
    // "|1|" is not the marker of 11 nor of 12.
    EXPECT_FALSE(IsPriceForbidden("|11||12|", 1));
}

TEST(ClientSearch, PrefixPatternTakesTypedWildcardsLiterally) {
    EXPECT_EQ(LikePrefixPattern("sia"), "SIA%");
    EXPECT_EQ(LikePrefixPattern("ā"), "Ā%");
    EXPECT_EQ(LikePrefixPattern("50%_a\\"), "50\\%\\_A\\\\%");
    EXPECT_EQ(LikePrefixPattern("O'Brien"), "O'BRIEN%");
}

TEST(ClientSearch, EnterAddsConditionsAndAnEmptyFieldDropsThem) {
    ClientSeek seek;
    seek.setField(kSeekName, "sia");
    seek.apply();
    seek.setField(kSeekAddress, "rīga");
    seek.apply();
    const data::SqlFragment where = seek.where();
    // The columns as windows-1257 text: in a database without a character
    // set UPPER would fold only the ASCII letters.
    EXPECT_EQ(where.text,
              "UPPER(CAST(N_K.GNOS AS VARCHAR(250) CHARACTER SET WIN1257)) LIKE "
              "CAST(:SEEK1 AS VARCHAR(121)) ESCAPE '\\' AND "
              "UPPER(CAST(N_K.ADRESE AS VARCHAR(250) CHARACTER SET WIN1257)) LIKE "
              "CAST(:SEEK2 AS VARCHAR(121)) ESCAPE '\\'");
    EXPECT_EQ(where.params.value("SEEK2").toString(), "RĪGA%");
    // The typed text is a value, never part of the statement.
    EXPECT_FALSE(ClientListSql(seek, "ISAGENTS = 5").text.contains("RĪGA"));
    EXPECT_TRUE(ClientListSql(seek, "ISAGENTS = 5").text.contains("(ISAGENTS = 5)"));
    seek.setField(kSeekPhone, "");
    seek.apply();
    EXPECT_FALSE(seek.isFiltered());
    EXPECT_TRUE(seek.where().text.isEmpty());
}

TEST(ClientSave, NameAndRegistrationNumberChecks) {
    EXPECT_EQ(CheckClientName("").message, "Nav klienta nosaukuma!");
    EXPECT_EQ(CheckClientName("").focus, controls::Name);
    EXPECT_TRUE(CheckClientName("SIA Alfa").ok());
    const struct {
        const char* regNr;
        bool ok;
    } cases[] = {
        {"", true},
        {"LV40003123456", true},
        {"40003123456", false},     // eleven digits without LV
        {"LV4000312345", false},    // too short
        {"LV400031234567", false},  // too long
        {"lv40003123456", false},
    };
    for (const auto& c : cases) {
        const Check check = CheckRegNrFormat(c.regNr);
        EXPECT_EQ(check.ok(), c.ok) << c.regNr;
        if (!c.ok) EXPECT_EQ(check.message, "Reģistrācijas Nr. formāts ir LVxxxxxxxxxxx");
    }
}

TEST(ClientList, ContractTypesInTheirOrder) {
    EXPECT_EQ(ContractTypesText({{"LIG_SPEC", 1}, {"LIG_APK_DAT", 1}, {"LIG_UZT_KASES", 0}}),
              "Apkalpe(datoru),Speciālie līgumi");
    EXPECT_EQ(ContractTypesText({}), "");
}

QString Shape(const std::vector<UnitNode>& nodes) {
    QStringList parts;
    for (const UnitNode& n : nodes)
        parts << (n.children.empty() ? n.name : n.name + "(" + Shape(n.children) + ")");
    return parts.join(' ');
}

TEST(UnitTree, AnyRowOrderGivesTheSameSortedTree) {
    QList<UnitRow> rows = {
        {1, 0, "Rīga"},      {2, 1, "Birojs"}, {3, 2, "Grāmatvedība"}, {4, 1, "Atbalsts"},
        {5, -1, "Cēsis"},    {6, 3, "Kase"},
    };
    const QString expected = "Cēsis Rīga(Atbalsts Birojs(Grāmatvedība(Kase)))";
    EXPECT_EQ(Shape(BuildUnitTree(rows)), expected);
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(Shape(BuildUnitTree(rows)), expected);
    std::rotate(rows.begin(), rows.begin() + 2, rows.end());
    EXPECT_EQ(Shape(BuildUnitTree(rows)), expected);
}

TEST(UnitTree, LoopsAndMissingParentsStandAtTheTopAndNothingIsLost) {
    const QList<UnitRow> rows = {
        {1, 2, "A"}, {2, 3, "B"}, {3, 1, "C"},  // a loop of three
        {4, 4, "D"},                            // its own parent
        {5, 99, "E"},                           // a parent of no unit here
        {6, 1, "F"},
    };
    const std::vector<UnitNode> tree = BuildUnitTree(rows);
    EXPECT_EQ(Shape(tree), "A(C(B) F) D E");
    // A's parent chain came back to A, so A stands at the top; B and C hang
    // beneath it through their own parents.
    std::function<int(const std::vector<UnitNode>&)> count = [&](const auto& nodes) {
        int n = 0;
        for (const UnitNode& u : nodes) n += 1 + count(u.children);
        return n;
    };
    EXPECT_EQ(count(tree), rows.size());
}

TEST(AgentChange, ChecksInOrder) {
    EXPECT_EQ(CheckAgentChange(0, 0).message, "Nav aģenta no kura pārnest!");
    EXPECT_EQ(CheckAgentChange(-1, 3).message, "Nav aģenta no kura pārnest!");
    EXPECT_EQ(CheckAgentChange(3, 0).message, "Nav aģenta uz kuru pārnest!");
    EXPECT_EQ(CheckAgentChange(3, 3).message, "Izvelēti vienādi aģenti.");
    EXPECT_TRUE(CheckAgentChange(3, 4).ok());
}

TEST(AgentChange, NeglectedClients) {
    const QDate limit = ContactLimit(QDate(2024, 3, 13), 30);
    EXPECT_EQ(limit, QDate(2024, 2, 12));
    EXPECT_TRUE(IsNeglected(QVariant(), limit));
    EXPECT_FALSE(IsNeglected(QDateTime(limit, QTime(0, 0)), limit));
    EXPECT_TRUE(IsNeglected(QDateTime(limit.addDays(-1), QTime(23, 0)), limit));
}

}  // namespace
}  // namespace dx::clients
