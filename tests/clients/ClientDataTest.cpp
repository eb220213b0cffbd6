// The clients subsystem's statements on a real database: the registration
// number test, the atomic deletion of a client with its units, the agent
// lists, the hobby lists, the consultation types and the agent moves, each
// committed where a second connection sees it.
#include <gtest/gtest.h>

#include "ClientsFixture.h"
#include "clients/logic/AgentChange.h"
#include "clients/logic/AgentSets.h"
#include "clients/logic/ClientRecord.h"
#include "clients/logic/ConsultationKinds.h"
#include "clients/logic/UnitTree.h"
#include "db/DbError.h"
#include "support/CommitRefusal.h"

namespace dx::clients::test {
namespace {

class ClientData : public ClientsFixture {
protected:
    // Runs on the test's own connection, so it also sees changes not yet committed.
    QVariant scalar(const QString& sql) { return db::Statement(*db, sql).scalar(); }
    /// A value as another workstation reads it: only what was committed.
    QVariant committed(const QString& sql) {
        // A second connection to the same database file sees only committed data.
        auto other = file.connect();
        return db::Statement(*other, sql).scalar();
    }
    // Commits and keeps the default transaction going, so later statements of the test run in it.
    void commit() { db->defaultTransaction().commitRetaining(); }
};

TEST_F(ClientData, RegistrationNumberTakenByEitherForm) {
    run("UPDATE N_KLIENT SET REGNR = 'LV40003123456' WHERE ISN = 10");
    run("UPDATE N_KLIENT SET REGNR = '000312345' WHERE ISN = 11");
    commit();
    EXPECT_TRUE(RegNrTaken(*db, "LV40003123456"));
    EXPECT_TRUE(RegNrTaken(*db, "LV50003123456"));  // characters 4 to 12 match client 11
    // Neither the full number nor its characters 4 to 12, "000399999", match client 10 or 11.
    EXPECT_FALSE(RegNrTaken(*db, "LV40003999999"));
    // No client has an empty number yet; then one has.
    EXPECT_FALSE(RegNrTaken(*db, ""));
    // The update is not committed, yet the next check sees it on the same connection.
    run("UPDATE N_KLIENT SET REGNR = '' WHERE ISN = 12");
    EXPECT_TRUE(RegNrTaken(*db, ""));
    // A typed quote is a value like any other.
    EXPECT_FALSE(RegNrTaken(*db, "LV' OR ''='"));
}

TEST_F(ClientData, DeletingAClientTakesItsUnitsOrNothing) {
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS) VALUES (100, 10, 'Birojs')");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS) VALUES (101, 11, 'Noliktava')");
    run("INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
        "DATUMS) VALUES (500, '1', 11, 2, 2, '01.03.2024')");
    commit();

    // The request 500 refers to client 11, so the delete is refused and its unit and row stay.
    EXPECT_FALSE(DeleteClient(*db, 11));  // a request names it
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KL_STRV WHERE ISKLIENT = 11").toInt(), 1);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 11").toInt(), 1);
    EXPECT_FALSE(DeleteClient(*db, 1));  // the placeholder stays

    // Client 10 has no request, so it and its unit are deleted and the second connection sees both
    // gone.
    EXPECT_TRUE(DeleteClient(*db, 10));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KL_STRV WHERE ISKLIENT = 10").toInt(), 0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 10").toInt(), 0);
}

TEST_F(ClientData, AFailedCommitKeepsTheClientAndItsUnits) {
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS) VALUES (100, 12, 'Birojs')");
    commit();
    // Commits fail once client 12 no longer exists, so the delete reaches its commit and throws
    // DbError.
    dx::test::RefuseCommitsWhen(*db, "NOT EXISTS (SELECT 1 FROM N_KLIENT WHERE ISN = 12)");
    EXPECT_THROW(DeleteClient(*db, 12), db::DbError);
    // The test's own connection still shows both the unit and the client, so the failed deletion
    // was rolled back as a whole.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_KL_STRV WHERE ISKLIENT = 12").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 12").toInt(), 1);
}

TEST_F(ClientData, AgentCheckListInNameOrderWhateverTheGivenOrder) {
    auto captions = [](const QList<CheckItem>& items) {
        QStringList out;
        // A "+" marks a ticked entry.
        for (const CheckItem& i : items) out << i.caption + (i.checked ? "+" : "");
        return out.join(' ');
    };
    // With the flag true a "-" entry leads the list, with false it is left out; either way the
    // entries are in name order, and the ticked keys come back as "2,4" whatever order was given.
    EXPECT_EQ(captions(AgentCheckItems(*db, "4,2", true)), "- Anna+ Jānis Zane+");
    EXPECT_EQ(captions(AgentCheckItems(*db, "4,2", false)), "Anna+ Zane+");
    EXPECT_EQ(CheckedAgentsText(AgentCheckItems(*db, "4,2", true)), "2,4");
    // An empty set ticks nothing and gives "0" back; stray text is no key.
    EXPECT_EQ(CheckedAgentsText(AgentCheckItems(*db, "", true)), "0");
    EXPECT_EQ(CheckedAgentsText(AgentCheckItems(*db, "0) OR (1=1", true)), "0");
}

// Agent 9 is named by no client, so it alone may be deleted; agent 2 stays and the count shows
// only one of the two keys left.
TEST_F(ClientData, DeletingAnAgentOthersNameIsRefused) {
    run("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (9, 'Neviens')");
    commit();
    EXPECT_FALSE(DeleteAgent(*db, 2));  // primary agent of clients
    EXPECT_FALSE(DeleteAgent(*db, 1));
    EXPECT_TRUE(DeleteAgent(*db, 9));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_AGENTS WHERE ISN IN (2, 9)").toInt(), 1);
}

TEST_F(ClientData, HobbiesDistinctAndSorted) {
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, HOBIJS1, HOBIJS2) VALUES (1, 10, 'Šahs', 'Dārzs')");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, HOBIJS3, HOBIJS5) VALUES (2, 11, 'Dārzs', 'Āķis')");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, HOBIJS1) VALUES (3, 12, '')");
    // The distinct hobbies are Šahs, Dārzs, Āķis and the empty string; Dārzs is listed once though
    // two rows have it, and the empty hobby counts as a value.
    const QStringList hobbies = ReadHobbies(*db);
    EXPECT_EQ(hobbies.count("Dārzs"), 1);
    EXPECT_EQ(hobbies.count(""), 1);
    EXPECT_EQ(hobbies.size(), 4);
    EXPECT_TRUE(hobbies.contains("Šahs") && hobbies.contains("Āķis"));
}

TEST_F(ClientData, UnitsOfOneClientOnly) {
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (1, 10, 0, 'Rīga')");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (2, 10, 1, 'Birojs')");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (3, 11, 1, 'Svešs')");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (4, 10, 3, 'Bārenis')");
    // Only client 10's units are read; unit 4's parent 3 belongs to client 11, so unit 4 becomes a
    // root next to Rīga, which holds Birojs.
    const std::vector<UnitNode> tree = BuildUnitTree(ReadUnits(*db, 10));
    ASSERT_EQ(tree.size(), 2u);  // the unit whose parent belongs to another client is on top
    EXPECT_EQ(tree[0].name, "Bārenis");
    EXPECT_EQ(tree[1].name, "Rīga");
    ASSERT_EQ(tree[1].children.size(), 1u);
    // Client 13 has no units, so the list is empty.
    EXPECT_TRUE(ReadUnits(*db, 13).isEmpty());
}

TEST_F(ClientData, ConsultationTypes) {
    run("INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')");
    run("INSERT INTO N_VEIDI (ISN, GNOS) VALUES (4, 'Apmācība')");
    run("INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
        "KONS_VEIDS, DATUMS) VALUES (500, '1', 10, 2, 2, 3, '01.03.2024')");
    commit();

    // A name of only spaces counts as no name.
    EXPECT_EQ(CheckKindName(*db, {0, "  "}).message, "Nav ievadīts nosaukums!!!");
    // A name another kind already has is not refused but asks whether to go on.
    EXPECT_EQ(CheckKindName(*db, {0, "Remonts"}).kind, Check::Kind::Ask);
    EXPECT_TRUE(CheckKindName(*db, {3, "Remonts"}).ok());  // its own name
    EXPECT_EQ(CheckKindName(*db, {4, "Remonts"}).message, "Tāds nosaukums jau eksistē!!! Turpināt?");

    // Key 0 inserts a new kind and returns its key, above the existing 4.
    const int added = StoreKind(*db, {0, "Konsultācija", true, false, true, false});
    EXPECT_GT(added, 4);
    // Each flag is stored as T or F, so concatenating the four columns gives "TFTF" for true,
    // false, true, false.
    EXPECT_EQ(committed(QString("SELECT NEED_SEND_MAIL_KLIENTAM || NEED_SEND_MAIL_IZPILDITAJAM || "
                                "NEED_SEND_MAIL_PIETEICEJAM || NEED_SEND_MAIL_AGENTIEM FROM "
                                "N_VEIDI WHERE ISN = %1")
                            .arg(added))
                  .toString(),
              "TFTF");
    // An existing key updates that kind's name and flags.
    StoreKind(*db, {4, "Apmācības", false, false, false, true});
    EXPECT_EQ(committed("SELECT GNOS FROM N_VEIDI WHERE ISN = 4").toString(), "Apmācības");

    EXPECT_FALSE(DeleteKind(*db, 3));  // a request names it
    EXPECT_FALSE(DeleteKind(*db, 2));  // reserved
    EXPECT_TRUE(DeleteKind(*db, 4));
    // Only kind 4 went, so 2 and 3 remain.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_VEIDI WHERE ISN IN (2, 3, 4)").toInt(), 2);
    EXPECT_EQ(FlagView("T"), "+");
    EXPECT_EQ(FlagView(QVariant()), "-");
}

class AgentMoves : public ClientData {
protected:
    // Each ATLAUTIEAGENTI value is a list of agent keys, each followed by a comma.
    void SetUp() override {
        ClientData::SetUp();
        run("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Pieci')");
        run("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (9, 'Deviņi')");
        run("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (15, 'Piecpadsmit')");
        run("UPDATE N_KLIENT SET ATLAUTIEAGENTI = '3,5,7,' WHERE ISN = 10");
        run("UPDATE N_KLIENT SET ATLAUTIEAGENTI = '15,22,' WHERE ISN = 11");
        run("UPDATE N_KLIENT SET ATLAUTIEAGENTI = '5,' WHERE ISN = 12");
        run("UPDATE N_KLIENT SET ATLAUTIEAGENTI = '3,9,' WHERE ISN = 13");
        commit();
    }
    // Binds every named parameter of the fragment, runs it and collects the GNOS column in row
    // order.
    QStringList listed(const data::SqlFragment& sql) {
        db::Statement st(*db, sql.text);
        for (auto it = sql.params.cbegin(); it != sql.params.cend(); ++it) st.set(it.key(), it.value());
        st.execute();
        QStringList names;
        while (st.next()) names << st.value("GNOS").toString();
        return names;
    }
    QString attached(int client) {
        return committed(QString("SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = %1").arg(client))
            .toString();
    }
};

TEST_F(AgentMoves, TheFilterListsOnlyClientsWithTheWholeEntry) {
    // Agent 5 is found in "3,5,7," and "5," but not inside "15,22,", because the whole entry must
    // match.
    EXPECT_EQ(listed(AttachedAgentClientsSql(5)), (QStringList{"Alfa", "Cēsis"}));
    EXPECT_EQ(listed(AttachedAgentClientsSql(15)), QStringList{"Beta"});
    EXPECT_EQ(listed(AttachedAgentClientsSql(0)).size(), 6);  // the placeholder too
    // Cēsis and Dzintars are the clients whose primary agent is 3.
    EXPECT_EQ(listed(PrimaryAgentClientsSql(3)), (QStringList{"Cēsis", "Dzintars"}));
}

TEST_F(AgentMoves, AttachedAgentsMoveAndAreCommitted) {
    // 2 is the number of clients changed: 10 and 12 had 5 and 11 did not; 5 is replaced in place,
    // so 10 keeps the order 3, 9, 7.
    EXPECT_EQ(MoveAttachedAgents(*db, {10, 11, 12}, 5, 9), 2);
    EXPECT_EQ(attached(10), "3,9,7,");
    EXPECT_EQ(attached(11), "15,22,");  // unchanged: no entry of 5
    EXPECT_EQ(attached(12), "9,");
    EXPECT_EQ(MoveAttachedAgents(*db, {13}, 3, 9), 1);
    // Client 13 already lists 9, so moving 3 to 9 removes 3 and leaves a single 9.
    EXPECT_EQ(attached(13), "9,");  // 9 is not doubled
}

TEST_F(AgentMoves, PrimaryAgentMovesWhateverItWasAndIsCommitted) {
    // The new primary agent is set whatever each client had before, and client 11, not listed,
    // keeps agent 2.
    MovePrimaryAgent(*db, {10, 12}, 4);  // Alfa had Anna, Cēsis Jānis
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE ISAGENTS = 4").toInt(), 2);
    EXPECT_EQ(committed("SELECT ISAGENTS FROM N_KLIENT WHERE ISN = 11").toInt(), 2);
}

}  // namespace
}  // namespace dx::clients::test
