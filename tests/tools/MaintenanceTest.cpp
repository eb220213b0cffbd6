// Backups, restores and validation through the engine's services, on the
// private test server and on local files; the program's server user and
// its role.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "support/FirmDatabase.h"
#include "support/ServerDatabase.h"
#include "support/TestDatabase.h"
#include "tools/dorvinex-db/Maintenance.h"
#include "tools/dorvinex-db/ServerSetup.h"

using namespace dx;
using test::Engine;
using test::EngineDatabase;

namespace {

// Result of one tool command run in-process: the integer the command returned, and all text it
// wrote to its output and error streams.
struct Output {
    int code;
    QString out, err;
};

// Runs a command that takes an output and an error QTextStream and returns its exit code; the
// streams write into r.out and r.err, so a test can search the messages after the call.
template <typename F>
Output capture(F&& command) {
    Output r{};
    QTextStream out(&r.out), err(&r.err);
    r.code = command(out, err);
    return r;
}

// All statements run on one fresh attachment in its default transaction and are committed together
// at the end; a throwing statement propagates before the commit and the detach.
void execute(const db::ConnectParams& params, const QStringList& statements) {
    const auto database = db::Database::attach(params);
    for (const QString& sql : statements) db::Statement(*database, sql).execute();
    database->defaultTransaction().commit();
    database->detach();
}

// Same pattern as execute for a single value: attach, read the first column of the first row,
// commit, detach, then return the value.
QVariant scalar(const db::ConnectParams& params, const QString& sql) {
    const auto database = db::Database::attach(params);
    const QVariant value = db::Statement(*database, sql).scalar();
    database->defaultTransaction().commit();
    database->detach();
    return value;
}

// The files of a folder, hidden ones (unfinished parts) included.
QStringList filesOf(const QString& folder) {
    // Unfinished parts are named with a leading dot (the tests check for "." plus the target's
    // file name), so without QDir::Hidden they would go unseen.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Only the location is set; every other connection setting keeps its default, which the tests use
// to open a database file directly rather than through the test server.
db::ConnectParams local(const QString& path) {
    db::ConnectParams p;
    p.location = path;
    return p;
}

// A database on the test server made from the template; its file's path on
// this computer for the tests that look at the file itself.
class OnServer : public ::testing::Test {
protected:
    void SetUp() override { DX_REQUIRE_ENGINE(database); }
    db::ConnectParams params() const { return database.params(); }
    // The same server and user, another file in the server's folder.
    db::ConnectParams serverFile(const QString& name) const {
        db::ConnectParams p = database.params();
        // Builds a "host:path" location that points at another file in the server's own data
        // folder, while keeping the fixture database's user and password.
        p.location = server.host + ":" + server.dataDir + "/" + name;
        return p;
    }
    // Wraps tools::backupDatabase on the fixture database and returns its exit code; when result
    // is given, it also receives the captured messages so a failed assertion can print r.err.
    int backup(const QString& target, tools::BackupOptions options = {}, Output* result = nullptr) {
        const Output r = capture([&](QTextStream& o, QTextStream& e) {
            return tools::backupDatabase(params(), target, options, o, e);
        });
        if (result) *result = r;
        return r.code;
    }

    // Declared before server and folder, so it is constructed first; every test gets a freshly
    // made database and an empty temporary folder to back up into.
    EngineDatabase database{Engine::Server};
    test::TestServer server = test::testServer();
    QTemporaryDir folder;
};

using Backup = OnServer;

// The 12345 rows inserted first get keys 200000 to 212344, because ROW_NUMBER starts at 1, and the
// cross join of RDB$FIELDS with itself supplies at least that many source rows.
TEST_F(Backup, OfADatabaseBeingWrittenHoldsOneConsistentStateAndIsRecorded) {
    // A table longer than the backup's report interval (it reports a count
    // every 10 000 records, then the table's total).
    execute(params(), {"INSERT INTO N_BANKA (ISN, GNOS) SELECT FIRST 12345 "
                       "199999 + ROW_NUMBER() OVER (), 'Sena banka' "
                       "FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B"});
    // A second connection commits a row after row through the whole backup.
    std::atomic<bool> stop{false};
    std::atomic<int> committed{0};
    // Each writer row gets its own transaction, with keys 100000, 100001 and so on, and committed
    // is raised only after the commit, so it never counts a row that is not yet durable.
    std::thread writer([&] {
        const auto other = db::Database::attach(params());
        for (int i = 0; !stop; ++i) {
            db::Statement(*other, "INSERT INTO N_BANKA (ISN, GNOS) VALUES (:I, 'Banka')")
                .set("I", 100000 + i)
                .execute();
            other->defaultTransaction().commit();
            committed = i + 1;
        }
        other->detach();
    });
    while (committed < 20) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Output r;
    // The wait loop above lets the backup start only after at least 20 writer rows are committed,
    // so it always runs while rows are still arriving.
    const int code = backup(folder.path(), {}, &r);
    // Read after the backup has returned and before the writer is stopped, so no row that the
    // backup could have seen has a key of 100000 + atEnd or above.
    const int atEnd = committed;
    stop = true;
    writer.join();
    ASSERT_EQ(code, 0) << qPrintable(r.err);
    const QStringList files = filesOf(folder.path());
    ASSERT_EQ(files.size(), 1) << qPrintable(files.join(", "));
    EXPECT_TRUE(files[0].endsWith(".fbk.gz"));
    // Masks Qt's group and other permission bits (0x0070 and 0x0007); any bit set there would let
    // someone other than the owner read the file.
    EXPECT_EQ(QFileInfo(folder.filePath(files[0])).permissions() & 0x0077, 0)
        << "a backup is readable by its owner alone";

    // The restored copy holds the rows of one moment: an unbroken run of the
    // writer's keys, neither none nor all of them.
    const QString copy = folder.filePath("atjaunota.fdb");
    const Output restored = capture([&](QTextStream& o, QTextStream& e) {
        return tools::restoreDatabase(folder.filePath(files[0]), local(copy), false, o, e);
    });
    ASSERT_EQ(restored.code, 0) << qPrintable(restored.err);
    const int rows =
        scalar(local(copy), "SELECT COUNT(*) FROM N_BANKA WHERE ISN BETWEEN 100000 AND 199999")
            .toInt();
    EXPECT_GE(rows, 20);
    EXPECT_LT(rows, atEnd + 1);
    EXPECT_EQ(scalar(local(copy), "SELECT COUNT(*) FROM N_BANKA WHERE ISN >= 200000").toInt(),
              12345);
    // Proves the rows form an unbroken run from key 100000: for example, 57 rows with a largest
    // key of 100056 give 100056 - 100000 + 1 = 57, and any gap would make the two numbers differ.
    EXPECT_EQ(scalar(local(copy),
                     "SELECT MAX(ISN) - 100000 + 1 FROM N_BANKA WHERE ISN >= 100000 "
                     "AND ISN < 200000")
                  .toInt(),
              rows);

    // The source knows its last good backup.
    const auto source = db::Database::attach(params());
    // The backup's record in the source database must name the final file, its size in bytes and a
    // time within a minute of now.
    const auto last = schema::ReadLastBackup(*source);
    source->detach();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->file, folder.filePath(files[0]));
    EXPECT_EQ(last->bytes, QFileInfo(folder.filePath(files[0])).size());
    EXPECT_LE(qAbs(last->time.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(Backup, WhoseRestoreDiffersFromTheSourceFailsAndLeavesNoFile) {
    struct Case {
        const char* damage;
        const char* named;
    };
    for (const Case& c : {Case{"DELETE FROM O_USERS", "tabulā O_USERS"},
                          Case{"UPDATE DX_PAROLES SET PAROLE = 'x'", "kontrolsumma"}}) {
        SCOPED_TRACE(c.damage);
        tools::BackupOptions options;
        // This hook receives the scratch copy that the backup restored for its comparison and
        // damages it before the compare, so the tool must detect the difference and refuse:
        // deleted user rows are named by table, a changed password column by checksum.
        options.beforeCompare = [&](const db::ConnectParams& scratch) {
            execute(scratch, {c.damage});
        };
        Output r;
        EXPECT_EQ(backup(folder.filePath("kopija.fbk.gz"), options, &r), 1);
        EXPECT_TRUE(r.err.contains("Rezerves kopija nav izveidota")) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(c.named)) << qPrintable(r.err);
        // A refused backup must leave neither a finished file nor a hidden unfinished part in the
        // folder.
        EXPECT_TRUE(filesOf(folder.path()).isEmpty())
            << qPrintable(filesOf(folder.path()).join(", "));
    }
    // Nothing recorded as a good backup.
    const auto source = db::Database::attach(params());
    // After both refusals the source still has no recorded good backup.
    EXPECT_FALSE(schema::ReadLastBackup(*source).has_value());
    source->detach();
}

TEST_F(Backup, KeepsTheNewestOfItsFolder) {
    for (const char* name : {"dorvinex-1.fbk.gz", "dorvinex-2.fbk.gz", "cits.txt"}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        // Older than the new backup.
        f.open(QIODevice::ReadWrite);
        // Names containing '1' get a time two days back and the others one day back, so dorvinex-1
        // is the oldest backup and the new backup is the newest.
        f.setFileTime(QDateTime::currentDateTime().addDays(QString(name).contains('1') ? -2 : -1),
                      QFileDevice::FileModificationTime);
        f.close();
    }
    tools::BackupOptions options;
    options.keep = 2;
    Output r;
    ASSERT_EQ(backup(folder.path(), options, &r), 0) << qPrintable(r.err);
    const QStringList files = filesOf(folder.path());
    // With keep = 2, the new backup and dorvinex-2 remain, dorvinex-1 is removed, and cits.txt
    // stays because it is not a backup; that makes three files.
    EXPECT_EQ(files.size(), 3) << qPrintable(files.join(", "));
    EXPECT_TRUE(files.contains("cits.txt"));
    EXPECT_TRUE(files.contains("dorvinex-2.fbk.gz"));
    EXPECT_FALSE(files.contains("dorvinex-1.fbk.gz"));
}

// Restores onto a local file and onto a server's file: the same refusals.
class Restore : public ::testing::TestWithParam<Engine> {
protected:
    // The backup is taken first and row 777 is inserted afterwards, so afterBackup() returns 1
    // while the target is untouched and 0 once the backup's state has been restored over it.
    void SetUp() override {
        DX_REQUIRE_ENGINE(database);
        const Output r = capture([&](QTextStream& o, QTextStream& e) {
            return tools::backupDatabase(database.params(), folder.filePath("k.fbk.gz"), {}, o, e);
        });
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        // The target is the test's database itself, changed after the backup.
        execute(database.params(), {"INSERT INTO N_BANKA (ISN, GNOS) VALUES (777, 'Pēc kopijas')"});
    }
    Output restore(bool replace) {
        return capture([&](QTextStream& o, QTextStream& e) {
            return tools::restoreDatabase(folder.filePath("k.fbk.gz"), database.params(), replace,
                                          o, e);
        });
    }
    int afterBackup() {
        return scalar(database.params(), "SELECT COUNT(*) FROM N_BANKA WHERE ISN = 777").toInt();
    }

    EngineDatabase database{GetParam()};
    QTemporaryDir folder;
};

TEST_P(Restore, RefusesAnExistingTargetAndReplacesItOnlyWhenNoOneIsAttached) {
    // Without replace, an existing target is refused, the message points to --replace, and the
    // target keeps its row 777.
    Output r = restore(false);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("--replace")) << qPrintable(r.err);
    EXPECT_EQ(afterBackup(), 1);

    {
        const auto attached = database.connect();
        // Running a query makes sure the session is really attached before the restore with
        // replace is tried; the restore must then refuse because the database is in use.
        db::Statement(*attached, "SELECT COUNT(*) FROM N_BANKA").scalar();
        r = restore(true);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("pašlaik lieto")) << qPrintable(r.err);
        // The attached session goes on working on its database, unharmed.
        EXPECT_EQ(db::Statement(*attached, "SELECT COUNT(*) FROM N_BANKA WHERE ISN = 777")
                      .scalar()
                      .toInt(),
                  1);
        attached->defaultTransaction().commit();
        attached->detach();
    }
    // Once the other session has detached, replacing is allowed, and the output reports the
    // version of the program's own objects.
    r = restore(true);
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QString("versija: %1").arg(schema::kOwnObjectsVersion)))
        << qPrintable(r.out);
    EXPECT_EQ(afterBackup(), 0) << "the state of the backup";
    // No unfinished files left beside the target.
    const QFileInfo target(db::Services::pathOf(database.params().location));
    for (const QString& name : filesOf(target.absolutePath()))
        EXPECT_FALSE(name.startsWith("." + target.fileName())) << qPrintable(name);
}

INSTANTIATE_TEST_SUITE_P(Engines, Restore, ::testing::Values(Engine::Embedded, Engine::Server),
                         test::EngineName);

// Overwrites the first data page of `table` in the database file at `path`
// (the engine's page layout: the page type at byte 0, 5 for a data page; the
// table's id at bytes 20-21).
bool damageDataPage(const QString& path, int relationId) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    const int pageSize = 8192;
    // Page 0 is skipped and 8192-byte pages are walked until one has type 5 (data) and the wanted
    // table id; only its body after the 24-byte header is overwritten with 0xAB.
    for (qint64 page = 1; page * pageSize < file.size(); ++page) {
        file.seek(page * pageSize);
        const QByteArray header = file.read(24);
        // The table id is read little-endian: for example, bytes 0x80 and 0x00 at offsets 20 and
        // 21 give id 128.
        const int relation = quint8(header[20]) | (quint8(header[21]) << 8);
        if (header[0] != 5 || relation != relationId) continue;
        file.seek(page * pageSize + 24);
        file.write(QByteArray(pageSize - 24, char(0xAB)));
        return true;
    }
    return false;
}

using Check = OnServer;

TEST_F(Check, SaysASoundDatabaseIsSoundAndADamagedCopyIsNot) {
    QStringList rows;
    for (int i = 0; i < 300; ++i)
        rows << QString(
                    "INSERT INTO N_BANKA (ISN, GNOS) VALUES (%1, 'Banka ar garāku nosaukumu %1')")
                    .arg(1000 + i);
    // With 300 longer rows, N_BANKA has at least one data page of its own for the damage to hit.
    execute(params(), rows);
    Output r = capture(
        [&](QTextStream& o, QTextStream& e) { return tools::checkDatabase(params(), o, e); });
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("Datu bāze ir vesela")) << qPrintable(r.out);

    const int relation =
        scalar(params(),
               "SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'N_BANKA'")
            .toInt();
    // A damaged copy, made while no one has the database open.
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    const QString damaged = server.dataDir + "/" + name;
    // The sound database is copied byte for byte under a unique name in the server's data folder,
    // so the same damaged file can be checked both through the server and as a local file.
    ASSERT_TRUE(QFile::copy(db::Services::pathOf(params().location), damaged));
    ASSERT_TRUE(damageDataPage(damaged, relation));
    for (const db::ConnectParams& copy : {serverFile(name), local(damaged)}) {
        SCOPED_TRACE(copy.location.toStdString());
        r = capture(
            [&](QTextStream& o, QTextStream& e) { return tools::checkDatabase(copy, o, e); });
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("atrastas kļūdas")) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains("N_BANKA")) << qPrintable(r.err);
    }
    QFile::remove(damaged);
}

// The bytes of a file, for comparing a target before and after a refusal.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Unpacks with the system gzip in a temporary folder, waiting up to 60 seconds; the result is the
// tool's uncompressed backup, which carries its proof at the end.
QByteArray gunzip(const QByteArray& packed) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.gz"), packed);
    QProcess unzip;
    unzip.start("gzip", {"-dc", dir.filePath("a.gz")});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

// Backups of one database in every form a restore meets: the program's own
// (compressed, and unpacked by gunzip, its proof at the end) and a plain
// backup of the engine's, as gbak writes it; each cut short or with bytes
// changed is refused and leaves the target as it was, each whole one
// restores; onto a local file and onto a server's file.
class DamagedBackup : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        DX_REQUIRE_ENGINE(target);
        QStringList rows;
        for (int i = 0; i < 3000; ++i)
            rows << QString("INSERT INTO N_BANKA (ISN, GNOS) VALUES (%1, 'Banka Nr. %1 ar "
                            "garāku nosaukumu kopijas daļām')")
                        .arg(10000 + i);
        // 3000 long rows make every backup form large enough for fractional cuts to fall inside
        // table data; the plain gbak copy is also required to be over 100000 bytes.
        execute(source.params(), rows);
        const Output r = capture([&](QTextStream& o, QTextStream& e) {
            return tools::backupDatabase(source.params(), folder.filePath("k.fbk.gz"), {}, o, e);
        });
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        packed = contentOf(folder.filePath("k.fbk.gz"));
        unpacked = gunzip(packed);
        db::Services(source.params())
            .backup(source.path(), folder.filePath("gbak.fbk"), {});
        plain = contentOf(folder.filePath("gbak.fbk"));
        ASSERT_GT(plain.size(), 100000);
        // The target: another database, in use by no one.
        execute(target.params(), {"INSERT INTO N_BANKA (ISN, GNOS) VALUES (777, 'Mērķis')"});
    }
    Output restore(const QString& name, const QByteArray& bytes) {
        writeFile(folder.filePath(name), bytes);
        return capture([&](QTextStream& o, QTextStream& e) {
            return tools::restoreDatabase(folder.filePath(name), target.params(), true, o, e);
        });
    }
    // Keeps the leading share of the bytes: for example, 0.5 of a 200000-byte backup leaves the
    // first 100000 bytes.
    static QByteArray cut(const QByteArray& bytes, double share) {
        return bytes.left(qsizetype(bytes.size() * share));
    }
    // The proof's line "rindas N TABLE" with N's last digit changed.
    static QByteArray countChanged(QByteArray bytes, const QByteArray& table) {
        // lastIndexOf finds the space before the table name, so end is the last digit of the
        // count: "rindas 3000 N_BANKA" becomes 3001, and a 9 becomes 0; when the name is absent,
        // end is -2 and nothing changes.
        const qsizetype end = bytes.lastIndexOf(" " + table + "\n") - 1;
        if (end > 0) bytes[end] = char('0' + (bytes[end] - '0' + 1) % 10);
        return bytes;
    }
    static QByteArray flipped(QByteArray bytes, double at) {
        const qsizetype i = qsizetype(bytes.size() * at);
        // XOR with 0x5A always changes the byte, since the mask is not zero.
        bytes[i] = char(bytes[i] ^ 0x5A);
        return bytes;
    }

    QString targetPath() const { return db::Services::pathOf(target.params().location); }

    test::TestDatabase source;
    EngineDatabase target{GetParam()};
    QTemporaryDir folder;
    QByteArray packed, unpacked, plain;
};

TEST_P(DamagedBackup, IsRefusedAndTheTargetStaysByteForByte) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"compressed cut at a tenth", cut(packed, 0.1)},
        {"compressed cut at half", cut(packed, 0.5)},
        {"compressed cut near its end", packed.left(packed.size() - 40)},
        {"compressed with a byte changed", flipped(packed, 0.5)},
        {"unpacked cut at half", cut(unpacked, 0.5)},
        {"unpacked cut before its proof", cut(unpacked, 0.97)},
        {"unpacked with a byte changed in the data", flipped(unpacked, 0.6)},
        {"unpacked with a table's count changed in its proof", countChanged(unpacked, "N_BANKA")},
        {"plain cut at a third", cut(plain, 0.33)},
        {"plain cut at half", cut(plain, 0.5)},
        {"plain cut near its end", cut(plain, 0.95)},
        {"plain cut at its first bytes", plain.left(300)},
    };
    // The target's exact bytes are taken once, and every refused restore, including those with
    // replace set, must leave them identical.
    const QByteArray before = contentOf(targetPath());
    ASSERT_FALSE(before.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output r = restore("vaina.fbk", c.bytes);
        EXPECT_EQ(r.code, 1) << qPrintable(r.out);
        EXPECT_TRUE(r.err.contains("bojāta vai nepilnīga")) << qPrintable(r.err);
        EXPECT_TRUE(contentOf(targetPath()) == before) << "the target was changed";
        // No unfinished file left beside the target.
        for (const QString& name : filesOf(QFileInfo(targetPath()).absolutePath()))
            EXPECT_FALSE(name.startsWith("." + QFileInfo(targetPath()).fileName()))
                << qPrintable(name);
    }
}

TEST_P(DamagedBackup, WholeOnesAreRestoredAndNamedAsTheLastBackup) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool proven;
    };
    // The own-format backups record when they were made, which should be within a minute of
    // k.fbk.gz's modification time; the plain gbak copy has no proof, so its recorded time is not
    // compared.
    const QDateTime made = QFileInfo(folder.filePath("k.fbk.gz")).lastModified();
    for (const Case& c : {Case{"compressed", packed, true}, Case{"unpacked", unpacked, true},
                          Case{"plain", plain, false}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString("vesela-%1.fbk").arg(c.name);
        const Output r = restore(name, c.bytes);
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_EQ(scalar(target.params(), "SELECT COUNT(*) FROM N_BANKA WHERE ISN >= 10000").toInt(),
                  3000);
        EXPECT_EQ(scalar(target.params(), "SELECT COUNT(*) FROM N_BANKA WHERE ISN = 777").toInt(), 0);
        // "Sistēmas iestatījumi" shows the backup restored from, not the one before it.
        const auto database = db::Database::attach(target.params());
        const auto last = schema::ReadLastBackup(*database);
        database->detach();
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->file, folder.filePath(name));
        if (c.proven) {
            EXPECT_LE(qAbs(last->time.secsTo(made)), 60);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DamagedBackup,
                         ::testing::Values(Engine::Embedded, Engine::Server), test::EngineName);

// Overwrites with zeros the first page of the database file at `path` that
// `matches` its header (the page type at byte 0); false when none does.
bool zeroPage(const QString& path, const std::function<bool(const QByteArray&)>& matches) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    const QByteArray header = file.read(18);
    // The page size is read little-endian from header bytes 16 and 17, for example 0x00 0x20
    // giving 8192, unlike damageDataPage, which uses a fixed size.
    const int pageSize = quint8(header[16]) | (quint8(header[17]) << 8);
    for (qint64 page = 1; page * pageSize < file.size(); ++page) {
        file.seek(page * pageSize);
        // 32 bytes of each page's header are passed to the matcher, enough for the table id at
        // bytes 20 and 21; the whole matching page, header included, is zeroed.
        if (!matches(file.read(32))) continue;
        file.seek(page * pageSize);
        file.write(QByteArray(pageSize, '\0'));
        return true;
    }
    return false;
}

int relationOf(const QByteArray& page, int at) {
    return quint8(page[at]) | (quint8(page[at + 1]) << 8);
}

TEST(CheckDamage, EveryKindOfPageIsFoundAndASoundDatabaseIsSound) {
    test::TestDatabase sound;
    QStringList rows;
    for (int i = 0; i < 300; ++i)
        rows << QString("INSERT INTO N_BANKA (ISN, GNOS) VALUES (%1, 'Banka %1')").arg(1000 + i);
    execute(sound.params(), rows);
    const int bank =
        scalar(sound.params(),
               "SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'N_BANKA'")
            .toInt();
    Output r = capture(
        [&](QTextStream& o, QTextStream& e) { return tools::checkDatabase(sound.params(), o, e); });
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains("Datu bāze ir vesela")) << qPrintable(r.out);

    struct Case {
        const char* name;
        std::function<bool(const QByteArray&)> page;
    };
    // A data page's table id is at bytes 20-21, an index root's at 16-17.
    const std::vector<Case> cases = {
        {"a data page of a table", [&](const QByteArray& p) { return p[0] == 5 && relationOf(p, 20) == bank; }},
        {"a data page of a system table", [](const QByteArray& p) { return p[0] == 5 && relationOf(p, 20) < 128; }},
        {"an index page", [](const QByteArray& p) { return p[0] == 7; }},
        {"an index root page", [&](const QByteArray& p) { return p[0] == 6 && relationOf(p, 16) == bank; }},
        {"a system table's index root page", [](const QByteArray& p) { return p[0] == 6 && relationOf(p, 16) < 128 && relationOf(p, 16) > 0; }},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = folder.filePath("bojata.fdb");
        // QFile::copy does not overwrite an existing file, so the previous case's damaged copy is
        // removed first and each case starts from the sound file.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(sound.path(), copy));
        ASSERT_TRUE(zeroPage(copy, c.page));
        r = capture(
            [&](QTextStream& o, QTextStream& e) { return tools::checkDatabase(local(copy), o, e); });
        EXPECT_EQ(r.code, 1) << qPrintable(r.out + r.err);
        EXPECT_TRUE(r.err.contains("atrastas kļūdas")) << qPrintable(r.err);
    }
}

TEST(RestoreFailure, NamesTheFolderTheServerCannotWriteOrTheDamagedBackup) {
    const QString denied = "I/O error during \"open O_CREAT\" operation for file "
                           "\"/srv/dati/.x.fdb.atjauno-1.fdb\"\nError while trying to create "
                           "file\nPermission denied";
    // A "Permission denied" text makes the message name the folder, the firebird user and the
    // engine's own words; other failures, like the second call's, name the backup as damaged or
    // incomplete.
    const QString text = tools::RestoreFailureText("k.fbk.gz", "/srv/dati", denied);
    EXPECT_TRUE(text.contains("mapē /srv/dati")) << qPrintable(text);
    EXPECT_TRUE(text.contains("firebird")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Permission denied")) << qPrintable(text);
    EXPECT_TRUE(tools::RestoreFailureText("k.fbk.gz", "/srv/dati", "expected backup description "
                                                                  "record")
                    .contains("k.fbk.gz neizdevās atjaunot, tā var būt bojāta vai nepilnīga"));
}

TEST(FullValidation, FindingsReadInLatvian) {
    const QStringList engine = {"Summary of validation errors",
                                "Number of index page errors\t: 1",
                                "Number of database page warnings\t: 46",
                                "page 5 is of wrong type (expected data, found purposely undefined)"};
    EXPECT_TRUE(tools::FullValidationFound(engine));
    EXPECT_EQ(tools::FullValidationFindings(engine),
              QStringList({"indeksu lapu kļūdas: 1", "datu bāzes lapu brīdinājumi: 46",
                           "lapa 5 ir bojāta (nepareizs lapas veids)"}));
    // A warning count alone, or a lock time-out, is not treated as a finding.
    EXPECT_FALSE(tools::FullValidationFound({"Number of database page warnings : 3"}));
    EXPECT_FALSE(tools::FullValidationFound({"lock time-out on wait transaction"}));
}

TEST_F(Check, WhileInUseSaysWhatWasNotCheckedAndHow) {
    const auto attached = database.connect();
    db::Statement(*attached, "SELECT COUNT(*) FROM N_BANKA").scalar();
    const Output r = capture(
        [&](QTextStream& o, QTextStream& e) { return tools::checkDatabase(params(), o, e); });
    attached->defaultTransaction().commit();
    attached->detach();
    // While another session is attached, the check reports the user tables as sound but exits with
    // 2 and names what was skipped, together with the command to run later.
    EXPECT_EQ(r.code, 2) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("Lietotāju tabulās un to indeksos kļūdu nav")) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains("Pilnā pārbaude nav izdarīta")) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("sistēmas tabulas")) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("dorvinex-db check " + params().location)) << qPrintable(r.err);
}

TEST_F(Backup, NoFileOfItIsReadableByOthersWhileItRunsOrAfter) {
    QStringList rows;
    // 20000 rows of 60 characters make the backup run long enough for the watcher, which polls
    // about every millisecond, to catch its unfinished file.
    for (int i = 0; i < 20000; ++i)
        rows << QString("INSERT INTO N_BANKA (ISN, GNOS) VALUES (%1, '%2')")
                    .arg(10000 + i)
                    .arg(QString(60, QChar('a' + i % 26)));
    execute(params(), rows);
    std::atomic<bool> done{false};
    std::map<QString, QFile::Permissions> seen;
    std::thread watcher([&] {
        while (!done) {
            for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden))
                seen[f.fileName()] |= f.permissions();
            QThread::msleep(1);
        }
    });
    Output r;
    const int code = backup(folder.path(), {}, &r);
    done = true;
    watcher.join();
    ASSERT_EQ(code, 0) << qPrintable(r.err);
    // At least two names must be seen: the finished backup and at least one unfinished hidden
    // part.
    EXPECT_GE(seen.size(), 2u) << "the unfinished file was not seen";
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const auto& [name, permissions] : seen)
        EXPECT_FALSE(permissions & others) << qPrintable(name);
}

TEST_F(Backup, IntoAFolderItCannotWriteNamesTheFolderAndTheUser) {
    // Run as a user who may not write the folder: root's folder for another
    // user, a read-only folder for anyone else.
    QStringList command = {DX_DBTOOL};
    QString user = qEnvironmentVariable("USER");
    QTemporaryDir programFolder;  // the program where that user reaches it
    // Directory permission bits do not stop root, so under root the tool is copied and run through
    // setpriv as user and group 65534, with no groups, which the message is expected to name as
    // nobody.
    if (::geteuid() == 0) {
        const QString program = programFolder.filePath("dorvinex-db");
        ASSERT_TRUE(QFile::copy(DX_DBTOOL, program));
        // Qt permission 0x7755 gives owner and user full rights and group and others read and
        // execute, so the dropped user can reach and run the copy but not write there.
        QFile::setPermissions(programFolder.path(), QFile::Permissions(0x7755));
        command = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                              program};
        user = "nobody";
        QFile::setPermissions(folder.path(), QFile::Permissions(0x7755));
    } else {
        // 0x5555 leaves read and execute for everyone and write for no one, including the owner.
        QFile::setPermissions(folder.path(), QFile::Permissions(0x5555));
    }
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", params().user);
    environment.insert("ISC_PASSWORD", params().password);
    tool.setProcessEnvironment(environment);
    // takeFirst removes the program from the list, leaving either the setpriv arguments ending
    // with the copied program, or nothing, before the backup arguments.
    tool.start(command.takeFirst(), command + QStringList{"backup", params().location, folder.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString message = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 1) << qPrintable(message);
    EXPECT_TRUE(message.contains("mapē " + folder.path() + " nevar ierakstīt")) << qPrintable(message);
    EXPECT_TRUE(message.contains("lietotājam " + user)) << qPrintable(message);
    // The owner gets write access back (0x7700) before the folder is listed and later removed.
    QFile::setPermissions(folder.path(), QFile::Permissions(0x7700));
    EXPECT_TRUE(filesOf(folder.path()).isEmpty());
}

// The program's server user: what `serve` does without root.
class ProgramUser : public OnServer {
protected:
    void TearDown() override {
        // When the engine was unavailable, no user was made here, so there is nothing to drop.
        if (!database.available()) return;
        try {
            // A DbError is swallowed because the test may have stopped before the user was
            // created.
            execute(params(), {"DROP USER " + user});
        } catch (const db::DbError&) {
        }
    }
    db::ConnectParams asUser(const QString& password, const QString& role) const {
        db::ConnectParams p = params();
        p.user = user;
        p.password = password;
        p.role = role;
        return p;
    }
    // A fresh name per test, DXT_ followed by ten uppercase characters of a UUID, keeps separate
    // runs from sharing a server user.
    QString user = "DXT_" + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
};

TEST_F(ProgramUser, DoesWhatTheProgramDoesThroughItsRoleAndNoMore) {
    tools::ProgramUserSetup setup;
    {
        const auto admin = database.connect();
        setup = tools::SetUpProgramUser(*admin, user);
        admin->detach();
    }
    ASSERT_FALSE(setup.password.isEmpty());
    EXPECT_GE(setup.password.size(), 20);
    EXPECT_TRUE(setup.changes.join("\n").contains("Servera lietotājs " + user));

    // A second run changes nothing and keeps the password.
    {
        const auto admin = database.connect();
        const tools::ProgramUserSetup again = tools::SetUpProgramUser(*admin, user);
        admin->detach();
        EXPECT_TRUE(again.changedNothing()) << qPrintable(again.changes.join("\n"));
        // On a rerun no password is returned, and the first password still works for the
        // attachment below.
        EXPECT_TRUE(again.password.isEmpty());
    }

    const auto program = db::Database::attach(asUser(setup.password, tools::kProgramRole));
    // What the program does: read, take keys, insert, update, delete.
    EXPECT_GE(db::Statement(*program, "SELECT COUNT(*) FROM O_USERS").scalar().toInt(), 1);
    // Takes any user generator; advancing it with GEN_ID shows the role may take keys, as the
    // program does for new rows.
    const QString generator =
        db::Statement(*program,
                      "SELECT FIRST 1 TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
            .scalar()
            .toString();
    ASSERT_FALSE(generator.isEmpty());
    EXPECT_NO_THROW(
        db::Statement(*program, "SELECT GEN_ID(" + generator + ", 1) FROM RDB$DATABASE").scalar());
    EXPECT_NO_THROW({
        db::Statement(*program, "INSERT INTO N_BANKA (ISN, GNOS) VALUES (555, 'A')").execute();
        db::Statement(*program, "UPDATE N_BANKA SET GNOS = 'B' WHERE ISN = 555").execute();
        db::Statement(*program, "DELETE FROM N_BANKA WHERE ISN = 555").execute();
        db::Statement(*program, "SELECT COUNT(*) FROM DX_PAROLES").scalar();
    });
    program->defaultTransaction().commit();
    // And no more: no table dropped, no other user's account read.
    EXPECT_THROW(db::Statement(*program, "DROP TABLE N_BANKA").execute(), db::DbError);
    // A refused statement can leave the default transaction open, so it is rolled back to keep the
    // next check separate.
    if (program->defaultTransaction().isActive()) program->defaultTransaction().rollback();
    EXPECT_THROW(db::Statement(*program, "SELECT COUNT(*) FROM RDB$USERS").scalar(), db::DbError);
    if (program->defaultTransaction().isActive()) program->defaultTransaction().rollback();
    // Through the role, the user sees only its own account in SEC$USERS, so the count of other
    // names must be 0.
    EXPECT_EQ(db::Statement(*program,
                            "SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME <> '" + user + "'")
                  .scalar()
                  .toInt(),
              0);
    program->defaultTransaction().commit();
    program->detach();

    // The grants are the role's: without it the user reads nothing.
    const auto bare = db::Database::attach(asUser(setup.password, {}));
    EXPECT_THROW(db::Statement(*bare, "SELECT COUNT(*) FROM O_USERS").scalar(), db::DbError);
    bare->detach();
}

TEST(ServerPasswords, ThePackagedDefaultIsRefusedAndThePackagesFileIsRead) {
    // The empty password and masterkey count as the packaged default, and so do its first eight
    // characters.
    for (const char* password : {"", "masterkey", "masterke"})
        EXPECT_TRUE(tools::IsDefaultSysdbaPassword(password)) << password;
    EXPECT_FALSE(tools::IsDefaultSysdbaPassword("3f0c9a1b"));

    QTemporaryDir dir;
    struct Case {
        const char* file;
        const char* password;
    };
    // A comment line is skipped, double quotes around the value are removed while the space and
    // single quote inside stay, and an empty value gives an empty password.
    for (const Case& c : {Case{"# comment\nISC_USER=sysdba\nISC_PASSWORD=3f0c9a1b\n", "3f0c9a1b"},
                          Case{"ISC_USER=sysdba\nISC_PASSWORD=\"a b'c\"\n", "a b'c"},
                          Case{"ISC_USER=sysdba\nISC_PASSWORD=\n", ""}}) {
        QFile f(dir.filePath("SYSDBA.password"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        EXPECT_EQ(tools::PackagedSysdbaPassword(f.fileName()), QString(c.password)) << c.file;
    }
    // A missing file gives an empty string rather than an error.
    EXPECT_EQ(tools::PackagedSysdbaPassword(dir.filePath("missing")), QString());
}

}  // namespace

namespace {

TEST_F(Backup, StoppedBySignalLeavesNoUnfinishedFile) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", params().user);
    environment.insert("ISC_PASSWORD", params().password);
    tool.setProcessEnvironment(environment);
    tool.start(DX_DBTOOL, {"backup", params().location, folder.path()});
    ASSERT_TRUE(tool.waitForStarted());
    // Stopped as systemd stops a service, once its unfinished file is there.
    QElapsedTimer timer;
    timer.start();
    while (filesOf(folder.path()).isEmpty() && timer.elapsed() < 20000) QThread::msleep(2);
    ASSERT_FALSE(filesOf(folder.path()).isEmpty()) << "the backup wrote no file";
    ::kill(pid_t(tool.processId()), SIGTERM);
    ASSERT_TRUE(tool.waitForFinished(20000));
    // The tool must end with status 143 (128 + SIGTERM, which is 15 on Linux) and must have
    // removed its unfinished file.
    EXPECT_EQ(tool.exitCode(), 128 + SIGTERM) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(filesOf(folder.path()).isEmpty()) << qPrintable(filesOf(folder.path()).join(", "));
}

}  // namespace

namespace {

// The firm's own database, never prepared: backed up, proven and restored
// all the same; it only cannot record the backup, and the restore says it
// needs `prepare`.
TEST(FirmBackup, TheFirmsDatabaseIsBackedUpAndRestoredAndNamedAsNotPrepared) {
    EngineDatabase firm(Engine::Server, test::firmDatabasePath());
    DX_REQUIRE_ENGINE(firm);
    QTemporaryDir folder;
    Output r = capture([&](QTextStream& o, QTextStream& e) {
        return tools::backupDatabase(firm.params(), folder.filePath("firma.fbk.gz"), {}, o, e);
    });
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // An unprepared database is still backed up with exit code 0; only a warning on the error
    // stream says it is not prepared.
    EXPECT_TRUE(r.err.contains("nav sagatavota")) << qPrintable(r.err);
    const QString copy = folder.filePath("firma.fdb");
    r = capture([&](QTextStream& o, QTextStream& e) {
        return tools::restoreDatabase(folder.filePath("firma.fbk.gz"), local(copy), false, o, e);
    });
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("dorvinex-db prepare")) << qPrintable(r.err);
    // The local restored copy must hold as many rows as the server original in each of these
    // tables.
    for (const char* table : {"O_USERS", "O_SERVIS_PIET", "N_KLIENT"})
        EXPECT_EQ(scalar(local(copy), QString("SELECT COUNT(*) FROM %1").arg(table)),
                  scalar(firm.params(), QString("SELECT COUNT(*) FROM %1").arg(table)))
            << table;
}

TEST(FirmProgramUser, ReadsAndWritesTheFirmsTablesThroughTheRole) {
    EngineDatabase firm(Engine::Server, test::preparedFirmDatabasePath());
    DX_REQUIRE_ENGINE(firm);
    const QString user = "DXT_" + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
    tools::ProgramUserSetup setup;
    {
        const auto admin = firm.connect();
        setup = tools::SetUpProgramUser(*admin, user);
        admin->detach();
    }
    db::ConnectParams program = firm.params();
    program.user = user;
    program.password = setup.password;
    program.role = tools::kProgramRole;
    EXPECT_EQ(scalar(program, "SELECT COUNT(*) FROM O_USERS"),
              scalar(firm.params(), "SELECT COUNT(*) FROM O_USERS"));
    // Assigning columns to themselves changes no data but still needs update rights, so the role's
    // grants are shown without altering the firm's database.
    EXPECT_NO_THROW(execute(program, {"UPDATE N_KLIENT SET ISN = ISN WHERE ISN = 1",
                                      "UPDATE DX_DATUBAZE SET VERSIJA = VERSIJA"}));
    execute(firm.params(), {"DROP USER " + user});
}

}  // namespace
