// The access layer against a real database: once through the embedded engine
// and once through a Firebird server on 127.0.0.1 (which the test script
// starts; run by hand without one, the server cases skip).
#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/CommitRefusal.h"
#include "support/TestDatabase.h"

using namespace dx::db;
using dx::test::TestDatabase;

// Each TEST_P below runs once for each value: once against the embedded engine and once against
// the test server.
enum class Mode { Embedded, Server };

// Every test gets a fresh database holding T_PROBE and two attachments to it, a and b, so that a
// test can watch from b what a has or has not committed.
class ConnectionTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        // Embedded mode uses the database file that m_local provides, while server mode builds its
        // own copy below.
        if (GetParam() == Mode::Embedded) {
            m_params = m_local.params();
        } else {
            const auto server = dx::test::testServer();
            // FAIL() and GTEST_SKIP() both return from SetUp, so neither attachment is made when
            // the server is absent.
            if (!server.available()) {
                // Started by the test script (or required), it must be there.
                if (server.required)
                    FAIL() << "the Firebird server for tests is missing: "
                           << qPrintable(server.missingReason);
                GTEST_SKIP() << "no Firebird server for tests: "
                             << qPrintable(server.missingReason);
            }
            // A fresh name for each test keeps the server cases from sharing a database file, and
            // TearDown deletes the copy of the template again.
            m_serverFile =
                server.dataDir + "/" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
            ASSERT_TRUE(QFile::copy(dx::test::templateDatabasePath(), m_serverFile));
            QFile(m_serverFile).setPermissions(QFileDevice::Permissions(0x6666));
            // The server is reached as host, then a colon, then the path of the file on that host.
            m_params.location = server.host + ":" + m_serverFile;
            m_params.user = server.user;
            m_params.password = server.password;
        }
        // These are two separate attachments to the same file, and the tests treat them as two
        // independent sessions.
        a = Database::attach(m_params);
        b = Database::attach(m_params);
        // The table is committed at once so that b can see it and every test starts with an empty,
        // committed table.
        Statement(*a,
                  "CREATE TABLE T_PROBE (ISN INTEGER, TXT VARCHAR(60), D DATE, N DOUBLE PRECISION, "
                  "S SMALLINT, B BLOB SUB_TYPE 1, BIN BLOB SUB_TYPE 0)")
            .execute();
        a->defaultTransaction().commit();
    }
    void TearDown() override {
        // Work that a test left open is rolled back before the attachments go, so none of it is
        // carried into the attachment's end. The null checks cover a SetUp that failed or skipped
        // before attaching.
        if (a) a->defaultTransaction().rollback();
        if (b) b->defaultTransaction().rollback();
        a.reset();
        b.reset();
        // This is empty in embedded mode, where m_local owns the file.
        if (!m_serverFile.isEmpty()) QFile::remove(m_serverFile);
    }

    // The where text is appended to the SQL as it stands. The statement runs in db's default
    // transaction, so count(*b) shows only what a has committed, as the commit tests rely on.
    static int count(Database& db, const QString& where = "1=1") {
        return Statement(db, "SELECT COUNT(*) FROM T_PROBE WHERE " + where).scalar().toInt();
    }

    TestDatabase m_local;
    ConnectParams m_params;
    QString m_serverFile;
    std::unique_ptr<Database> a;
    std::unique_ptr<Database> b;
};

TEST_P(ConnectionTest, TypedValuesRoundTripWithRepeatedNamesAndNulls) {
    const QString latvian = QString::fromUtf8("Ģirts Ķēniņš, Rīga – „ūdens”");
    // This is over 70000 bytes of binary data, bound to the binary blob column.
    const QByteArray image = QByteArray::fromHex("424d00ff10") + QByteArray(70000, '\x07');
    // :TXT and :txt are two uses of one parameter, so B receives the same text as TXT.
    Statement insert(*a,
                     "INSERT INTO T_PROBE (ISN, TXT, D, N, S, B, BIN) VALUES (:ISN, :TXT, :D, :N, "
                     ":S, :txt, :BIN)");
    // Names match regardless of case: "isn" fills :ISN, and "TXT" fills both :TXT and :txt.
    insert.set("isn", 1)
        .set("TXT", latvian)
        .set("D", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)))
        .set("N", 1234.5625)
        .set("S", -7)
        .set("BIN", image);
    insert.execute();
    EXPECT_EQ(insert.affectedRows(), 1);
    // After clearParams only ISN is set for row 2, so every other column is written as NULL, which
    // the loop at the end checks.
    insert.clearParams();
    insert.set("ISN", 2);
    insert.execute();

    Statement select(*a, "SELECT ISN, TXT, D, N, S, B, BIN FROM T_PROBE WHERE ISN = :ISN");
    select.set("ISN", 1).execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value("TXT").toString(), latvian);
    EXPECT_EQ(select.value("D").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_DOUBLE_EQ(select.value("N").toDouble(), 1234.5625);
    EXPECT_EQ(select.value("S").toInt(), -7);
    EXPECT_EQ(select.value("B").toString(), latvian);
    EXPECT_EQ(select.value("BIN").toByteArray(), image);
    // A text blob is reported as TextBlob, and the DATE column as Timestamp, in line with the
    // dialect-1 reading noted in the timestamp test.
    EXPECT_EQ(select.field(select.fieldIndex("B")).type, FieldType::TextBlob);
    EXPECT_EQ(select.field(select.fieldIndex("D")).type, FieldType::Timestamp);
    EXPECT_FALSE(select.next());

    // The same prepared select runs again with a new value for ISN.
    select.set("ISN", 2).execute();
    ASSERT_TRUE(select.next());
    for (const char* name : {"TXT", "D", "N", "S", "B", "BIN"})
        EXPECT_TRUE(select.value(name).isNull()) << name;
}

TEST_P(ConnectionTest, RepeatedTextsAndDaysOfALongListReadBackExactly) {
    // Names repeat row after row (one a prefix of another, one empty, a
    // CHAR column padded), texts of another column never repeat, days repeat
    // with and without a time of day.
    const QStringList names = {QString::fromUtf8("Ānis"), "Anna", "Annas", "", QString::fromUtf8("Ģirts Ķēniņš"),
                               "SIA \"Beta\"", QString(58, QChar(0x17E))};
    // There are seven names and i*7 is a multiple of 7, so the index reduces to (i/5) % 7. Rows 0
    // to 4 get "Ānis", rows 5 to 9 get "Anna", and so on, with each name repeating in runs of
    // five.
    const auto nameOf = [&](int i) { return names[(i * 7 + i / 5) % names.size()]; };
    // Each row gets day i%40 after 1 January 2024, at 08:(i%60) when i is a multiple of 9 and at
    // midnight otherwise. For example, i=9 gives 10 January 08:09 and i=10 gives 11 January 00:00.
    const auto dayOf = [](int i) {
        return QDateTime(QDate(2024, 1, 1).addDays(i % 40), i % 9 == 0 ? QTime(8, i % 60) : QTime(0, 0));
    };
    // The column is added after the fixture's commit and committed before use, so the insert below
    // is prepared against the changed table.
    Statement(*a, "ALTER TABLE T_PROBE ADD PADDED CHAR(8)").execute();
    a->defaultTransaction().commit();
    Statement insert(*a, "INSERT INTO T_PROBE (ISN, TXT, B, D, PADDED) VALUES (:ISN, :TXT, :B, :D, :P)");
    constexpr int kRows = 3000;
    // One prepared insert is rebound and executed 3000 times. B gets i*7919, so no two rows share
    // that text.
    for (int i = 0; i < kRows; ++i)
        insert.set("ISN", i)
            .set("TXT", nameOf(i))
            .set("B", QString::number(i * 7919))
            .set("D", dayOf(i))
            .set("P", names[i % 3].left(8))
            .execute();
    // The server casts the blob B to VARCHAR(20), so it arrives as plain text. The largest value,
    // 2999*7919 = 23749081, fits easily.
    Statement select(*a, "SELECT ISN, TXT, CAST(B AS VARCHAR(20)), D, PADDED FROM T_PROBE ORDER BY ISN");
    select.execute();
    int i = 0;
    for (; select.next(); ++i) {
        ASSERT_EQ(select.value(0).toInt(), i);
        ASSERT_EQ(select.value(1).toString(), nameOf(i)) << i;
        ASSERT_EQ(select.value(2).toString(), QString::number(i * 7919)) << i;
        ASSERT_EQ(select.value(3).toDateTime(), dayOf(i)) << i;
        // CHAR(8) is padded with spaces: row 1 stores "Anna" and reads back "Anna" followed by
        // four spaces, and row 2 stores "Annas" and reads back three spaces after it.
        ASSERT_EQ(select.value(4).toString(), names[i % 3].left(8).leftJustified(8)) << i;
    }
    EXPECT_EQ(i, kRows);
}

TEST_P(ConnectionTest, TextIsStoredAsWindows1257Bytes) {
    Statement(*a, "INSERT INTO T_PROBE (ISN, TXT, B) VALUES (1, :T, :T)")
        .set("T", QString::fromUtf8("āčē€"))
        .execute();
    // The cast to OCTETS compares the stored bytes themselves, not the text, against the four
    // bytes expected for the Windows-1257 code page.
    EXPECT_EQ(count(*a, "CAST(TXT AS VARCHAR(60) CHARACTER SET OCTETS) = x'E2E8E780'"), 1);
    // The blob also uses one byte per character, so four characters take four bytes.
    EXPECT_EQ(count(*a, "OCTET_LENGTH(B) = 4"), 1);
}

TEST_P(ConnectionTest, TextOutsideTheCodePageIsRefusedAndNothingIsWritten) {
    Statement insert(*a, "INSERT INTO T_PROBE (ISN, TXT, B) VALUES (1, :TXT, :B)");
    // The bad text goes once into B and once into TXT, so the refusal does not depend on which
    // parameter or column type holds it.
    insert.set("TXT", "ok").set("B", QString::fromUtf8("Привет ☃"));
    EXPECT_THROW(insert.execute(), EncodingError);
    insert.set("TXT", QString::fromUtf8("日本")).set("B", "ok");
    EXPECT_THROW(insert.execute(), EncodingError);
    // Neither refused execute left a row behind.
    EXPECT_EQ(count(*a), 0);
}

TEST_P(ConnectionTest, DatesAcceptDayTextAndDateValues) {
    Statement insert(*a, "INSERT INTO T_PROBE (ISN, D) VALUES (:ISN, :D)");
    // Day text is read in day.month.year order, so "12.03.2024" is 12 March 2024, as the check
    // below confirms.
    insert.set("ISN", 1).set("D", "12.03.2024").execute();
    insert.set("ISN", 2).set("D", QDate(1999, 12, 31)).execute();
    // An empty date, of either kind, is stored as no date.
    insert.set("ISN", 3).set("D", QDate()).execute();
    insert.set("ISN", 4).set("D", QDateTime()).execute();
    // Rows 3 and 4, bound from the invalid QDate and QDateTime, are the two NULLs.
    EXPECT_EQ(count(*a, "D IS NULL"), 2);
    EXPECT_EQ(Statement(*a, "SELECT D FROM T_PROBE WHERE ISN=1").scalar().toDateTime(),
              QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
    // Only row 2 (31 December 1999) is earlier. Row 1 is later, and the two NULL dates do not
    // compare at all.
    EXPECT_EQ(count(*a, "D < '01.01.2000'"), 1);
}

TEST_P(ConnectionTest, TimestampsAgreeWithTheServerAcrossTheCalendar) {
    // The server's own reading of the bound value (dialect 1 writes a
    // timestamp as "DD-MON-YYYY", with the time when it is not midnight), and
    // its literal read back.
    const struct {
        QDateTime value;
        const char* literal;
    } cases[] = {
        {QDateTime(QDate(1858, 11, 17), QTime(0, 0)), "17-NOV-1858"},
        {QDateTime(QDate(1800, 1, 1), QTime(6, 7, 8)), "01-JAN-1800 6:07:08.0000"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), "29-FEB-2024 23:59:59.9990"},
        {QDateTime(QDate(2100, 12, 31), QTime(12, 0, 0, 5)), "31-DEC-2100 12:00:00.0050"},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), "01-JAN-0001"},
    };
    for (const auto& c : cases) {
        // Casting the bound parameter on the server shows how the server itself read it, apart
        // from this layer's own reading of results.
        Statement asText(*a, "SELECT CAST(CAST(:T AS TIMESTAMP) AS VARCHAR(30)) FROM RDB$DATABASE");
        EXPECT_EQ(asText.set("T", c.value).scalar().toString(), c.literal) << c.literal;
        // This is the other direction: the server parses the literal, and this layer must turn the
        // result back into the same QDateTime.
        Statement back(*a,
                       QString("SELECT CAST('%1' AS TIMESTAMP) FROM RDB$DATABASE").arg(c.literal));
        EXPECT_EQ(back.scalar().toDateTime(), c.value) << c.literal;
    }
}

TEST_P(ConnectionTest, CommitRetainingKeepsTheTransactionAndShowsRowsToOthers) {
    Statement(*a, "INSERT INTO T_PROBE (ISN) VALUES (1)").execute();
    EXPECT_EQ(count(*b), 0);
    // This commits the insert but keeps a's transaction open, as isActive confirms, and makes the
    // row visible to b.
    a->defaultTransaction().commitRetaining();
    EXPECT_TRUE(a->defaultTransaction().isActive());
    EXPECT_EQ(count(*b), 1);
    Statement(*a, "INSERT INTO T_PROBE (ISN) VALUES (2)").execute();
    a->defaultTransaction().commitRetaining();
    EXPECT_EQ(count(*b), 2);
}

TEST_P(ConnectionTest, RollbackRetainingUndoesOnlyTheUncommittedWork) {
    Statement(*a, "INSERT INTO T_PROBE (ISN) VALUES (1)").execute();
    a->defaultTransaction().commitRetaining();
    Statement(*a, "INSERT INTO T_PROBE (ISN) VALUES (2)").execute();
    // Only the second insert, made after the retaining commit, is undone, so row 1 stays visible
    // to both a and b.
    a->defaultTransaction().rollbackRetaining();
    EXPECT_TRUE(a->defaultTransaction().isActive());
    EXPECT_EQ(count(*a), 1);
    EXPECT_EQ(count(*b), 1);
}

TEST_P(ConnectionTest, CommitWorkEndsTheTransactionUnlessACursorIsOpenInIt) {
    for (int isn = 1; isn <= 3; ++isn)
        Statement(*a, "INSERT INTO T_PROBE (ISN) VALUES (:ISN)").set("ISN", isn).execute();
    Transaction& tr = a->defaultTransaction();
    // No cursor is open, so commitWork commits and ends the transaction.
    tr.commitWork();
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(count(*b), 3);

    // A cursor half read keeps its transaction (commit retaining) and reads on.
    Statement select(*a, "SELECT ISN FROM T_PROBE ORDER BY ISN");
    select.execute();
    ASSERT_TRUE(select.next());
    Statement(*a, "INSERT INTO T_PROBE (ISN) VALUES (4)").execute();
    // The cursor has read only row 1, so this commitWork retains the transaction. Row 4 becomes
    // visible to b, the transaction stays active, and the cursor goes on with row 2.
    tr.commitWork();
    EXPECT_TRUE(tr.isActive());
    EXPECT_EQ(count(*b), 4);
    EXPECT_TRUE(select.next());
    EXPECT_EQ(select.value(0).toInt(), 2);
    select.close();
    // With the cursor closed, rollbackWork ends the transaction.
    tr.rollbackWork();
    EXPECT_FALSE(tr.isActive());

    // The read-only transaction of lists refuses writes.
    EXPECT_THROW(Statement(*a, a->readTransaction(), "DELETE FROM T_PROBE").execute(), DbError);
    EXPECT_EQ(count(*b), 4);
}

TEST_P(ConnectionTest, WriteConflictFailsAtOnceWithTheServersMessage) {
    // Row 1 is committed first so that both attachments can see it and try to change it.
    Statement(*a, "INSERT INTO T_PROBE (ISN, TXT) VALUES (1, 'x')").execute();
    a->defaultTransaction().commitRetaining();
    // a now holds an uncommitted change of row 1 when b tries to update the same row.
    Statement(*a, "UPDATE T_PROBE SET TXT = 'a' WHERE ISN = 1").execute();
    try {
        // With a waiting transaction this would block until the test timed out.
        Statement(*b, "UPDATE T_PROBE SET TXT = 'b' WHERE ISN = 1").execute();
        FAIL() << "the second update went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("conflict", Qt::CaseInsensitive))
            << qPrintable(e.message());
        EXPECT_EQ(e.sqlCode(), -913);
    }
    // b's failed work is dropped and a's update is committed, after which b sees the value 'a' for
    // row 1.
    b->defaultTransaction().rollbackRetaining();
    a->defaultTransaction().commitRetaining();
    EXPECT_EQ(count(*b, "TXT = 'a'"), 1);
}

TEST_P(ConnectionTest, ServerErrorCarriesItsTextAndCode) {
    try {
        // The constructor prepares the statement, so the error is thrown here, and where() reports
        // "prepare".
        Statement(*a, "SELECT NO_SUCH_COLUMN FROM T_PROBE");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("NO_SUCH_COLUMN")) << qPrintable(e.message());
        EXPECT_EQ(e.sqlCode(), -206);
        EXPECT_EQ(e.where(), "prepare");
    }
    // Setting a parameter name that the statement does not have also throws.
    EXPECT_THROW(Statement(*a, "SELECT 1 FROM RDB$DATABASE WHERE 1 = :X").set("Y", 1), DbError);
}

TEST_P(ConnectionTest, ConcurrentInsertsGetDifferentKeysAndEachLearnsItsOwn) {
    // ISN is bound as NULL and the key comes back through RETURNING, so each caller learns the key
    // its own insert got. O_SERVIS_PIET is not created by this fixture.
    auto insert = [](Database& db, const QString& nr) {
        Statement s(db,
                    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS) "
                    "VALUES (:ISN, :NUMURS, 1, 1) RETURNING ISN");
        s.set("ISN", QVariant()).set("NUMURS", nr);
        return s.scalar().toInt();
    };
    // The three inserts interleave between a and b while none of them is committed yet.
    const int keyA = insert(*a, "1");
    const int keyB = insert(*b, "2");
    const int keyA2 = insert(*a, "3");
    EXPECT_NE(keyA, keyB);
    EXPECT_NE(keyA2, keyB);
    EXPECT_NE(keyA, keyA2);
    a->defaultTransaction().commitRetaining();
    b->defaultTransaction().commitRetaining();
    Statement check(*a, "SELECT NUMURS FROM O_SERVIS_PIET WHERE ISN = :ISN");
    // The value is trimmed, so any padding around the stored number does not matter.
    EXPECT_EQ(check.set("ISN", keyA).scalar().toString().trimmed(), "1");
    EXPECT_EQ(check.set("ISN", keyB).scalar().toString().trimmed(), "2");
    EXPECT_EQ(check.set("ISN", keyA2).scalar().toString().trimmed(), "3");
}

TEST_P(ConnectionTest, StatementsThatFailToPrepareLeaveNoHandleBehind) {
    // Counted in a transaction of its own: the monitoring tables keep one
    // picture for the whole of a transaction.
    auto openStatements = [&] {
        Transaction tr(*a);
        return Statement(*a, tr,
                         "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = "
                         "CURRENT_CONNECTION")
            .scalar()
            .toInt();
    };
    const char* failing[] = {
        // Refused by the server's prepare.
        "SELECT NO_SUCH_COLUMN FROM T_PROBE",
        // Prepared by the server, refused afterwards: the server reads the
        // q'{...}' literal whole, while this layer takes the :X in it for a
        // parameter, so the parameter counts differ.
        "SELECT q'{it's :X}' FROM RDB$DATABASE",
    };
    // The statements are counted once before and again after five failed attempts of each kind, so
    // any handle a failure left behind would raise the count.
    const int before = openStatements();
    for (const char* sql : failing) {
        for (int i = 0; i < 5; ++i) EXPECT_THROW(Statement(*a, sql), DbError) << sql;
        EXPECT_EQ(openStatements(), before) << sql;
    }
}

TEST_P(ConnectionTest, ARefusedFinalCommitStillEndsTheAttachment) {
    // The condition is registered through a, yet c's commit below is refused too, so the refusal
    // covers commits made by other attachments to the same database.
    dx::test::RefuseCommitsWhen(*a, "EXISTS (SELECT 1 FROM T_PROBE WHERE TXT = 'refuse')");
    // Asked in a transaction of its own, for a fresh picture of the monitoring tables.
    auto attached = [&](int id) {
        Transaction tr(*b);
        return Statement(*b, tr,
                         "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID")
                   .set("ID", id)
                   .scalar()
                   .toInt() == 1;
    };

    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "detached");
        // Each pass makes a fresh attachment, whose own connection id is then watched from b.
        auto c = Database::attach(m_params);
        const int id =
            Statement(*c, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").scalar().toInt();
        ASSERT_TRUE(attached(id));
        // This uncommitted row is what makes the final commit be refused.
        Statement(*c, "INSERT INTO T_PROBE (ISN, TXT) VALUES (1, 'refuse')").execute();
        if (destroy) {
            // Destroying the attachment must end it, with no exception escaping, even though its
            // commit is refused.
            c.reset();
        } else {
            try {
                // detach must report the refused commit as a DbError and still end the attachment.
                c->detach();
                ADD_FAILURE() << "the refused commit was not reported";
            } catch (const DbError& e) {
                EXPECT_EQ(e.where(), "commit");
                EXPECT_TRUE(e.message().contains("Commit refused by the test"))
                    << qPrintable(e.message());
            }
            EXPECT_FALSE(c->isAttached());
            // A second detach of an attachment that has already ended does not throw.
            EXPECT_NO_THROW(c->detach());
        }
        EXPECT_FALSE(attached(id));
    }
    // Neither pass got its 'refuse' row committed.
    EXPECT_EQ(count(*b), 0);
}

TEST_P(ConnectionTest, AttachToAMissingFileFails) {
    ConnectParams p = m_params;
    // Only the file name after the last '/' is replaced, so the same server and directory are
    // used: "host:/dir/x.fdb" becomes "host:/dir/missing.fdb".
    p.location = p.location.left(p.location.lastIndexOf('/')) + "/missing.fdb";
    EXPECT_THROW(Database::attach(p), DbError);
}

// This test is not parameterized: it needs the test server and runs once.
TEST(ConnectionAdvice, FailuresOfTheConnectionAreExplainedBeforeTheServersText) {
    const auto server = dx::test::testServer();
    if (!server.available()) {
        if (server.required) FAIL() << qPrintable(server.missingReason);
        GTEST_SKIP() << qPrintable(server.missingReason);
    }
    ConnectParams good;
    // The server is reachable and the login is good, but the file does not exist, which makes the
    // third case.
    good.location = server.host + ":" + server.dataDir + "/missing.fdb";
    good.user = server.user;
    good.password = server.password;
    ConnectParams noServer = good;
    noServer.location = "127.0.0.1/1:" + server.dataDir + "/missing.fdb";  // nothing listens
    ConnectParams wrongPassword = good;
    // Only the password differs from good, so the login itself is refused.
    wrongPassword.password = "nepareiza";
    const struct {
        const char* what;
        ConnectParams params;
        const char* advice;
    } cases[] = {
        {"no server", noServer, "Datu bāzes serveris nav sasniedzams."},
        {"login refused", wrongPassword, "Datu bāzes serveris neatzina"},
        {"no such file", good, "Datu bāzes failu nevar atvērt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Database::attach(c.params);
            ADD_FAILURE() << "attached";
        } catch (const DbError& e) {
            // The advice must start with a fixed text for the cause and end with the label
            // followed by the server's own message.
            const QString advice = ConnectionAdvice(e);
            EXPECT_TRUE(advice.startsWith(QString::fromUtf8(c.advice))) << qPrintable(advice);
            EXPECT_TRUE(advice.endsWith("Servera ziņojums: " + e.message())) << qPrintable(advice);
        }
    }
    // Any other failure is the server's text alone.
    dx::test::TestDatabase local;
    // This is a working attachment, so the error below is an ordinary SQL error rather than a
    // connection failure.
    auto db = Database::attach(local.params());
    try {
        Statement(*db, "SELECT NO_SUCH_COLUMN FROM RDB$DATABASE").execute();
        ADD_FAILURE() << "prepared";
    } catch (const DbError& e) {
        EXPECT_EQ(ConnectionAdvice(e), "");
    }
}

TEST_P(ConnectionTest, PlanNamesTheIndexWalkedForAnOrderAndTheSortWhereNoneServes) {
    for (const char* ddl : {"CREATE INDEX IX_PROBE_ISN ON T_PROBE (ISN)",
                            "CREATE DESCENDING INDEX IX_PROBE_D_DESC ON T_PROBE (D, ISN)"}) {
        // Each index is committed before the plans are asked for, so the plans can use it.
        Statement(*a, ddl).execute();
        a->defaultTransaction().commit();
    }
    const struct {
        const char* sql;
        const char* plan;
    } cases[] = {
        {"SELECT ISN FROM T_PROBE ORDER BY ISN", "PLAN (T_PROBE ORDER IX_PROBE_ISN)"},
        {"SELECT ISN FROM T_PROBE ORDER BY D DESC, ISN DESC",
         "PLAN (T_PROBE ORDER IX_PROBE_D_DESC)"},
        // Mixed directions: no index serves the order, the rows are sorted.
        {"SELECT ISN FROM T_PROBE ORDER BY D DESC, ISN", "PLAN SORT (T_PROBE NATURAL)"},
        // An ascending order and a descending index do not go together either.
        {"SELECT ISN FROM T_PROBE ORDER BY D, ISN", "PLAN SORT (T_PROBE NATURAL)"},
        {"SELECT TXT FROM T_PROBE WHERE ISN = :ISN", "PLAN (T_PROBE INDEX (IX_PROBE_ISN))"},
    };
    for (const auto& c : cases) {
        Statement st(*a, c.sql);
        EXPECT_EQ(st.plan(), c.plan) << c.sql;
        // Also while its cursor is open.
        if (st.paramNames().contains("ISN")) st.set("ISN", 1);
        st.execute();
        EXPECT_EQ(st.plan(), c.plan) << c.sql;
    }
}

// This runs every ConnectionTest case twice, under the names Embedded and Server.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionTest, ::testing::Values(Mode::Embedded, Mode::Server),
                         [](const auto& info) {
                             return info.param == Mode::Embedded ? "Embedded" : "Server";
                         });
