/*
 * Tests the database tool's commands: create, demo, statistics, prepare and calendar, and the
 * refusals of backup, restore and check. Most tests call runDbTool in the same process, capturing
 * its standard output and error in strings and feeding it environment and input lines from an
 * Input record. Each test then attaches to the file the tool made to check what was stored. A few
 * tests start the built executable (DX_DBTOOL) to cover real standard input and environment, and
 * one needs the test server and is skipped or failed without it. Exit code 1 stands for a failure
 * at the database or file, and 2 for bad usage.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <deque>
#include <map>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "support/TestDatabase.h"
#include "tools/dorvinex-db/DbTool.h"

using namespace dx;

namespace {

// The tool's exit code and the full text it wrote to each stream.
struct ToolRun {
    int code;
    QString out;
    QString err;
};

// What the tool reads besides its command line: environment variables and
// lines of standard input (none unless given).
struct Input {
    // Split at the first '=': the value is everything after it, so "A=b=c" gives A the value
    // "b=c".
    QStringList environment;  // "NAME=value"
    // Consumed from the front, one line per read.
    std::deque<QString> lines;
    QStringList asked;  // what each line read was asked for
};

// The tool's input from `input`, which records what it was asked for.
tools::ToolInput toolInput(Input& input) {
    tools::ToolInput tool;
    for (const QString& entry : input.environment)
        tool.environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    // The lambda keeps a reference to input, so input must outlive the returned ToolInput. It
    // records every prompt, even one asked after the lines ran out, and then returns nullopt,
    // which the tool treats as a missing line.
    tool.readLine = [&input](const QString& what) -> std::optional<QString> {
        input.asked << what;
        if (input.lines.empty()) return std::nullopt;
        const QString line = input.lines.front();
        input.lines.pop_front();
        return line;
    };
    return tool;
}

// Runs the tool in this process with QTextStreams over two strings in place of the real streams.
ToolRun run(const QStringList& args, Input& input) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = tools::runDbTool(args, o, e, toolInput(input));
    return {code, out, err};
}

// Binds a temporary Input for the length of the call. The default has no environment and no lines,
// so a "-" password finds nothing to read.
ToolRun run(const QStringList& args, Input&& input = {}) { return run(args, input); }

// Runs only the password resolution, with no database work. It fills passwords and returns the
// error text, which is empty on success.
QString resolve(const QStringList& args, Input& input, tools::ToolPasswords& passwords) {
    return tools::resolvePasswords(args, toolInput(input), passwords);
}

// Attaches to the local file with no user or password set. scalar gives the first row's first
// column, so this returns the one stored hash.
QString storedAdminPassword(const QString& path) {
    db::ConnectParams p;
    p.location = path;
    auto database = db::Database::attach(p);
    // The hash the program keeps beside the user; O_USERS.PASWORD stays empty
    // on a new database.
    EXPECT_TRUE(db::Statement(*database, "SELECT PASWORD FROM O_USERS").scalar().isNull());
    return db::Statement(*database, "SELECT PAROLE FROM DX_PAROLES").scalar().toString();
}

// Each own index's statistics (RDB$STATISTICS, null when never computed), by name.
std::map<QString, QVariant> indexStatistics(db::Database& database) {
    // Names are trimmed because the system table pads them with spaces; the system flag filter
    // leaves only the database's own indexes.
    db::Statement select(database,
                         "SELECT TRIM(RDB$INDEX_NAME), RDB$STATISTICS FROM RDB$INDICES "
                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    select.execute();
    std::map<QString, QVariant> statistics;
    while (select.next()) statistics[select.value(0).toString()] = select.value(1);
    return statistics;
}

std::unique_ptr<db::Database> attachLocal(const QString& path) {
    db::ConnectParams p;
    p.location = path;
    return db::Database::attach(p);
}

}  // namespace

TEST(DbTool, CreateWithGeneratedPasswordPrintsItOnceAndStoresOnlyAHash) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.fdb");
    // No password option and no DX_ADMIN_PASSWORD, so the tool generates one.
    const ToolRun r = run({"create", path});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const auto match =
        QRegularExpression("^ADMIN password: ([A-Z0-9]+)$", QRegularExpression::MultilineOption)
            .match(r.out);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(r.out);
    EXPECT_EQ(r.out.count("ADMIN password:"), 1);
    const QString stored = storedAdminPassword(path);
    // The stored value must not hold the plain password, yet must still verify against it.
    EXPECT_FALSE(stored.contains(match.captured(1)));
    EXPECT_TRUE(security::verifyPassword(match.captured(1), stored));
}

TEST(DbTool, GivenPasswordIsStoredAsTheLoginWillTypeIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("given.fdb");
    const ToolRun r = run({"create", path, "--admin-password", "slepens1"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains("ADMIN password:"));
    // Visible in the process list: the tool says so and names the safer ways.
    EXPECT_TRUE(r.err.contains("Brīdinājums: --admin-password komandrindā redz visi"))
        << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("DX_ADMIN_PASSWORD vai --admin-password -")) << qPrintable(r.err);
    // The password was given in lower case, yet it verifies only in upper case: it is stored in
    // the form the login will type.
    EXPECT_TRUE(security::verifyPassword("SLEPENS1", storedAdminPassword(path)));
}

TEST(DbTool, RefusesBadPlacesAndBadUsageWithAMessage) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("exists.fdb");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();

    struct Case {
        QStringList args;
        int code;
        QString message;
    };
    // Codes of 1 are refusals after the command line was understood: the place exists, the folder
    // or backup file is missing, or the server or check fails. Codes of 2 are usage errors: a
    // missing argument, an unknown command, a missing option value, or an option the command does
    // not take.
    const Case cases[] = {
        {{"create", existing}, 1, "jau eksistē"},
        {{"create", dir.filePath("no/such/folder/x.fdb")}, 1, "Mape neeksistē"},
        {{"create", "127.0.0.1/1:/tmp/x.fdb", "--db-password", "x"},
         1,
         "Neizdevās izveidot datu bāzi"},
        {{"create"}, 2, "Lietošana"},
        {{"drop", dir.filePath("y.fdb")}, 2, "Nezināma komanda"},
        {{"create", dir.filePath("z.fdb"), "--admin-password"}, 2, "prasa vērtību"},
        {{"restore", existing}, 2, "divas vietas"},
        {{"backup", existing, dir.path(), "--replace"}, 2, "tikai komandai restore"},
        {{"backup", existing, dir.path(), "--keep", "0"}, 2, "--keep"},
        {{"check", existing, "--keep", "3"}, 2, "--keep"},
        {{"restore", dir.filePath("no.fbk.gz"), dir.filePath("n.fdb")}, 1, "nav kopijas faila"},
        {{"restore", existing, existing}, 1, "--replace"},
        {{"backup", existing, dir.filePath("no/such/k.fbk.gz")}, 1, "mape neeksistē"},
        {{"check", existing}, 1, "neizdevās pārbaudīt"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(c.args.join(' ') + " -> " + r.err);
    }
    // Checked after every case: none of the refusals, including the restore onto it and the check
    // of it, wrote to the existing file.
    QFile check(existing);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("not a database"));
}

TEST(DbTool, DemoRefusesWhatCreateRefusesAndBadDemoOptions) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("exists.fdb");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    // For an existing file and a missing folder, demo must fail exactly as create does, with the
    // same code and the same error text.
    for (const QString& path : {existing, dir.filePath("no/such/folder/x.fdb")}) {
        const ToolRun created = run({"create", path});
        const ToolRun demo = run({"demo", path, "--size", "small"});
        EXPECT_EQ(demo.code, 1) << qPrintable(path);
        EXPECT_EQ(demo.code, created.code);
        EXPECT_EQ(demo.err, created.err);
    }
    struct Case {
        QStringList args;
        QString message;
    };
    const QString fresh = dir.filePath("fresh.fdb");
    // --today must be a real date (31 February is not), and --seed must be a number.
    const Case cases[] = {
        {{"demo", fresh, "--size", "huge"}, "Nezināms izmērs"},
        {{"demo", fresh, "--today", "31.02.2024"}, "--today"},
        {{"demo", fresh, "--seed", "sēkla"}, "--seed"},
        {{"demo", fresh, "--size"}, "prasa vērtību"},
        {{"create", fresh, "--size", "small"}, "tikai komandai demo"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, 2) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(c.args.join(' ') + " -> " + r.err);
    }
    // Checked last: none of the refused runs made the fresh file.
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST(DbTool, DemoPrintsTheAdminPasswordOnceAndTheDemoUsersShareIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.fdb");
    const ToolRun r =
        run({"demo", path, "--size", "small", "--seed", "3", "--today", "15.05.2023"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out.count("ADMIN password:"), 1);
    const auto match =
        QRegularExpression("^ADMIN password: ([A-Z0-9]+)$", QRegularExpression::MultilineOption)
            .match(r.out);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("Laiks:")) << qPrintable(r.out);

    db::ConnectParams p;
    p.location = path;
    auto database = db::Database::attach(p);
    // Every user linked to an agent shares the admin password; the first such row's hash is
    // checked against the printed one.
    db::Statement users(*database,
                        "SELECT P.PAROLE FROM O_USERS U JOIN DX_PAROLES P ON P.ISUSERS = U.ISN "
                        "WHERE U.ISAGENTS IS NOT NULL");
    users.execute();
    ASSERT_TRUE(users.next());
    EXPECT_TRUE(security::verifyPassword(match.captured(1), users.value(0).toString()));
    // The demo data holds requests dated on the --today date given to it.
    EXPECT_GT(
        db::Statement(*database, "SELECT COUNT(*) FROM O_SERVIS_PIET WHERE DATUMS = '15.05.2023'")
            .scalar()
            .toInt(),
        0);

    // The statistics were computed over the demo rows: computing them again
    // changes none of them.
    EXPECT_TRUE(r.out.contains("Indeksu statistika pārrēķināta:")) << qPrintable(r.out);
    const auto afterDemo = indexStatistics(*database);
    // Recomputing the statistics must leave every value equal to what the demo left.
    schema::updateIndexStatistics(*database);
    EXPECT_EQ(indexStatistics(*database), afterDemo);
    // One request number in several hundred requests: far from an empty table's 0.
    const double numbers = afterDemo.at("IX_O_SERVIS_PIET_NUMURS_UQ").toDouble();
    EXPECT_GT(numbers, 0.0);
    // Selectivity is 1 / distinct keys, so below 0.01 means more than 100 distinct numbers; 400
    // numbers would give 0.0025.
    EXPECT_LT(numbers, 0.01);
}

TEST(DbTool, CreateLeavesNoIndexWithoutStatisticsAndStatisticsComputesThemAnew) {
    QTemporaryDir dir;
    const QString path = dir.filePath("stats.fdb");
    ASSERT_EQ(run({"create", path}, Input{{"DX_ADMIN_PASSWORD=ADMIN1"}}).code, 0);
    {
        auto database = attachLocal(path);
        const auto created = indexStatistics(*database);
        // Every own index has a row, and each has computed statistics straight after create.
        EXPECT_EQ(created.size(), size_t(schema::indexNames(*database).size()));
        EXPECT_TRUE(created.count("IX_O_SERVIS_PIET_DATUMS_DESC"));
        for (const auto& [name, statistics] : created)
            EXPECT_FALSE(statistics.isNull()) << qPrintable(name);
        // 40 requests with a number each, 4 clients: the statistics still say
        // the tables are empty.
        db::Statement insert(*database,
                             "INSERT INTO O_SERVIS_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, DATUMS) "
                             "VALUES (:N, :K, 1, '01.03.2024')");
        // Numbers "0" to "39", and client 1 + i % 4, so clients 1, 2, 3, 4 in turn: 40 distinct
        // numbers and 4 distinct clients.
        for (int i = 0; i < 40; ++i)
            insert.set("N", QString::number(i)).set("K", 1 + i % 4).execute();
        database->defaultTransaction().commit();
        // Inserting rows does not change the statistics: the unique number index still reads 0
        // until they are recomputed.
        EXPECT_EQ(indexStatistics(*database).at("IX_O_SERVIS_PIET_NUMURS_UQ").toDouble(), 0.0);
        database->detach();
    }

    const ToolRun r = run({"statistics", path});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    auto database = attachLocal(path);
    const auto updated = indexStatistics(*database);
    // The indexes of the tables the program writes and its own; the
    // warehouse program's tables that it only reads are left to that program.
    db::Statement written(*database,
                          "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                          "AND (RDB$INDEX_NAME STARTING 'DX_' OR RDB$RELATION_NAME IN ('" +
                              schema::WrittenTables().join("', '") + "'))");
    EXPECT_TRUE(r.out.contains(QString("pārrēķināta: %1 indeksi").arg(written.scalar().toInt())))
        << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains("ADMIN password:"));
    // Selectivity is 1 / distinct keys (kept as a float by the engine).
    EXPECT_NEAR(updated.at("IX_O_SERVIS_PIET_NUMURS_UQ").toDouble(), 1.0 / 40, 1e-6);
    EXPECT_NEAR(updated.at("IX_O_SERVIS_PIET_ISKLIENT").toDouble(), 1.0 / 4, 1e-6);
    // 1 / 40 means the full keys of this index are distinct in all 40 rows.
    EXPECT_NEAR(updated.at("IX_O_SERVIS_PIET_KLIENT_DAT").toDouble(), 1.0 / 40, 1e-6);
}

TEST(DbTool, PrepareAddsTheIndexesAnOlderDatabaseLacksUnderItsOwnNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath("older.fdb");
    ASSERT_EQ(run({"create", path}, Input{{"DX_ADMIN_PASSWORD=ADMIN1"}}).code, 0);
    {
        auto database = attachLocal(path);
        // The older database lacks the two descending date indexes. prepare must add them under
        // DX_ names, not under the dropped names.
        for (const char* name : {"IX_O_SERVIS_PIET_DATUMS_DESC", "IX_O_SERVIS_IZP_DATUMS_DESC"})
            db::Statement(*database, QString("DROP INDEX ") + name).execute();
        database->defaultTransaction().commit();
        database->detach();
    }
    const ToolRun r = run({"prepare", path});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("Indekss DX_O_SERVIS_PIET_DATUMS_DESC uz O_SERVIS_PIET (DATUMS, "
                               "ISN, dilstošs)"))
        << qPrintable(r.out);
    auto database = attachLocal(path);
    const QStringList names = schema::indexNames(*database);
    EXPECT_TRUE(names.contains("DX_O_SERVIS_PIET_DATUMS_DESC"));
    EXPECT_TRUE(names.contains("DX_O_SERVIS_IZP_DATUMS_DESC"));
    // Indexes on the same columns under the definition's names are not made
    // twice (the program's own tables have their own indexes beside).
    // (The names' Latvian order, DX_..._LV[_DESC], is an expression no
    // definition has.)
    EXPECT_EQ(names.filter(QRegularExpression("^DX_[NO]_(?!.*_LV(_DESC)?$)")).size(), 2)
        << qPrintable(names.join(", "));
    database->detach();
    // A second prepare finds nothing to add and says the database is already prepared.
    const ToolRun again = run({"prepare", path});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.contains("jau ir sagatavota")) << qPrintable(again.out);
}

TEST(DbTool, PrepareNamesRepeatedRequestNumbersAndLeavesThemWithoutAUniqueIndex) {
    // Service and sales requests alike.
    struct Case {
        const char* table;
        const char* index;
    };
    for (const Case& c : {Case{"O_SERVIS_PIET", "IX_O_SERVIS_PIET_NUMURS_UQ"},
                          Case{"O_REALIZ_PIET", "IX_O_REALIZ_PIET_NUMURS_UQ"}}) {
        SCOPED_TRACE(c.table);
        QTemporaryDir dir;
        const QString path = dir.filePath("older.fdb");
        ASSERT_EQ(run({"create", path}, Input{{"DX_ADMIN_PASSWORD=ADMIN1"}}).code, 0);
        // The first arg fills %1 and %2, leaving %3, %4 and %5 for row. QString::arg always fills
        // the lowest placeholders left, so row(11, "7") on O_SERVIS_PIET gives VALUES (11, '<14
        // spaces>7', 1, 1).
        const QString insert =
            QString("INSERT INTO %1 (ISN, NUMURS, ISKLIENT, ISPIETEICEJS%2) VALUES (%3, '%4', 1, 1%5)")
                .arg(c.table,
                     QString(c.table) == "O_REALIZ_PIET" ? ", ISIZPILDITAJS, ISNODALA" : "");
        // The sales table needs two more columns, filled with 1 and 1 through %5.
        const QString extra = QString(c.table) == "O_REALIZ_PIET" ? ", 1, 1" : "";
        const auto row = [&](int isn, const char* number) {
            return insert.arg(isn).arg(QString(number).rightJustified(15, ' '), extra);
        };
        {
            // No unique number, and two users stored 7 twice.
            auto database = attachLocal(path);
            // The unique number index is dropped first, or the second row numbered 7 could not be
            // stored.
            db::Statement(*database, QString("DROP INDEX ") + c.index).execute();
            database->defaultTransaction().commit();
            for (const QString& sql : {row(11, "7"), row(12, "7"), row(13, "8")})
                db::Statement(*database, sql).execute();
            database->defaultTransaction().commit();
            database->detach();
        }
        const ToolRun r = run({"prepare", path});
        // prepare still succeeds; it names the repeated number with its row count and ISNs on
        // standard error.
        EXPECT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QString(c.table) + ": numurs '7' atkārtojas (2 rindas, ISN 11, 12)"))
            << qPrintable(r.err);
        // A number stored only once is not reported.
        EXPECT_FALSE(r.err.contains("'8'")) << qPrintable(r.err);
        auto database = attachLocal(path);
        const QStringList names = schema::indexNames(*database);
        // The unique index is not created again while the number repeats, and both rows numbered 7
        // are kept.
        EXPECT_FALSE(names.contains(c.index));
        EXPECT_EQ(db::Statement(*database,
                                QString("SELECT COUNT(*) FROM %1 WHERE NUMURS = '%2'")
                                    .arg(c.table, QString("7").rightJustified(15, ' ')))
                      .scalar()
                      .toInt(),
                  2);
        database->detach();
    }
}

TEST(DbTool, StatisticsRefusesAMissingDatabaseAndOptionsOfOtherCommands) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.fdb");
    const ToolRun absent = run({"statistics", missing});
    EXPECT_EQ(absent.code, 1);
    EXPECT_TRUE(absent.err.contains("Neizdevās pārrēķināt indeksu statistiku"))
        << qPrintable(absent.err);
    // A failed statistics run must not leave an empty database file at the path.
    EXPECT_FALSE(QFile::exists(missing));
    for (const QStringList& extra :
         {QStringList{"--size", "small"}, QStringList{"--admin-password", "X"},
          QStringList{"--today", "01.01.2024"}}) {
        // Options of create, demo and calendar are refused with code 2 even though the database is
        // missing.
        const ToolRun r = run(QStringList{"statistics", missing} + extra);
        EXPECT_EQ(r.code, 2) << qPrintable(extra.join(' '));
        EXPECT_TRUE(r.err.contains("neder komandai statistics")) << qPrintable(r.err);
    }
}

TEST(DbTool, PasswordsComeFromTheCommandLineStandardInputOrTheEnvironment) {
    const QStringList create{"create", "/tmp/x.fdb"};
    const QString admin = "--admin-password", server = "--db-password";
    const QStringList environment{"DX_ADMIN_PASSWORD=vide1", "DX_DB_PASSWORD=vide2"};
    struct Case {
        const char* name;
        QStringList options;
        Input input;
        QString admin, server;  // as taken
        QStringList onCommandLine;
        QStringList asked;  // the lines of standard input asked for, in order
    };
    // Empty admin and server strings mean the password was not taken. onCommandLine lists the
    // options whose values stood on the command line. In the third case the server option comes
    // first, so its prompt is asked first and it takes the first line, "ievade2".
    const Case cases[] = {
        {"nothing: generated, left to the client library", {}, {}, "", "", {}, {}},
        {"environment", {}, {environment, {}, {}}, "vide1", "vide2", {}, {}},
        {"standard input, one line per dash in the order of the options",
         {server, "-", admin, "-"},
         {{}, {"ievade2", "ievade1"}, {}},
         "ievade1",
         "ievade2",
         {},
         {"Servera parole", "ADMIN parole"}},
        {"standard input before the environment",
         {admin, "-"},
         {environment, {"ievade1"}, {}},
         "ievade1",
         "vide2",
         {},
         {"ADMIN parole"}},
        {"the command line still works, before the environment",
         {admin, "rinda1", server, "rinda2"},
         {environment, {}, {}},
         "rinda1",
         "rinda2",
         {admin, server},
         {}},
    };
    for (const Case& c : cases) {
        // A copy, because the cases are const and every read pops a line and records a prompt.
        Input input = c.input;
        tools::ToolPasswords taken;
        const QString error = resolve(create + c.options, input, taken);
        ASSERT_TRUE(error.isEmpty()) << c.name << ": " << qPrintable(error);
        EXPECT_EQ(taken.admin, c.admin) << c.name;
        EXPECT_EQ(taken.server, c.server) << c.name;
        EXPECT_EQ(taken.onCommandLine, c.onCommandLine) << c.name;
        EXPECT_EQ(input.asked, c.asked) << c.name;
        // Every line given was read: none was left over.
        EXPECT_TRUE(input.lines.empty()) << c.name;
    }
}

TEST(DbTool, MissingOrEmptyStandardInputIsRefusedAndCreatesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("none.fdb");
    const struct {
        std::deque<QString> lines;
        QString message;
    } cases[] = {
        {{}, "standarta ievadē nav rindas ar paroli"},
        {{""}, "standarta ievadē nolasītā parole ir tukša"},
    };
    for (const auto& c : cases) {
        // With no line to read, or an empty line, the tool exits with 2 before creating the file.
        const ToolRun r = run({"create", path, "--admin-password", "-"}, {{}, c.lines, {}});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(r.err);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(DbTool, TheProgramReadsThePasswordFromItsStandardInputOrEnvironment) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QStringList options;
        QString environment;
        QByteArray input;
        QString password;
    };
    const Case cases[] = {
        {"stdin", {"--admin-password", "-"}, {}, "slepens7\n", "SLEPENS7"},
        {"environment", {}, "DX_ADMIN_PASSWORD=slepens9", {}, "SLEPENS9"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString(c.name).replace(' ', '_') + ".fdb");
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The inherited DX_ variables are removed, so only the case's own environment can supply a
        // password.
        environment.remove("DX_ADMIN_PASSWORD");
        environment.remove("DX_DB_PASSWORD");
        if (!c.environment.isEmpty())
            environment.insert(c.environment.section('=', 0, 0), c.environment.section('=', 1));
        tool.setProcessEnvironment(environment);
        // Runs the built executable, so the password comes through real standard input and the
        // real environment.
        tool.start(DX_DBTOOL, QStringList{"create", path} + c.options);
        ASSERT_TRUE(tool.waitForStarted()) << c.name;
        tool.write(c.input);
        // Closing standard input after the one line lets the tool see its end rather than wait for
        // more.
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(60000)) << c.name;
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        ASSERT_EQ(tool.exitCode(), 0) << c.name << ": " << qPrintable(err);
        EXPECT_FALSE(out.contains("ADMIN password:")) << c.name;
        // Standard input here is a pipe, not a terminal, so no prompt text may appear on standard
        // error.
        EXPECT_FALSE(err.contains("parole:")) << c.name << ": no prompt without a terminal";
        EXPECT_TRUE(security::verifyPassword(c.password, storedAdminPassword(path))) << c.name;
    }
}

TEST(DbTool, TheServerPasswordFromTheEnvironmentReachesTheServer) {
    const auto server = test::testServer();
    if (!server.available()) {
        if (server.required)
            FAIL() << "the Firebird server for tests is missing: "
                   << qPrintable(server.missingReason);
        GTEST_SKIP() << "no Firebird server for tests: " << qPrintable(server.missingReason);
    }
    // A new file name in the server's data folder for each call, built from a UUID as 32 hex
    // digits.
    auto location = [&] {
        return server.host + ":" + server.dataDir + "/" +
               QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    };
    const QStringList user{"--db-user", server.user};
    const QString withoutPassword = location();
    // A user but no server password: the create is refused with code 1.
    const ToolRun refused = run(QStringList{"create", withoutPassword} + user);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("Neizdevās izveidot datu bāzi")) << qPrintable(refused.err);

    // The same server password from the environment (standard input gives
    // the same value, see PasswordsComeFrom...).
    const QString where = location();
    const ToolRun r =
        run(QStringList{"create", where} + user, {{"DX_DB_PASSWORD=" + server.password}, {}, {}});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The password came from the environment, not the command line, so no warning is printed.
    EXPECT_FALSE(r.err.contains("Brīdinājums")) << qPrintable(r.err);
    db::ConnectParams p;
    p.location = where;
    p.user = server.user;
    p.password = server.password;
    auto database = db::Database::attach(p);
    EXPECT_EQ(db::Statement(*database, "SELECT COUNT(*) FROM O_USERS").scalar().toInt(), 1);
    database->detach();
    // Removes the file by the part of the location after the host and colon.
    QFile::remove(where.section(':', 1));
}

TEST(DbTool, RefusesASymbolicLinkEvenOneWhoseTargetIsMissing) {
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere/target.fdb");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    const QString link = dir.filePath("link.fdb");
    ASSERT_TRUE(QFile::link(target, link));
    // The link's target does not exist, which QFileInfo::exists reports as false, yet the link
    // itself is there.
    ASSERT_FALSE(QFileInfo::exists(link));  // dangling
    for (const char* command : {"create", "demo"}) {
        const ToolRun r = run({command, link, "--admin-password", "x"});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_TRUE(r.err.contains("simboliska saite")) << command << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(link)) << qPrintable(r.err);
        // Neither command created the target through the link, and the link is left as it was.
        EXPECT_FALSE(QFile::exists(target)) << command;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << command;
        EXPECT_FALSE(r.out.contains("Datu bāze izveidota")) << command;
    }
    // The path check alone also returns an error text for the link.
    EXPECT_FALSE(tools::checkNewLocalPath(link).isEmpty());
}

TEST(DbTool, CalendarWritesTheAgentsPlanForTheDaysFromToday) {
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.fdb");
    ASSERT_EQ(run({"create", path}, Input{{"DX_ADMIN_PASSWORD=ADMIN1"}}).code, 0);
    {
        auto database = attachLocal(path);
        // Client 10, agent 2, and two requests for agent 2, on 10.03.2026 and 12.03.2026.
        for (const char* sql :
             {"INSERT INTO N_KLIENT (ISN, GNOS) VALUES (10, 'SIA Ābols')",
              "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna')",
              "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
              "PLAN_DAT, PLAN_LAIKS) VALUES (100, '1', 10, 1, 2, '10.03.2026', '09:00')",
              "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
              "PLAN_DAT, PLAN_LAIKS) VALUES (101, '2', 10, 1, 2, '12.03.2026', '09:00')"})
            db::Statement(*database, QString::fromUtf8(sql)).execute();
        database->defaultTransaction().commit();
        database->detach();
    }
    const QString out = dir.filePath("anna.ics");
    // Two days from 09.03: the request of the 10th, not the one of the 12th.
    const ToolRun r = run({"calendar", path, "--agent", "2", "--days", "2", "--today", "09.03.2026",
                           "--out", out});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("09.03.2026 - 10.03.2026")) << qPrintable(r.out);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ics = file.readAll();
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    // Each event's UID is built from SP and the request's ISN, so SP100 is present and SP101 is
    // absent.
    EXPECT_TRUE(ics.contains("UID:SP100@dorvinex"));
    EXPECT_FALSE(ics.contains("SP101"));
    // The calendar is named after the agent.
    EXPECT_TRUE(ics.contains("X-WR-CALNAME:Anna"));

    struct Case {
        QStringList args;
        const char* error;
    };
    // All three are usage errors with code 2. calendar needs all of --agent, --days and --out;
    // --agent must be a positive whole number; and those options fit no other command.
    const Case cases[] = {
        {{"calendar", path, "--agent", "2", "--out", out}, "calendar prasa --agent, --days un --out."},
        {{"calendar", path, "--agent", "x", "--days", "2", "--out", out},
         "--agent jābūt veselam pozitīvam skaitlim: x"},
        {{"prepare", path, "--days", "2"}, "--agent, --days un --out der tikai komandai calendar."},
    };
    for (const Case& c : cases) {
        const ToolRun bad = run(c.args);
        EXPECT_EQ(bad.code, 2) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(bad.err.startsWith(c.error)) << qPrintable(bad.err);
    }
    // A missing database writes no file.
    QFile::remove(out);
    const ToolRun missing = run({"calendar", dir.filePath("none.fdb"), "--agent", "2", "--days",
                                 "2", "--out", out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.startsWith("Kalendārs nav uzrakstīts: ")) << qPrintable(missing.err);
    EXPECT_FALSE(QFile::exists(out));
}
