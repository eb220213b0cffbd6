// Preparations kept per attachment: a statement made again with the same
// text costs the server no preparation, counted on the wire through a relay
// in front of the test server; what changes the definition lets them go.
// The program's own tables are read once a session.
#include <gtest/gtest.h>

#include <QUuid>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "support/RoundTripRelay.h"
#include "support/ServerDatabase.h"

using namespace dx;
using namespace dx::db;
using test::Engine;
using test::EngineDatabase;

namespace {

// The database's location through a relay in front of its server.
ConnectParams through(const test::RoundTripRelay& relay, const ConnectParams& params) {
    ConnectParams p = params;
    const QString path = p.location.mid(p.location.indexOf(':') + 1);
    p.location = QString("127.0.0.1/%1:%2").arg(relay.port()).arg(path);
    return p;
}

int serverPort(const ConnectParams& params) {
    const QString host = params.location.left(params.location.indexOf(':'));
    return host.contains('/') ? host.mid(host.indexOf('/') + 1).toInt() : 3050;
}

class StatementCache : public ::testing::Test {
protected:
    void SetUp() override {
        DX_REQUIRE_ENGINE(database);
        relay = std::make_unique<test::RoundTripRelay>(serverPort(database.params()));
        ASSERT_NE(relay->port(), 0);
        db = Database::attach(through(*relay, database.params()));
    }
    // The round trips `work` costs.
    template <typename F>
    int roundTripsOf(F&& work) {
        const int before = relay->roundTrips();
        work();
        return relay->roundTrips() - before;
    }

    EngineDatabase database{Engine::Server};
    std::unique_ptr<test::RoundTripRelay> relay;
    std::unique_ptr<Database> db;
};

TEST_F(StatementCache, AStatementMadeAgainWithItsTextIsNotPreparedAgain) {
    const auto read = [&](int below) {
        return Statement(*db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_ID < :ID")
            .set("ID", below)
            .scalar()
            .toInt();
    };
    int first = 0, second = 0;
    const int firstTrips = roundTripsOf([&] { first = read(10); });
    const int againTrips = roundTripsOf([&] { second = read(20); });
    EXPECT_GT(second, first) << "the value set for the second use counts";
    EXPECT_LE(againTrips, 2) << "run and fetch only";
    EXPECT_GE(firstTrips - againTrips, 2) << "the first use prepares: " << firstTrips;
    // A text used by two statements at once is prepared for each.
    Statement one(*db, "SELECT RDB$RELATION_ID FROM RDB$RELATIONS ORDER BY 1");
    Statement two(*db, "SELECT RDB$RELATION_ID FROM RDB$RELATIONS ORDER BY 1");
    one.execute();
    two.execute();
    ASSERT_TRUE(one.next() && two.next() && two.next());
    EXPECT_LT(one.value(0).toInt(), two.value(0).toInt()) << "each its own cursor";
}

TEST_F(StatementCache, WhatChangesTheDefinitionLetsThemGoAndAReconnectToo) {
    Statement(*db, "CREATE TABLE T_KEPT (ISN INTEGER)").execute();
    db->defaultTransaction().commit();
    Statement(*db, "INSERT INTO T_KEPT (ISN) VALUES (1)").execute();
    EXPECT_EQ(Statement(*db, "SELECT COUNT(*) FROM T_KEPT").scalar().toInt(), 1);
    db->defaultTransaction().commit();
    // The kept statements name the table: dropping it must not find it in use.
    EXPECT_NO_THROW({
        Statement(*db, "DROP TABLE T_KEPT").execute();
        db->defaultTransaction().commit();
    });
    Statement(*db, "CREATE TABLE T_KEPT (ISN INTEGER, TXT VARCHAR(10))").execute();
    db->defaultTransaction().commit();
    Statement(*db, "INSERT INTO T_KEPT (ISN, TXT) VALUES (2, 'jauna')").execute();
    EXPECT_EQ(Statement(*db, "SELECT COUNT(*) FROM T_KEPT").scalar().toInt(), 1);
    db->defaultTransaction().commit();

    db->reconnect();
    EXPECT_EQ(Statement(*db, "SELECT COUNT(*) FROM T_KEPT").scalar().toInt(), 1);
}

TEST_F(StatementCache, TheProgramsOwnTablesAreReadOnceASession) {
    bool passwords = false, settings = false, missing = true;
    const int first = roundTripsOf([&] { passwords = schema::OwnTableExists(*db, "DX_PAROLES"); });
    const int later = roundTripsOf([&] {
        settings = schema::OwnTableExists(*db, "DX_IESTATIJUMI");
        missing = schema::OwnTableExists(*db, "DX_NAV_TADAS");
    });
    EXPECT_TRUE(passwords);
    EXPECT_TRUE(settings);
    EXPECT_FALSE(missing);
    EXPECT_GT(first, 0);
    EXPECT_EQ(later, 0);
    // A table the session itself makes is known at once.
    Statement(*db, "CREATE TABLE DX_NAV_TADAS (ISN INTEGER)").execute();
    db->defaultTransaction().commit();
    EXPECT_TRUE(schema::OwnTableExists(*db, "DX_NAV_TADAS"));
}

}  // namespace
