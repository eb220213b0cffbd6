// Two workstations on one database, on the embedded engine and on the test
// server: the agent moves are committed for the other workstation at once,
// and a move starts from the attached agents as they are stored now, so it
// never undoes what the other workstation saved meanwhile.
#include <gtest/gtest.h>

#include "clients/logic/AgentChange.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/ServerDatabase.h"

namespace dx::clients {
namespace {

using dx::test::Engine;

class TwoWorkstations : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        DX_REQUIRE_ENGINE(database);
        a = database.connect();
        b = database.connect();
        for (const char* sql :
             {"INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ATLAUTIEAGENTI) VALUES (10, 'Alfa', 5, "
              "'3,5,7,')",
              "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ATLAUTIEAGENTI) VALUES (11, 'Beta', 5, "
              "'5,')"})
            db::Statement(*a, sql).execute();
        a->defaultTransaction().commitWork();
    }
    void TearDown() override {
        a.reset();
        b.reset();
    }
    QVariant read(db::Database& db, const QString& sql) {
        db::Statement st(db, sql);
        const QVariant v = st.scalar();
        db.defaultTransaction().commitWork();
        return v;
    }

    dx::test::EngineDatabase database{GetParam()};
    std::unique_ptr<db::Database> a, b;
};

TEST_P(TwoWorkstations, AMoveIsCommittedForTheOtherAndKeepsItsChanges) {
    // B saves a change of Alfa's agents after A listed them.
    db::Statement(*b, "UPDATE N_KLIENT SET ATLAUTIEAGENTI = '3,5,8,' WHERE ISN = 10").execute();
    b->defaultTransaction().commitWork();

    EXPECT_EQ(MoveAttachedAgents(*a, {10, 11}, 5, 9), 2);
    EXPECT_EQ(read(*b, "SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = 10").toString(), "3,9,8,");
    EXPECT_EQ(read(*b, "SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = 11").toString(), "9,");

    MovePrimaryAgent(*a, {10, 11}, 7);
    EXPECT_EQ(read(*b, "SELECT COUNT(*) FROM N_KLIENT WHERE ISAGENTS = 7").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoWorkstations,
                         ::testing::Values(Engine::Embedded, Engine::Server),
                         dx::test::EngineName);

}  // namespace
}  // namespace dx::clients
