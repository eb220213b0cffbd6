#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "db/Database.h"
#include "db/Statement.h"
#include "security/PasswordHash.h"
#include "tools/dorvinex-db/DbTool.h"

using namespace dx;

namespace {

struct ToolRun {
    int code;
    QString out;
    QString err;
};

ToolRun run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = tools::runDbTool(args, o, e);
    return {code, out, err};
}

QString storedAdminPassword(const QString& path) {
    db::ConnectParams p;
    p.location = path;
    auto database = db::Database::attach(p);
    return db::Statement(*database, "SELECT PASWORD FROM O_USERS").scalar().toString();
}

}  // namespace

TEST(DbTool, CreateWithGeneratedPasswordPrintsItOnceAndStoresOnlyAHash) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.fdb");
    const ToolRun r = run({"create", path});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const auto match = QRegularExpression("^ADMIN password: ([A-Z0-9]+)$", QRegularExpression::MultilineOption).match(r.out);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(r.out);
    EXPECT_EQ(r.out.count("ADMIN password:"), 1);
    const QString stored = storedAdminPassword(path);
    EXPECT_FALSE(stored.contains(match.captured(1)));
    EXPECT_TRUE(security::verifyPassword(match.captured(1), stored));
}

TEST(DbTool, GivenPasswordIsStoredAsTheLoginWillTypeIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("given.fdb");
    const ToolRun r = run({"create", path, "--admin-password", "slepens1"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains("ADMIN password:"));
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
    const Case cases[] = {
        {{"create", existing}, 1, "jau eksistē"},
        {{"create", dir.filePath("no/such/folder/x.fdb")}, 1, "Mape neeksistē"},
        {{"create", "127.0.0.1/1:/tmp/x.fdb", "--db-password", "x"}, 1, "Neizdevās izveidot datu bāzi"},
        {{"create"}, 2, "Lietošana"},
        {{"drop", dir.filePath("y.fdb")}, 2, "Nezināma komanda"},
        {{"create", dir.filePath("z.fdb"), "--admin-password"}, 2, "prasa vērtību"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(c.args.join(' ') + " -> " + r.err);
    }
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
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST(DbTool, DemoPrintsTheAdminPasswordOnceAndTheDemoUsersShareIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.fdb");
    const ToolRun r = run({"demo", path, "--size", "small", "--seed", "3", "--today", "15.05.2023"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out.count("ADMIN password:"), 1);
    const auto match =
        QRegularExpression("^ADMIN password: ([A-Z0-9]+)$", QRegularExpression::MultilineOption).match(r.out);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains("Laiks:")) << qPrintable(r.out);

    db::ConnectParams p;
    p.location = path;
    auto database = db::Database::attach(p);
    db::Statement users(*database, "SELECT PASWORD FROM O_USERS WHERE ISAGENTS IS NOT NULL");
    users.execute();
    ASSERT_TRUE(users.next());
    EXPECT_TRUE(security::verifyPassword(match.captured(1), users.value(0).toString()));
    EXPECT_GT(db::Statement(*database, "SELECT COUNT(*) FROM O_SERVIS_PIET WHERE DATUMS = '15.05.2023'")
                  .scalar()
                  .toInt(),
              0);
}
