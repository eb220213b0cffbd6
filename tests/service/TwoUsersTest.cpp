// Two workstations on the test server editing the same service requests
// through the service data module, round after round: every change each
// of them saved is in the database at the end.
#include <gtest/gtest.h>

#include "data/RecordWrite.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/TServisaPietDati.h"
#include "support/ServerDatabase.h"

namespace dx::service {
namespace {

// Each test gets two separate connections to one server database. Through the first it is seeded
// with one agent, one client, and requests 101 and 102, whose plan is 0 and whose notes are empty.
class TwoUsers : public ::testing::Test {
protected:
    void SetUp() override {
        DX_REQUIRE_ENGINE(database);
        first = database.connect();
        second = database.connect();
        for (
            const char* sql : {
                "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'SIA Alfa', 'T')",
                "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISIZPILDITAJS, ISPIETEICEJS, "
                "DATUMS, "
                "PLAN_ILGUMS, PIEZIMES) VALUES (101, '              1', 10, 3, 3, '05.03.2024', 0, "
                "'')",
                "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISIZPILDITAJS, ISPIETEICEJS, "
                "DATUMS, "
                "PLAN_ILGUMS, PIEZIMES) VALUES (102, '              2', 10, 3, 3, '05.03.2024', 0, "
                "'')",
            })
            db::Statement(*first, QString::fromUtf8(sql)).execute();
        // Committed before any module opens, so the second connection can see the rows;
        // uncommitted inserts would stay visible to the first connection only.
        first->defaultTransaction().commit();
    }
    // Opens the requests dataset on the given connection, ordered by ISN, so each user has its own
    // copy of both rows to locate and edit.
    std::unique_ptr<TServisaPietDati> module(db::Database& db) {
        auto m = std::make_unique<TServisaPietDati>(db);
        m->O_SERVIS_PIET.setSelectSql(kPietBaseSql + " ORDER BY O_SERVIS_PIET.ISN");
        m->O_SERVIS_PIET.open();
        return m;
    }

    dx::test::EngineDatabase database{dx::test::Engine::Server};
    std::unique_ptr<db::Database> first, second;
};

TEST_F(TwoUsers, EditingTheSameRequestsFor200RoundsLosesNoChange) {
    auto mine = module(*first);
    auto theirs = module(*second);
    constexpr int kRounds = 200;
    // Counts refused saves across both users; the last check expects exactly one per round.
    int refused = 0;
    // One user adds an hour to the plan and a line to the description; a
    // save the other's change refused is done again from the stored row.
    auto change = [&](TServisaPietDati& m, const QString& who) {
        data::Dataset& p = m.O_SERVIS_PIET;
        // At most two tries. After cancel and edit, the second try adds its hour and letter to the
        // values then read, so a refused try leaves no trace in the totals.
        for (int attempt = 0; attempt < 2; ++attempt) {
            p.setValue("PLAN_ILGUMS", p.value("PLAN_ILGUMS").toDouble() + 1);
            p.setValue("PIEZIMES", p.value("PIEZIMES").toString() + who);
            try {
                data::WriteRecord(p);
                return;
            } catch (const data::DataError& e) {
                // An ASSERT inside the lambda only returns from the lambda, so any other error
                // ends this change and the round goes on with the failure recorded.
                ASSERT_EQ(e.message(), data::kChangedByOthers);
                ++refused;
                p.cancel();
                p.edit();
            }
        }
        // Reached only when both tries were refused.
        FAIL() << "refused twice";
    };
    for (int round = 0; round < kRounds; ++round) {
        // Even rounds edit 101 and odd rounds 102, so each row gets 100 rounds. Starting from a
        // plan of 0, two hours a round make 200, and the notes gain 100 letters from each user.
        const int isn = 101 + round % 2;
        ASSERT_TRUE(mine->O_SERVIS_PIET.locate("ISN", isn));
        ASSERT_TRUE(theirs->O_SERVIS_PIET.locate("ISN", isn));
        mine->O_SERVIS_PIET.edit();
        theirs->O_SERVIS_PIET.edit();
        // Within a round, the first user always saves before the second.
        change(*mine, "a");
        change(*theirs, "b");
    }
    // The check reads through a new transaction on the first connection, after the saves of both
    // users are committed.
    db::Transaction fresh(*first);
    for (const int isn : {101, 102}) {
        db::Statement row(*first, fresh,
                          "SELECT PLAN_ILGUMS, PIEZIMES FROM O_SERVIS_PIET WHERE ISN = :ISN");
        row.set("ISN", isn).execute();
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toDouble(), kRounds) << isn;  // 2 users x 100 rounds each
        const QString notes = row.value(1).toString();
        EXPECT_EQ(notes.count('a'), kRounds / 2) << isn;
        EXPECT_EQ(notes.count('b'), kRounds / 2) << isn;
    }
    EXPECT_EQ(refused, kRounds);
}

}  // namespace
}  // namespace dx::service
