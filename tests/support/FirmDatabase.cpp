/*
 * Builds and caches the test databases that stand for older data: the firm's database from its
 * fixture scripts and user list, that database after the program's preparation, and one of the
 * first schema with sample rows. Each path function memoises its result in a static string and
 * otherwise asks cached(), which names the file by a hash of what it is made from and builds it
 * only when absent. Building happens under a lock file and a temporary name that is renamed into
 * place, so parallel test processes never open a half-made file.
 */
#include "support/FirmDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <stdexcept>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"
#include "support/TestDatabase.h"

namespace dx::test {
namespace {

// Reads a fixture from the source tree as UTF-8 and throws if it cannot be opened, so a missing
// fixture stops the test instead of building from nothing.
QString fixture(const QString& relative) {
    QFile file(QString(DX_SOURCE_DIR) + "/tests/fixtures/" + relative);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the fixture " + relative.toStdString());
    return QString::fromUtf8(file.readAll());
}

// A database file made by `make` once per content of `key`, in the test
// cache, under another name until it is whole (processes take turns).
QString cached(const QString& prefix, const QString& key,
               const std::function<void(const QString& path)>& make) {
    // The first 12 hex digits of the key's SHA-1: any change to a fixture text or to the key's
    // suffixes gives a new file name, so an outdated file is not reused.
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    QDir().mkpath(DX_TEST_CACHE_DIR);
    const QString target = QString(DX_TEST_CACHE_DIR) + "/" + prefix + "-" + hash + ".fdb";
    // Checked once without the lock for the common case of a finished file.
    if (QFileInfo::exists(target)) return target;
    QLockFile lock(target + ".lock");
    // A stale time of 0 means the lock is never treated as stale, so a long build in another
    // process is waited for rather than broken.
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw std::runtime_error("cannot lock " + target.toStdString());
    // Another process may have finished the file while this one waited for the lock.
    if (QFileInfo::exists(target)) return target;
    const QString building = target + ".tmp";
    // Clears a partial file left by an interrupted build.
    QFile::remove(building);
    make(building);
    if (!QFile::rename(building, target))
        throw std::runtime_error("cannot rename " + building.toStdString());
    return target;
}

}  // namespace

const std::vector<FirmUser>& firmUsers() {
    static const std::vector<FirmUser> users{
        {1, "ADMIN", "VECAIS1", 0}, {2, "ILZE", "KALNS7", 2}, {3, "JURIS", "OZOLS", 3}};
    return users;
}

QString firmDatabasePath() {
    static QString path;
    // Later calls in the same process return the path without reading and hashing the fixtures
    // again.
    if (!path.isEmpty()) return path;
    const QString schemaScript = fixture("firm/firm-schema.sql");
    const QString rows = fixture("firm/firm-rows.sql");
    // The "users1" suffix stands for the user rows added below, which are not in the fixture
    // files.
    path = cached("firm", schemaScript + rows + "users1", [&](const QString& building) {
        // The character set NONE, as older databases were made; the
        // program's own create always declares WIN1257.
        QProcess isql;
        // Runs quietly in SQL dialect 1; the CREATE DATABASE statement goes in on standard input,
        // which is then closed so isql-fb ends.
        isql.start("isql-fb", {"-q", "-sqldialect", "1"});
        isql.write(QString("CREATE DATABASE '%1' PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE;\n")
                       .arg(building)
                       .toUtf8());
        isql.closeWriteChannel();
        // Waits up to 60 seconds; a timeout, a non-zero exit or no file makes the build fail with
        // isql-fb's error output.
        if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !QFile::exists(building))
            throw std::runtime_error("isql-fb cannot create the firm's database: " +
                                     isql.readAllStandardError().toStdString());
        db::ConnectParams params;
        params.location = building;
        auto database = db::Database::attach(params);
        schema::runScript(*database, schemaScript);
        schema::runScript(*database, rows);
        // Every right but the administrator's own, for the users who are not ADMIN.
        const QString all =
            "00_TTTT01_TTTT02_TTTT03_TTTT04_TTTT05_TTTT06_TTTT07_TTTT08_TTTT09_TTTT";
        db::Statement insert(*database,
                             "INSERT INTO O_USERS (ISN, GNOS, PASWORD, DX_IESPEJAS, ISAGENTS, "
                             "SHOWDISABLED, NOL_TIESIBAS) VALUES (:ISN, :GNOS, :PASWORD, "
                             ":RIGHTS, :AGENT, 'T', 'NOLIKTAVA')");
        // Name and password are stored coded; ADMIN gets an empty QString as rights, the others
        // the full list, and an agent of 0 is stored as NULL.
        for (const FirmUser& u : firmUsers())
            insert.set("ISN", u.isn)
                .set("GNOS", security::CodeText(u.name))
                .set("PASWORD", security::CodeText(u.password))
                .set("RIGHTS", u.name == "ADMIN" ? QString() : all)
                .set("AGENT", u.agent ? QVariant(u.agent) : QVariant())
                .execute();
        // Committed and detached before cached() renames the file into place.
        database->defaultTransaction().commit();
        database->detach();
    });
    return path;
}

QString preparedFirmDatabasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QString firm = firmDatabasePath();
    // Made again when the program's own objects change.
    path = cached("firm-prepared",
                  firm + "1 own objects " + QString::number(schema::kOwnObjectsVersion),
                  [&](const QString& building) {
                      // Prepares a copy so the unprepared firm file stays as it was.
                      if (!QFile::copy(firm, building))
                          throw std::runtime_error("cannot copy the firm's database");
                      db::ConnectParams params;
                      params.location = building;
                      auto database = db::Database::attach(params);
                      // Plans the preparation from what the copied database holds, then runs that
                      // plan.
                      schema::RunPreparation(*database, schema::PlanPreparation(*database));
                      database->detach();
                  });
    return path;
}

QString firstSchemaDatabasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QString script = fixture("schema-v0/schema.sql");
    path = cached("schema-v0", script + "rows1", [&](const QString& building) {
        db::ConnectParams params;
        params.location = building;
        // Made with the program's own create, unlike the firm's database.
        auto database = db::Database::create(params);
        schema::runScript(*database, script);
        const QStringList rows{
            "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (2, 'Saules d' || ASCII_CHAR(226) || "
            "'rzs', 'R' || ASCII_CHAR(238) || 'ga')",
            "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Ilze')",
            "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
            "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
            "INSERT INTO O_SERVIS_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
            "KONS_VEIDS, DATUMS, PIEZIMES) VALUES ('              1', 2, 2, 2, 2, 3, "
            "'10.01.2024', 'Nedruk' || ASCII_CHAR(226))",
            "INSERT INTO O_SERVIS_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
            "KONS_VEIDS, DATUMS, PIEZIMES) VALUES ('              2', 2, 2, 2, 2, 3, "
            "'11.01.2024', 'Otrs')",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, ISNODALA, "
            "DATUMS, DATU_VEIDS, TIME_START, TIME_END) VALUES (1, 1, 'SP', 2, 2, 2, '10.01.2024', "
            "3, '10:00', '11:00')",
            "INSERT INTO O_REALIZ_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
            "DATUMS, TELEFONS) VALUES ('              1', 2, 2, 2, 2, '12.01.2024', '67000000')",
            "INSERT INTO O_DETALAS (ISSPIET, TEXT) VALUES (1, 'Printeris')",
            "INSERT INTO O_DOKREG_HEAD (INTER_NR, DAT_SANEM, ISKLIENT) VALUES "
            "('              1', '13.01.2024', 2)",
            "INSERT INTO O_PROJEKTI (NOSAUKUMS, ISKLIENT, ISPIETEICEJS, DATUMS) VALUES "
            "('Projekts', 2, 2, '14.01.2024')",
            "INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (1, '10.01.2024', 'T')"};
        // Each sample row runs in the default transaction and is committed with the user row
        // below.
        for (const QString& sql : rows) db::Statement(*database, sql).execute();
        // The first version kept the hash itself in PASWORD.
        db::Statement user(*database,
                           "INSERT INTO O_USERS (GNOS, PASWORD, SHOWDISABLED) "
                           "VALUES (:GNOS, :PASWORD, 'T')");
        // The hash of kAdminPassword goes straight into PASWORD, with the name coded as for the
        // firm's users.
        user.set("GNOS", security::CodeText("ADMIN"))
            .set("PASWORD", security::hashPassword(kAdminPassword, 1000))
            .execute();
        database->defaultTransaction().commit();
        database->detach();
    });
    return path;
}

}  // namespace dx::test
