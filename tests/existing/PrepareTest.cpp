// Preparing an existing database: the firm's (tests/fixtures/firm) and one
// of this program's first schema (tests/fixtures/schema-v0).

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "existing/FirmCatalog.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "support/FirmDatabase.h"
#include "support/TestDatabase.h"
#include "tools/dorvinex-db/DbTool.h"

namespace dx {
namespace {

using test::CatalogObjects;
using test::TableFingerprints;

// The exit code and everything the tool wrote to its output and error streams.
struct ToolRun {
    int code;
    QString out, err;
};

// Runs the database tool in-process, with its output and error written into strings instead of the
// console.
ToolRun RunTool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    tools::ToolInput input;  // no environment, no standard input
    const int code = tools::runDbTool(args, o, e, input);
    return {code, out, err};
}

// Opens a direct connection with explicit credentials; the user defaults to SYSDBA.
std::unique_ptr<db::Database> Attach(const QString& location, const QString& user = "SYSDBA",
                                     const QString& password = QString()) {
    db::ConnectParams p;
    p.location = location;
    p.user = user;
    p.password = password;
    return db::Database::attach(p);
}

// The program's own tables a preparation makes empty (maintenance plans,
// settings rows made on their first save).
void EraseOwnEmptyTables(std::map<QString, std::pair<int, QByteArray>>& rows) {
    // erase returns the following iterator, so an erased entry is never advanced past. For
    // example, an empty DX_KOPIJAS is dropped, DX_DATUBAZE with 1 row is kept, and an empty
    // O_SERVIS_PIET is kept because it lacks the DX_ prefix.
    for (auto it = rows.begin(); it != rows.end();)
        it = it->first.startsWith("DX_") && it->second.first == 0 ? rows.erase(it) : std::next(it);
}

// Drops empty lines and trims each remaining line, which also removes a trailing carriage return.
QStringList Lines(const QString& text) {
    QStringList lines;
    for (const QString& l : text.split('\n', Qt::SkipEmptyParts)) lines << l.trimmed();
    return lines;
}

// The shapes of a table's indexes ("ASC:A,B"), whoever named them.
QStringList IndexShapes(db::Database& db, const QString& table) {
    // The rows come ordered by index name, then by segment position, so each index's columns are
    // appended in key order.
    db::Statement select(db,
                         "SELECT I.RDB$INDEX_NAME, COALESCE(I.RDB$INDEX_TYPE, 0), "
                         "TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
                         "ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = :T "
                         "ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION");
    select.set("T", table).execute();
    std::map<QString, QString> shapes;
    while (select.next()) {
        QString& s = shapes[select.value(0).toString()];
        // The first segment starts the shape with DESC: when the index type is 1 and ASC:
        // otherwise; later segments are comma-joined. For example, a type-1 index on A then B
        // gives "DESC:A,B".
        s += (s.isEmpty() ? (select.value(1).toInt() == 1 ? "DESC:" : "ASC:") : ",") +
             select.value(2).toString();
    }
    QStringList out;
    // The map orders the shapes by index name, and the names are dropped, so only the shapes are
    // compared.
    for (const auto& [name, shape] : shapes) out << shape;
    return out;
}

// Takes a snapshot, runs --check and confirms it left the catalog alone, then prepares, compares
// the rows and objects, and finally prepares a second time.
TEST(Prepare, CheckListsTheChangesThenPrepareMakesThemKeepingEveryRowAndASecondRunChangesNothing) {
    test::TestDatabase firm(test::firmDatabasePath());
    std::map<QString, std::pair<int, QByteArray>> rowsBefore;
    QStringList objectsBefore;
    {
        auto db = firm.connect();
        // The snapshot is taken on a connection that is detached before the tool runs against the
        // file.
        rowsBefore = TableFingerprints(*db);
        objectsBefore = CatalogObjects(*db);
        db->detach();
    }

    const ToolRun check = RunTool({"prepare", firm.path(), "--check"});
    ASSERT_EQ(check.code, 0) << qPrintable(check.err);
    // The first output line of --check is not counted among the planned changes.
    const QStringList planned = Lines(check.out).mid(1);
    for (const char* expected :
         {"Tabula DX_DATUBAZE", "Tabula DX_PAROLES", "Ģenerators DX_O_SERVIS_IZPGEN",
          "Ģenerators DX_O_USERSGEN", "Ģenerators O_SERVIS_PIETGEN pārcelts aiz MAX(ISN)",
          "Indekss DX_O_SERVIS_PIET_DATUMS_DESC", "Tabula DX_KOPIJAS", "Tabula DX_APKOPES_PLANI",
          "Tabula DX_PARAKSTI", "Tabula DX_IESTATIJUMI", "Indekss DX_N_KLIENT_GNOS_LV"})
        EXPECT_TRUE(check.out.contains(QString::fromUtf8(expected))) << expected;
    // The version line must show the program's version and 0 as the previous value.
    EXPECT_TRUE(
        check.out.contains(QString("Versijas rinda: %1 (bija 0)").arg(schema::kOwnObjectsVersion)));
    {
        auto db = firm.connect();
        EXPECT_EQ(CatalogObjects(*db), objectsBefore) << "--check changed the database";
        db->detach();
    }

    const ToolRun prepared = RunTool({"prepare", firm.path()});
    ASSERT_EQ(prepared.code, 0) << qPrintable(prepared.err);
    // Every change is named before it runs, the ones --check named.
    QStringList done = Lines(prepared.out);
    // The final line of the real run is dropped to leave only the changes it made.
    done.removeLast();  // "Datu bāze sagatavota: ..."
    // The comparison uses sets, so neither order nor repeated lines matter, only the same changes
    // in both runs.
    EXPECT_EQ(QSet<QString>(done.begin(), done.end()),
              QSet<QString>(planned.begin(), planned.end()));
    // The two requests with the number 2 are named and left.
    EXPECT_TRUE(prepared.err.contains("O_SERVIS_PIET: numurs '2' atkārtojas (2 rindas, ISN 2, 3)"))
        << qPrintable(prepared.err);

    auto db = firm.connect();
    const schema::OwnObjects own = schema::ReadOwnObjects(*db);
    EXPECT_EQ(own.version, schema::kOwnObjectsVersion);
    EXPECT_TRUE(own.codedPasswords) << "on by default on an existing database";
    // Every row of the firm's tables as it was; only the new tables added.
    auto rowsAfter = TableFingerprints(*db);
    // Both tables must exist, since erase returns 1 for each. They are removed whatever their row
    // counts, unlike the empty DX_ tables dropped next.
    EXPECT_EQ(rowsAfter.erase("DX_DATUBAZE") + rowsAfter.erase("DX_PAROLES"), 2u);
    EraseOwnEmptyTables(rowsAfter);
    // After those removals, every remaining table must match its count and checksum from before.
    EXPECT_EQ(rowsAfter, rowsBefore);
    // Additive only: whatever was there is there still, and each new object
    // is the program's own (DX_); no unique index on a shared table.
    const QStringList objectsAfter = CatalogObjects(*db);
    // Nothing from before is missing afterwards.
    for (const QString& o : objectsBefore) EXPECT_TRUE(objectsAfter.contains(o)) << qPrintable(o);
    for (const QString& o : objectsAfter) {
        if (objectsBefore.contains(o)) continue;
        // section(' ', 1) takes the name after the kind, so "TABLE DX_PAROLES" gives DX_PAROLES.
        // New primary-key indexes carry system names and are allowed by their RDB$PRIMARY prefix.
        EXPECT_TRUE(o.section(' ', 1).startsWith("DX_") || o.startsWith("INDEX RDB$PRIMARY"))
            << qPrintable(o);
    }
    // Exactly one unique index on this table. The repeated number '2' reported above stays as it
    // was.
    EXPECT_EQ(db::Statement(*db,
                            "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$UNIQUE_FLAG = 1 "
                            "AND RDB$RELATION_NAME = 'O_SERVIS_PIET'")
                  .scalar()
                  .toInt(),
              1)  // the key
        << "a unique index on the shared table";
    // The lagging generators are past the keys now.
    EXPECT_GE(
        db::Statement(*db, "SELECT GEN_ID(O_SERVIS_PIETGEN, 0) FROM RDB$DATABASE").scalar().toInt(),
        4);
    EXPECT_GE(db::Statement(*db, "SELECT GEN_ID(DX_O_SERVIS_IZPGEN, 0) FROM RDB$DATABASE")
                  .scalar()
                  .toInt(),
              2);
    // Ends the read transaction before detaching and running the tool again.
    db->defaultTransaction().commit();
    db->detach();

    const ToolRun again = RunTool({"prepare", firm.path()});
    EXPECT_EQ(again.code, 0) << qPrintable(again.err);
    // A second run on a prepared database reports the text checked here and must leave the catalog
    // exactly as the first run left it.
    EXPECT_TRUE(again.out.contains("jau ir sagatavota")) << qPrintable(again.out);
    auto after = firm.connect();
    EXPECT_EQ(CatalogObjects(*after), objectsAfter);
    after->detach();
}

// A database an earlier version prepared gets what came since, and nothing
// else: version 1 lacks the signatures (2), the names' Latvian order and the
// own settings (3); version 2 only those of 3.
TEST(Prepare, AnEarlierVersionGetsWhatCameSinceAndNothingElse) {
    // Version 4: the sales lists' orders, the documents' orders by names, the
    // indexes data management's list walks.
    const QStringList kListOrders = {
        "DX_O_REALIZ_PIET_KLIENT_DAT", "DX_O_REALIZ_PIET_IZPILD_DAT", "DX_O_REALIZ_PIET_DATUMS_DESC",
        "DX_O_REALIZ_PIET_NUMURS_DAT", "DX_O_REALIZ_PIET_PLAN_DAT_ISN", "DX_O_REALIZ_IZP_KLIENT_DAT",
        "DX_O_REALIZ_IZP_IZPILD_DAT",  "DX_O_REALIZ_IZP_DATUMS_DESC",  "DX_O_REALIZ_IZP_NUMURS_DAT",
        "DX_O_REALIZ_IZP_PED_DATUMS",  "DX_O_DOKREG_HEAD_ISIZPILD",    "DX_N_KLIENT_GNOS_LV_DESC",
        "DX_N_AGENTS_GNOS_LV",         "DX_N_AGENTS_GNOS_LV_DESC",
        // data management's list, either way
        "DX_O_SERVIS_PIET_NUMURS_DESC", "DX_O_SERVIS_PIET_PLAN_DAT_DESC", "DX_O_REALIZ_PIET_NUMURS_DESC",
        "DX_O_REALIZ_PIET_PLAN_DAT_DESC", "DX_O_REALIZ_IZP_NUMURS_DESC", "DX_O_PROJEKTI_DATUMS_DESC",
        "DX_O_DOKREG_HEAD_ISAGENTS"};
    // For each earlier version: the tables and indexes to drop so the database looks as that
    // version left it, and which the upgrade must then make again.
    struct Case {
        int version;
        QStringList tables, indexes;
    };
    // Counting the version-4 list at 22 names, version 1 expects 2 tables and 24 indexes, version
    // 2 expects 1 and 24, and version 3 expects 0 and 22.
    const Case cases[] = {
        {1, {"DX_PARAKSTI", "DX_IESTATIJUMI"}, QStringList{"DX_N_KLIENT_GNOS_LV", "DX_N_KLPREC_GNOS_LV"} + kListOrders},
        {2, {"DX_IESTATIJUMI"}, QStringList{"DX_N_KLIENT_GNOS_LV", "DX_N_KLPREC_GNOS_LV"} + kListOrders},
        {3, {}, kListOrders},
    };
    // Each case starts from a fresh copy of the prepared firm database.
    for (const Case& c : cases) {
        test::TestDatabase firm(test::preparedFirmDatabasePath());
        std::map<QString, std::pair<int, QByteArray>> rowsBefore;
        {
            // As that version of the program's own objects left it.
            auto db = firm.connect();
            // Indexes are dropped and the drops committed before the version row is set back, and
            // the fingerprint is taken only after both.
            for (const QString& index : c.indexes)
                db::Statement(*db, "DROP INDEX " + index).execute();
            for (const QString& table : c.tables)
                db::Statement(*db, "DROP TABLE " + table).execute();
            db->defaultTransaction().commit();
            db::Statement(*db, "UPDATE DX_DATUBAZE SET VERSIJA = :V").set("V", c.version).execute();
            db->defaultTransaction().commit();
            rowsBefore = TableFingerprints(*db);
            db->detach();
        }
        const ToolRun r = RunTool({"prepare", firm.path()});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        QStringList done = Lines(r.out);
        done.removeLast();
        // One line for each table and index re-made, plus one more. For version 3 this is 0 + 22 +
        // 1 = 23 lines.
        EXPECT_EQ(done.size(), c.tables.size() + c.indexes.size() + 1) << qPrintable(r.out);
        for (const QString& object : c.tables + c.indexes)
            EXPECT_TRUE(r.out.contains(object)) << c.version << qPrintable(" " + r.out);
        EXPECT_TRUE(r.out.contains(QString("Versijas rinda: %1 (bija %2)")
                                       .arg(schema::kOwnObjectsVersion)
                                       .arg(c.version)))
            << qPrintable(r.out);
        auto db = firm.connect();
        EXPECT_EQ(schema::ReadOwnObjects(*db).version, schema::kOwnObjectsVersion);
        auto rowsAfter = TableFingerprints(*db);
        // Each re-made table must exist again and is removed, because it had no entry before.
        for (const QString& table : c.tables) EXPECT_EQ(rowsAfter.erase(table), 1u) << c.version;
        // The version row changed, so DX_DATUBAZE is left out on both sides.
        rowsAfter.erase("DX_DATUBAZE");
        rowsBefore.erase("DX_DATUBAZE");
        EXPECT_EQ(rowsAfter, rowsBefore) << c.version;
        db->detach();
    }
}

TEST(Prepare, UpgradesADatabaseOfTheFirstSchemaKeepingEveryRow) {
    test::TestDatabase first(test::firstSchemaDatabasePath());
    std::map<QString, std::pair<int, QByteArray>> rowsBefore;
    {
        auto db = first.connect();
        rowsBefore = TableFingerprints(*db);
        // A database of the first schema reads as version 0 before it is prepared.
        EXPECT_EQ(schema::ReadOwnObjects(*db).version, 0);
        db->detach();
    }
    const ToolRun r = RunTool({"prepare", first.path()});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);

    auto db = first.connect();
    auto rowsAfter = TableFingerprints(*db);
    // The new tables are left out as in the firm test: the two named ones whatever their counts,
    // and the rest when empty.
    rowsAfter.erase("DX_DATUBAZE");
    rowsAfter.erase("DX_PAROLES");
    EraseOwnEmptyTables(rowsAfter);
    EXPECT_EQ(rowsAfter, rowsBefore);
    const schema::OwnObjects own = schema::ReadOwnObjects(*db);
    EXPECT_EQ(own.version, schema::kOwnObjectsVersion);
    // Its passwords are this program's hashes: no other program reads them.
    EXPECT_FALSE(own.codedPasswords);
    // Every index the program's lists need is there now, by its columns.
    static const QRegularExpression createIndex(
        R"(CREATE\s+(DESCENDING\s+)?(?:UNIQUE\s+)?INDEX\s+\w+\s+ON\s+(\w+)\s*\(([^)]*)\))");
    // For each CREATE INDEX in the definition script, group 1 is the optional DESCENDING, group 2
    // the table and group 3 the column list. "CREATE DESCENDING INDEX X ON O_PROJEKTI (DATUMS)"
    // becomes "DESC:DATUMS", and "(A, B)" becomes "ASC:A,B". Index names and uniqueness play no
    // part in the match.
    for (const QString& statement : schema::splitScript(schema::definitionScript())) {
        const auto m = createIndex.match(statement);
        if (!m.hasMatch()) continue;
        const QString shape =
            (m.captured(1).isEmpty() ? "ASC:" : "DESC:") + m.captured(3).remove(' ').toUpper();
        EXPECT_TRUE(IndexShapes(*db, m.captured(2)).contains(shape)) << qPrintable(statement);
    }
    db->detach();
    // A second run reports the database as already prepared.
    EXPECT_TRUE(RunTool({"prepare", first.path()}).out.contains("jau ir sagatavota"));
}

TEST(Prepare, RefusesADatabaseOfANewerProgram) {
    test::TestDatabase firm(test::firmDatabasePath());
    {
        auto db = firm.connect();
        // Prepares the database through the library, then sets the version row one above the
        // program's own.
        schema::RunPreparation(*db, schema::PlanPreparation(*db));
        db::Statement(*db, "UPDATE DX_DATUBAZE SET VERSIJA = VERSIJA + 1").execute();
        db->defaultTransaction().commit();
        db->detach();
    }
    // Both a real run and --check must stop with exit code 1 and report this in the error stream.
    for (const QStringList& args :
         {QStringList{"prepare", firm.path()}, QStringList{"prepare", firm.path(), "--check"}}) {
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("jaunāka programmas versija")) << qPrintable(r.err);
    }
}

TEST(Prepare, RefusedForAMissingRightLeavesNothingMade) {
    const test::TestServer server = test::testServer();
    // Without a test server the test is skipped, unless the server is marked as required, in which
    // case it fails.
    if (!server.available()) {
        if (server.required) FAIL() << qPrintable(server.missingReason);
        GTEST_SKIP() << qPrintable(server.missingReason);
    }
    // A copy with a unique file name in the server's data directory, so runs do not collide; it is
    // reached through host:path.
    const QString file = server.dataDir + "/" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    ASSERT_TRUE(QFile::copy(test::firmDatabasePath(), file));
    QFile(file).setPermissions(QFileDevice::Permissions(0x6666));
    const QString location = server.host + ":" + file;
    // A unique user name: the first 8 characters of a fresh UUID, in upper case.
    const QString user = "DX_PREP_" + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    QStringList objectsBefore;
    {
        // A user of the firm's database who may read and write every table
        // (as the program's own login should), but who owns none of them.
        auto owner = Attach(location, server.user, server.password);
        db::Statement(*owner, "CREATE USER " + user + " PASSWORD 'Prep1'").execute();
        // Every table and every generator: grants are made from the catalog.
        const QStringList grants{
            "SELECT 'GRANT ALL ON ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
            "SELECT 'GRANT USAGE ON SEQUENCE ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"};
        // The catalog select produces the grant statements; they run only after its cursor is
        // closed.
        for (const QString& sql : grants) {
            db::Statement select(*owner, sql);
            select.execute();
            QStringList statements;
            while (select.next()) statements << select.value(0).toString() + " TO " + user;
            select.close();
            for (const QString& grant : statements) db::Statement(*owner, grant).execute();
        }
        owner->defaultTransaction().commit();
        objectsBefore = CatalogObjects(*owner);
        owner->detach();
    }
    // Prepares as the new user, who may use every table and generator but owns none of them.
    const ToolRun r = RunTool({"prepare", location, "--db-user", user, "--db-password", "Prep1"});
    // The run must fail with exit code 1, and its output is shown if it does not.
    EXPECT_EQ(r.code, 1) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains("nekas nav mainīts")) << qPrintable(r.err);
    // The change was named, then the definitions refused as one with the
    // server's text: only the database's owner makes objects in it.
    EXPECT_TRUE(r.out.contains("Tabula DX_DATUBAZE")) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains("no privilege for this operation")) << qPrintable(r.err);
    {
        auto owner = Attach(location, server.user, server.password);
        // Checked through the owner's connection: no object was added, and the version still reads
        // 0.
        EXPECT_EQ(CatalogObjects(*owner), objectsBefore);
        EXPECT_EQ(schema::ReadOwnObjects(*owner).version, 0);
        // The user and the copied file are removed only after the checks, so a failing ASSERT
        // above leaves them behind.
        db::Statement(*owner, "DROP USER " + user).execute();
        owner->defaultTransaction().commit();
        owner->detach();
    }
    QFile::remove(file);
}

TEST(Statistics, TouchesOnlyTheIndexesOfTheTablesTheProgramWritesAndMakesNone) {
    test::TestDatabase firm(test::firmDatabasePath());
    auto db = firm.connect();
    const QStringList before = CatalogObjects(*db);
    // Reads RDB$STATISTICS of the first index the server returns for the table.
    const auto statistic = [&](const char* table) {
        db::Statement s(*db, "SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$RELATION_NAME = :T");
        return s.set("T", table).scalar().toDouble();
    };
    // The goods table's value is kept so it can be compared after the update.
    const double goods = statistic("N_KLPREC");
    // Updates the statistics and reports the number of indexes counted and any failures.
    const schema::StatisticsResult result = schema::updateIndexStatistics(*db);
    EXPECT_TRUE(result.failures.isEmpty()) << qPrintable(result.failures.join("\n"));
    EXPECT_EQ(CatalogObjects(*db), before);
    // Four service requests: the key's selectivity is a quarter now; the
    // warehouse program's goods table, which the program only reads, as it was.
    EXPECT_NEAR(statistic("O_SERVIS_PIET"), 0.25, 1e-6);
    EXPECT_EQ(statistic("N_KLPREC"), goods);
    // The table names are joined into a quoted IN list, so {"A","B"} becomes IN ('A', 'B').
    db::Statement written(*db,
                          "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                          "AND RDB$RELATION_NAME IN ('" +
                              schema::WrittenTables().join("', '") + "')");
    // The number updated must equal the number of user indexes on the tables the program writes.
    EXPECT_EQ(result.counted, written.scalar().toInt());
    db->detach();
}

}  // namespace
}  // namespace dx
