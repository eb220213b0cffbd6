// A connection that is lost under a running session: by a server restart, by
// the server ending the attachment, by a server that stops answering. The
// server cases run on a private server of the test's own, which the test
// stops and starts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUuid>

#include "db/CallThread.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/PrivateServer.h"
#include "support/StallingProxy.h"
#include "support/TestDatabase.h"

using namespace dx::db;
using dx::test::PrivateServer;

namespace {

enum class Loss { ServerRestart, AttachmentEnded };
struct LossCase {
    const char* name;
    bool onServer;
    Loss loss;
};

class LostConnection : public ::testing::TestWithParam<LossCase> {
protected:
    void SetUp() override {
        if (GetParam().onServer) {
            server = std::make_unique<PrivateServer>();
            DX_REQUIRE_PRIVATE_SERVER(*server);
            params = server->params();
        } else {
            params = local.params();
        }
        db = Database::attach(params);
        Statement(*db, "CREATE TABLE T_PROBE (ISN INTEGER, TXT VARCHAR(20))").execute();
        db->defaultTransaction().commit();
    }

    void loseConnection() {
        if (GetParam().loss == Loss::ServerRestart) {
            ASSERT_TRUE(server->stop() && server->start()) << qPrintable(server->missingReason());
            return;
        }
        // Another attachment ends this one, as an administrator would.
        const int id =
            Statement(*db, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").scalar().toInt();
        auto admin = Database::attach(params);
        Statement(*admin, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID")
            .set("ID", id)
            .execute();
        admin->defaultTransaction().commit();
    }

    int rows(const QString& where = "1=1") {
        auto other = Database::attach(params);
        return Statement(*other, "SELECT COUNT(*) FROM T_PROBE WHERE " + where).scalar().toInt();
    }

    dx::test::TestDatabase local;
    std::unique_ptr<PrivateServer> server;
    ConnectParams params;
    std::unique_ptr<Database> db;
};

TEST_P(LostConnection, IsReportedUntilReconnectedAndStatementsPrepareAgain) {
    Statement insert(*db, "INSERT INTO T_PROBE (ISN, TXT) VALUES (:ISN, :TXT)");
    Statement select(*db, db->readTransaction(), "SELECT ISN FROM T_PROBE ORDER BY ISN");
    int reattached = 0;
    db->addReattachListener([&] { ++reattached; });
    insert.set("ISN", 1).set("TXT", "saglabāts").execute();
    db->defaultTransaction().commitWork();
    insert.set("ISN", 2).set("TXT", "nesaglabāts").execute();
    select.execute();
    ASSERT_TRUE(select.next());

    loseConnection();
    if (HasFatalFailure()) return;
    try {
        db->defaultTransaction().commitWork();
        FAIL() << "the commit went through a lost connection";
    } catch (const ConnectionLost& e) {
        EXPECT_EQ(e.database(), db.get());
    }
    EXPECT_TRUE(db->isLost());
    EXPECT_FALSE(db->isAttached());
    // Until it is attached anew, every use fails the same way.
    EXPECT_THROW(insert.execute(), ConnectionLost);
    EXPECT_THROW(select.next(), ConnectionLost);
    EXPECT_THROW(Statement(*db, "SELECT 1 FROM RDB$DATABASE"), ConnectionLost);
    EXPECT_EQ(reattached, 0);

    db->reconnect();
    EXPECT_EQ(reattached, 1);
    EXPECT_TRUE(db->isAttached());
    EXPECT_FALSE(db->defaultTransaction().isActive());
    // The cursor went with the old attachment; the statements themselves
    // work again, with the values set before.
    EXPECT_THROW(select.next(), DbError);
    insert.set("ISN", 3);
    insert.execute();
    db->defaultTransaction().commitWork();
    select.execute();
    QList<int> keys;
    while (select.next()) keys << select.value(0).toInt();
    EXPECT_EQ(keys, QList<int>({1, 3}));  // 2 was never committed
    EXPECT_EQ(rows("TXT = 'nesaglabāts'"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LostConnection,
    ::testing::Values(LossCase{"EmbeddedAttachmentEnded", false, Loss::AttachmentEnded},
                      LossCase{"ServerAttachmentEnded", true, Loss::AttachmentEnded},
                      LossCase{"ServerRestart", true, Loss::ServerRestart}),
    [](const auto& info) { return std::string(info.param.name); });

class ServerGone : public ::testing::Test {
protected:
    void SetUp() override { DX_REQUIRE_PRIVATE_SERVER(server); }

    PrivateServer server;
};

TEST_F(ServerGone, ReconnectingToAStoppedServerFailsUntilItIsBack) {
    auto db = Database::attach(server.params());
    ASSERT_TRUE(server.stop());
    EXPECT_THROW(Statement(*db, "SELECT 1 FROM RDB$DATABASE"), ConnectionLost);
    EXPECT_THROW(db->reconnect(), ConnectionLost);
    EXPECT_TRUE(db->isLost());
    EXPECT_THROW(Statement(*db, "SELECT 1 FROM RDB$DATABASE"), ConnectionLost);

    ASSERT_TRUE(server.start()) << qPrintable(server.missingReason());
    db->reconnect();
    EXPECT_EQ(Statement(*db, "SELECT 7 FROM RDB$DATABASE").scalar().toInt(), 7);
}

// A call through a stalled connection ends with the connection taken for
// gone because the server does not answer.
void expectNoAnswer(Statement& select) {
    try {
        select.scalar();
        FAIL() << "an answer came through a stalled connection";
    } catch (const ConnectionLost& e) {
        EXPECT_TRUE(e.serverSilent());
        EXPECT_TRUE(e.message().contains("neatbild")) << qPrintable(e.message());
    }
}

TEST_F(ServerGone, AServerThatStopsAnsweringIsTakenForGoneInBoundedTime) {
    dx::test::StallingProxy proxy(server.port());
    ASSERT_NE(proxy.port(), 0);
    ConnectParams params = server.params(proxy.port());
    params.answerTimeout = 1;
    params.connectTimeout = 2;
    auto db = Database::attach(params);
    Statement select(*db, "SELECT COUNT(*) FROM RDB$RELATIONS");
    EXPECT_GT(select.scalar().toInt(), 0);

    proxy.stall();
    QElapsedTimer waited;
    waited.start();
    expectNoAnswer(select);
    // Not a timing check: only that the call did not wait without end.
    EXPECT_LT(waited.elapsed(), 60000);
    EXPECT_TRUE(db->isLost());
    EXPECT_THROW(db->reconnect(), ConnectionLost);  // the connect timeout bounds it
    EXPECT_LT(waited.elapsed(), 120000);
}

// A thread that waits its own way for a slow server (the GUI's): its calls
// run on the attachment's thread, and it goes on meanwhile.
class OwnWait {
public:
    explicit OwnWait(std::chrono::milliseconds giveUpAfter = std::chrono::hours(1)) {
        SetSlowCallWait([this, giveUpAfter](SlowCall& call) {
            ++waits;
            while (!call.waitFor(std::chrono::milliseconds(20))) {
                ++turns;  // the waiting thread's own work, as painting is
                if (call.waited() >= giveUpAfter && call.canGiveUp()) call.giveUp();
            }
        });
    }
    ~OwnWait() { SetSlowCallWait({}); }
    int waits = 0;
    int turns = 0;
};

TEST_F(ServerGone, AThreadThatWaitsItsOwnWayCanStopWaitingForASilentServer) {
    dx::test::StallingProxy proxy(server.port());
    ASSERT_NE(proxy.port(), 0);
    ConnectParams params = server.params(proxy.port());
    params.answerTimeout = 120;  // only giving up ends the wait here
    auto db = Database::attach(params);
    Statement select(*db, "SELECT COUNT(*) FROM RDB$RELATIONS");
    EXPECT_GT(select.scalar().toInt(), 0);

    OwnWait wait(std::chrono::milliseconds(500));
    proxy.stall();
    QElapsedTimer waited;
    waited.start();
    expectNoAnswer(select);
    EXPECT_LT(waited.elapsed(), 60000);
    EXPECT_EQ(wait.waits, 1);
    EXPECT_GT(wait.turns, 5);
    EXPECT_TRUE(db->isLost());
}

TEST_F(ServerGone, ASlowAnswerIsNotTakenForGone) {
    dx::test::StallingProxy proxy(server.port());
    ConnectParams params = server.params(proxy.port());
    params.answerTimeout = 1;
    auto db = Database::attach(params);
    // Busy for three seconds, well past the answer timeout: the server takes
    // the check's connection, so the call is let be.
    const QVariant result =
        Statement(*db,
                  "EXECUTE BLOCK RETURNS (N INTEGER) AS "
                  "DECLARE T0 TIMESTAMP; BEGIN T0 = CAST('NOW' AS TIMESTAMP); N = 0; "
                  "WHILE (DATEDIFF(MILLISECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) < 3000) DO "
                  "N = N + 1; SUSPEND; END")
            .scalar();
    EXPECT_GT(result.toInt(), 0);
    EXPECT_FALSE(db->isLost());
}

TEST_F(ServerGone, ASlowAnswerComesBackThroughAThreadThatWaitsItsOwnWay) {
    auto db = Database::attach(server.params());
    OwnWait wait;
    Statement busy(*db,
                   "EXECUTE BLOCK RETURNS (N INTEGER) AS "
                   "DECLARE T0 TIMESTAMP; BEGIN T0 = CAST('NOW' AS TIMESTAMP); N = 0; "
                   "WHILE (DATEDIFF(MILLISECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) < 1000) DO "
                   "N = N + 1; SUSPEND; END");
    EXPECT_GT(busy.scalar().toInt(), 0);
    EXPECT_EQ(wait.waits, 1);
    EXPECT_GT(wait.turns, 5);
    // Errors of a call come back as they are, and the attachment goes on.
    EXPECT_THROW(Statement(*db, "SELECT NOPE FROM RDB$DATABASE"), DbError);
    EXPECT_EQ(Statement(*db, "SELECT 7 FROM RDB$DATABASE").scalar().toInt(), 7);
    EXPECT_FALSE(db->isLost());
}

}  // namespace
