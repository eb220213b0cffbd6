// Two users editing the same rows: a save never overwrites what the other
// saved since the row was read, on the embedded engine and on the server.
#include <gtest/gtest.h>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/ServerDatabase.h"

namespace dx::data {
namespace {

using dx::test::Engine;

class LostUpdate : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        DX_REQUIRE_ENGINE(database);
        a = database.connect();
        b = database.connect();
        db::Statement(*a,
                      "CREATE TABLE T_NOTE (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), "
                      "QTY INTEGER, NOTE BLOB SUB_TYPE 1, EXTRA VARCHAR(20))")
            .execute();
        a->defaultTransaction().commit();
        db::Statement(*a, "INSERT INTO T_NOTE VALUES (1, 'Pirmais', 5, 'Piezīme', 'x')").execute();
        a->defaultTransaction().commitRetaining();
    }
    void TearDown() override {
        mine.reset();
        theirs.reset();
        a.reset();
        b.reset();
    }

    // The list as a data module sets it up: NAME, QTY and NOTE are written.
    std::unique_ptr<Dataset> list(db::Database& db) {
        auto ds = std::make_unique<Dataset>(db, "T_NOTE");
        ds->setSelectSql("SELECT * FROM T_NOTE ORDER BY ISN");
        ds->setModifySql(
            "UPDATE T_NOTE SET NAME = :NAME, QTY = :QTY, NOTE = :NOTE WHERE ISN = :OLD_ISN");
        ds->setRefreshSql("SELECT * FROM T_NOTE WHERE ISN = :ISN");
        ds->setKeyFields({"ISN"});
        ds->open();
        return ds;
    }
    QVariant stored(const QString& column) {
        db::Transaction fresh(*b);
        return db::Statement(*b, fresh, "SELECT " + column + " FROM T_NOTE WHERE ISN = 1").scalar();
    }
    void theyCommit(const QString& sql) {
        db::Statement(*b, sql).execute();
        b->defaultTransaction().commitRetaining();
    }

    dx::test::EngineDatabase database{GetParam()};
    std::unique_ptr<db::Database> a, b;
    std::unique_ptr<Dataset> mine, theirs;
};

TEST_P(LostUpdate, ASaveOverAnotherUsersSavedChangeIsRefusedAndKeepsWhatWasTyped) {
    const struct {
        const char* what;
        const char* theirChange;
        bool refused;
    } cases[] = {
        {"a written column", "UPDATE T_NOTE SET NAME = 'Viņu' WHERE ISN = 1", true},
        {"a written blob", "UPDATE T_NOTE SET NOTE = 'Cita piezīme' WHERE ISN = 1", true},
        {"a written column set to NULL", "UPDATE T_NOTE SET QTY = NULL WHERE ISN = 1", true},
        {"a column this list does not write", "UPDATE T_NOTE SET EXTRA = 'y' WHERE ISN = 1", false},
        {"nothing", "UPDATE T_NOTE SET NAME = NAME WHERE ISN = 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        theyCommit("UPDATE T_NOTE SET NAME = 'Pirmais', QTY = 5, NOTE = 'Piezīme'");
        mine = list(*a);
        mine->edit();
        mine->setValue("QTY", 7);
        theyCommit(c.theirChange);
        if (c.refused) {
            try {
                WriteRecord(*mine);
                ADD_FAILURE() << "the save went through";
            } catch (const DataError& e) {
                EXPECT_EQ(e.message(), kChangedByOthers);
            }
            EXPECT_EQ(mine->state(), DatasetState::Edit);
            EXPECT_EQ(mine->value("QTY").toInt(), 7);
            EXPECT_NE(stored("QTY").toInt(), 7);
            mine->cancel();
        } else {
            WriteRecord(*mine);
            EXPECT_EQ(stored("QTY").toInt(), 7);
        }
    }
}

TEST_P(LostUpdate, AnEditStartsFromTheRowAsItIsNow) {
    mine = list(*a);
    theyCommit("UPDATE T_NOTE SET NAME = 'Viņu' WHERE ISN = 1");
    EXPECT_EQ(mine->value("NAME").toString(), "Pirmais");  // the list as read
    mine->edit();
    EXPECT_EQ(mine->value("NAME").toString(), "Viņu");
    mine->setValue("QTY", 8);
    WriteRecord(*mine);
    EXPECT_EQ(stored("NAME").toString(), "Viņu");
    EXPECT_EQ(stored("QTY").toInt(), 8);
}

TEST_P(LostUpdate, ARowHeldByAnotherUsersUnsavedChangeIsRefusedAtOnceAsAChange) {
    mine = list(*a);
    mine->edit();
    mine->setValue("NAME", "Mans");
    db::Statement(*b, "UPDATE T_NOTE SET QTY = 6 WHERE ISN = 1").execute();  // not committed
    try {
        WriteRecord(*mine);
        ADD_FAILURE() << "the save went through";
    } catch (const DataError& e) {
        // The same refusal as for a saved change, not the server's text.
        EXPECT_EQ(e.message(), kChangedByOthers);
    }
    EXPECT_EQ(mine->state(), DatasetState::Edit);
    EXPECT_EQ(mine->value("NAME").toString(), "Mans");
    b->defaultTransaction().rollbackRetaining();
    WriteRecord(*mine);
    EXPECT_EQ(stored("NAME").toString(), "Mans");
}

// Two users adding to one counter in turns, each reading it, changing it and
// saving, and starting again from the stored row when refused: no addition
// is lost.
TEST_P(LostUpdate, TwoUsersEditingInTurnsLoseNoChange) {
    mine = list(*a);
    theirs = list(*b);
    constexpr int kRounds = 200;
    int refusals = 0;
    auto add = [&](Dataset& ds) {
        ds.setValue("QTY", ds.value("QTY").toInt() + 1);
        try {
            WriteRecord(ds);
        } catch (const DataError&) {
            ++refusals;
            ds.cancel();
            ds.edit();  // reads the row again
            ds.setValue("QTY", ds.value("QTY").toInt() + 1);
            WriteRecord(ds);
        }
    };
    for (int round = 0; round < kRounds; ++round) {
        // Both read the same value, then both save.
        mine->edit();
        theirs->edit();
        add(*mine);
        add(*theirs);
    }
    EXPECT_EQ(stored("QTY").toInt(), 5 + 2 * kRounds);
    EXPECT_EQ(refusals, kRounds);  // every second save met the other's change
}

INSTANTIATE_TEST_SUITE_P(Engines, LostUpdate, ::testing::Values(Engine::Embedded, Engine::Server),
                         dx::test::EngineName);

}  // namespace
}  // namespace dx::data
