// The client selection by agents and contract types: its condition text, its
// stored form, and what it lets through on a real client register.
#include <gtest/gtest.h>

#include <vector>

#include "clients/ClientSelection.h"
#include "settings/SettingsStore.h"
#include "tests/clients/ClientsFixture.h"

namespace dx::clients {
namespace {

using namespace dx::clients::test;

// Helpers that tick one box and set its choice, leaving every other field at its default.
// Positionally, the fields run: primary tick and agent, secondary tick and agent, contract tick
// and index.
ClientSelection primary(int agent) { return {.primaryChecked = true, .primaryAgent = agent}; }
ClientSelection contract(int index) { return {.contractChecked = true, .contractIndex = index}; }

// The piece for contract index 6.
const QString kSpecialContractsPiece = QStringLiteral("(LIG_SPEC = 1 AND LIG_SPEC IS NOT NULL)");

// Pieces run primary, secondary, contract, joined by " AND ". A box that is not ticked adds
// nothing whatever its choice. A ticked agent box with -1 still writes ISAGENTS = -1, while a
// ticked contract box with -1 adds nothing.
TEST(ClientSelectionCondition, PiecesComeInTheirOrderWithTheirSeparators) {
    struct Case {
        const char* what;
        ClientSelection selection;
        QString expected;
    };
    const Case cases[] = {
        {"nothing ticked", {}, ""},
        {"unticked boxes ignore their choices", {false, 5, false, 7, false, 6}, ""},
        {"primary agent and special contracts",
         {true, 5, false, -1, true, 6},
         "ISAGENTS = 5 AND " + kSpecialContractsPiece},
        {"secondary agent stands between",
         {true, 5, true, 7, true, 6},
         "ISAGENTS = 5 AND ISAGENTS2 = 7 AND " + kSpecialContractsPiece},
        {"secondary agent alone", {false, -1, true, 7, false, -1}, "ISAGENTS2 = 7"},
        {"ticked agent box without an agent", {true, -1, false, -1, false, -1}, "ISAGENTS = -1"},
        {"ticked contract box without a type adds nothing",
         {true, 5, false, -1, true, -1},
         "ISAGENTS = 5"},
        {"contract type alone", contract(0), "(LIG_APK_DAT = 1 AND LIG_APK_DAT IS NOT NULL)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientSelectionCondition(c.selection), c.expected) << c.what;
}

// Each index from 0 to kContractTypeCount - 1 gives its own non-empty piece; an index outside that
// range gives an empty string.
TEST(ClientSelectionCondition, EveryContractTypeHasItsOwnPiece) {
    ASSERT_EQ(ContractTypeNames().size(), kContractTypeCount);
    EXPECT_EQ(ContractTypeNames().at(kNoContractIndex), QStringLiteral("Nav līguma"));
    QStringList pieces;
    for (int i = 0; i < kContractTypeCount; ++i) pieces << ContractTypeCondition(i);
    EXPECT_EQ(pieces.removeDuplicates(), 0);
    EXPECT_FALSE(pieces.contains(QString()));
    EXPECT_EQ(ContractTypeCondition(-1), QString());
    EXPECT_EQ(ContractTypeCondition(kContractTypeCount), QString());
}

TEST(ClientSelectionStore, AFreshStoreSelectsNothing) {
    // Gives the test an empty settings store of its own.
    dx::test::ScopedSettings store;
    EXPECT_EQ(LoadClientSelection(), ClientSelection{});
}

// The agents and their ticks go to the per-database section, the contract tick and index to the
// plain section, and a tick is stored as 1 or 0.
TEST(ClientSelectionStore, TheSixValuesRoundTrip) {
    dx::test::ScopedSettings store;
    const ClientSelection stored{true, 5, false, -1, true, 6};
    StoreClientSelection(stored);
    // The agents and their ticks are kept for the database, the contract
    // type for the user.
    const QString database = settings::DatabaseSection(kClientSelectionSection);
    auto read = [](const char* name, const QString& section) {
        return settings::ReadSettingInt(name, section);
    };
    EXPECT_EQ(read("primarais_agents_check", database), 1);
    EXPECT_EQ(read("isprimarais_agents", database), 5);
    EXPECT_EQ(read("sekundarais_agents_check", database), 0);
    EXPECT_EQ(read("issekundarais_agents", database), -1);
    EXPECT_EQ(read("liguma_tipi_check", kClientSelectionSection), 1);
    EXPECT_EQ(read("liguma_index", kClientSelectionSection), 6);
    EXPECT_EQ(LoadClientSelection(), stored);

    // Storing again overwrites all six values, so the first selection's ticks do not linger.
    const ClientSelection other{false, -1, true, 7, false, -1};
    StoreClientSelection(other);
    EXPECT_EQ(LoadClientSelection(), other);
}

TEST(ClientSelectionStore, StoredValuesAreReadByTheirRules) {
    struct Value {
        const char* name;
        int stored;
        bool perDatabase;
    };
    struct Case {
        const char* what;
        std::vector<Value> values;
        ClientSelection expected;
    };
    const Case cases[] = {
        {"an agent with its tick",
         {{"isprimarais_agents", 3, true}, {"primarais_agents_check", 1, true}},
         primary(3)},
        {"a tick without an agent is no tick", {{"primarais_agents_check", 1, true}}, {}},
        {"only a key above 0 chooses an agent",
         {{"isprimarais_agents", 0, true}, {"primarais_agents_check", 1, true}},
         {}},
        {"only 1 ticks",
         {{"issekundarais_agents", 9, true}, {"sekundarais_agents_check", 2, true}},
         {.secondaryAgent = 9}},
        {"a tick kept by the user only, as an earlier version did, is no tick",
         {{"isprimarais_agents", 3, true}, {"primarais_agents_check", 1, false}},
         {.primaryAgent = 3}},
        {"a contract type", {{"liguma_index", 7, false}}, {.contractIndex = 7}},
        {"no such contract type", {{"liguma_index", 8, false}}, {}},
    };
    // Each case starts from an empty store and writes raw values into the section it names. A tick
    // counts only with an agent key above 0 and only when the stored value is 1. A tick in the
    // plain section is ignored although the agent is still read. A stored contract index with no
    // contract type is dropped.
    for (const Case& c : cases) {
        dx::test::ScopedSettings store;
        for (const Value& v : c.values)
            settings::WriteSettingInt(v.stored, v.name,
                                      v.perDatabase
                                          ? settings::DatabaseSection(kClientSelectionSection)
                                          : QString(kClientSelectionSection));
        EXPECT_EQ(LoadClientSelection(), c.expected) << c.what;
    }
}

using ClientSelectionFilter = ClientsFixture;

// MatchingClients runs the selection's condition on the fixture's register and returns the
// matching keys in register order.
TEST_F(ClientSelectionFilter, NarrowsTheRegisterByAgentsAndContractTypes) {
    struct Case {
        const char* what;
        ClientSelection selection;
        QList<int> expected;
    };
    const QList<int> everyone{Placeholder, Alfa, Beta, Cesis, Dzintars, Egle};
    const Case cases[] = {
        {"nothing ticked lists every client", {}, everyone},
        {"primary agent", primary(Anna), {Alfa, Beta, Egle}},
        {"secondary agent", {.secondaryChecked = true, .secondaryAgent = Anna}, {Cesis}},
        {"both agents", {true, Anna, true, Janis, false, -1}, {Alfa}},
        {"ticked agent box without an agent", primary(-1), {}},
        {"an agent without clients", primary(Zane), {}},
        {"Apkalpe (datoru)", contract(0), {Cesis}},
        {"a 0 flag is no contract of that type", contract(1), {}},
        {"Apkalpe (programmas)", contract(2), {Egle}},
        {"Uzturēšana (datoru)", contract(3), {}},
        {"Uzturēšana (kases)", contract(4), {Egle}},
        {"Uzturēšana (programmas)", contract(5), {Cesis}},
        {"Speciālie līgumi", contract(6), {Alfa}},
        {"Nav līguma: all seven columns null, a 0 still counts", contract(7), {Placeholder, Beta}},
        {"contract box ticked without a type", contract(-1), everyone},
        {"agent and contract type together", {true, Janis, false, -1, true, 0}, {Cesis}},
        {"agent and no contract", {true, Anna, false, -1, true, 7}, {Beta}},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchingClients(*db, c.selection), c.expected) << c.what;
}

// A selection by agents made on one database selects nothing on another
// where no agent was chosen yet: its register lists every client. Back on
// the first, the selection is there again.
TEST_F(ClientSelectionFilter, AnotherDatabaseStartsWithoutTheAgentSelection) {
    // Anna and Jānis together match only Alfa, who has a special contract, so adding "no contract"
    // leaves nobody.
    StoreClientSelection({true, Anna, true, Janis, true, kNoContractIndex});
    ASSERT_EQ(MatchingClients(*db, LoadClientSelection()), QList<int>{});

    // After logging into another database, its per-database section holds nothing, so only the
    // contract part, kept for the user, is loaded.
    store.LogInto("citsserveris:/srv/firma/dati.fdb");
    const ClientSelection there = LoadClientSelection();
    EXPECT_EQ(there, (ClientSelection{.contractChecked = true, .contractIndex = kNoContractIndex}));
    EXPECT_EQ(MatchingClients(*db, there), (QList<int>{Placeholder, Beta}));

    // Back on the first database, its stored agents and ticks load again alongside the contract
    // part.
    store.LogInto(dx::test::ScopedSettings::kFirstDatabase);
    EXPECT_EQ(LoadClientSelection(),
              (ClientSelection{true, Anna, true, Janis, true, kNoContractIndex}));
}

}  // namespace
}  // namespace dx::clients
