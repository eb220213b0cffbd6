/*
 * Sets up a Debian machine as the program's Firebird server, in the order runServe follows:
 * install and start the server, let it listen on the network, refuse a default SYSDBA password,
 * place and prepare the database, set up the program's role and user, and write the nightly
 * backup's systemd units. Each step first checks what is already there and acts only on what
 * differs. It adds each change to a list, so a repeated run reports that nothing changed.
 * SetUpProgramUser works through the system tables of a database attached as SYSDBA and commits as
 * it goes. The helpers that write files or change owners return whether they changed anything.
 */
#include "tools/dorvinex-db/ServerSetup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <set>

#include "db/DbError.h"
#include "db/Services.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"

namespace dx::tools {
namespace {

// Paths of Debian's firebird3.0-server package. The served database always lives under kDataFolder
// and is reached as "localhost:" plus its path.
const char kConfig[] = "/etc/firebird/3.0/firebird.conf";
const char kDataFolder[] = "/var/lib/firebird/3.0/data";
const char kServerProgram[] = "/usr/sbin/firebird";
const char kServerUser[] = "firebird";
// These three files are rewritten only when their text differs, through writeWhenDifferent.
const char kBackupSettings[] = "/etc/default/dorvinex-backup";
const char kBackupService[] = "/etc/systemd/system/dorvinex-backup.service";
const char kBackupTimer[] = "/etc/systemd/system/dorvinex-backup.timer";
// The port serverListens probes; startServer and runServe take an answer there as the sign that
// the server is up.
const int kServerPort = 3050;

// Runs `sql` and returns the first column of each row, trimmed, so names from padded CHAR columns
// compare equal to plain strings.
QStringList names(db::Database& db, const QString& sql) {
    db::Statement select(db, sql);
    select.execute();
    QStringList result;
    while (select.next()) result << select.value(0).toString().trimmed();
    return result;
}

// The role's grants present: "OBJECT/PRIVILEGE".
std::set<QString> roleGrants(db::Database& db, const QString& role) {
    // Reads the rows granted to the role itself. The object name is trimmed in SQL and the
    // privilege below, so the keys match the names from names() and the letters in
    // SetUpProgramUser's map.
    db::Statement select(db,
                         "SELECT TRIM(RDB$RELATION_NAME), RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES "
                         "WHERE RDB$USER = :ROLE AND RDB$USER_TYPE = 13");
    select.set("ROLE", role).execute();
    std::set<QString> grants;
    while (select.next())
        grants.insert(select.value(0).toString() + "/" + select.value(1).toString().trimmed());
    return grants;
}

// Makes an SQL string literal by doubling each single quote, e.g. it's becomes 'it''s'. It is used
// for the generated password in CREATE or ALTER USER.
QString quoted(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

bool serverListens(int port = kServerPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listens = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listens;
}

// Runs a program; its output goes to `out`. True when it exits with 0.
bool runProgram(const QString& program, const QStringList& arguments, QTextStream& out,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    // Stdout and stderr are merged, so all of the program's messages reach `out`.
    // waitForFinished(-1) waits with no time limit, which an apt-get install may need. A program
    // that cannot start gives false and prints nothing.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) return false;
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (!output.isEmpty()) out << output << "\n";
    out.flush();
    // A crash and a nonzero exit code both count as failure.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// This directory exists only when systemd is running as the init system.
bool systemdRuns() { return QFileInfo::exists("/run/systemd/system"); }

// Writes `text` to `path` (mode `mode`) unless it holds it already; true
// when the file changed.
bool writeWhenDifferent(const QString& path, const QString& text, int mode) {
    // A file that cannot be read counts as different and is written.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()) == text) return false;
    file.close();
    // The text goes to a sibling file, which is then renamed over `path`. The target therefore
    // holds either its old text or all of the new one. The mode is set before the rename, so the
    // file never appears at `path` with another mode.
    const QString part = path + ".dorvinex-part";
    QFile partFile(part);
    if (!partFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        partFile.write(text.toUtf8()) < 0 || !partFile.flush())
        throw db::DbError("serve", QString("Nevar ierakstīt %1").arg(path));
    partFile.close();
    ::chmod(QFile::encodeName(part).constData(), mode_t(mode));
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
        throw db::DbError("serve", QString("Nevar ierakstīt %1").arg(path));
    return true;
}

// Gives `path` to the server's user and group with `mode`; true when it
// changed anything.
bool giveToServer(const QString& path, mode_t mode) {
    // Returns false and touches nothing when the firebird user is missing or `path` cannot be
    // stat'ed. Only the permission bits (07777) are compared. A root-owned file at 0644 gets both
    // chown and chmod, and a failed chown still reports a change when the chmod succeeded.
    const passwd* user = ::getpwnam(kServerUser);
    if (!user) return false;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0) return false;
    bool changed = false;
    if (st.st_uid != user->pw_uid || st.st_gid != user->pw_gid) {
        changed = ::chown(name.constData(), user->pw_uid, user->pw_gid) == 0;
    }
    if ((st.st_mode & 07777) != mode) changed = ::chmod(name.constData(), mode) == 0 || changed;
    return changed;
}

// The server listens only on the loopback in Debian's configuration;
// workstations need it on the network. Returns true when it changed it.
bool listenOnNetwork(QTextStream& out) {
    // An unreadable config returns false and leaves the server's binding as it is.
    QFile file(kConfig);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Matches a whole line that binds to localhost or 127.0.0.1. The replacement puts a comment
    // line above it and prefixes the line itself with '#': "RemoteBindAddress = localhost" becomes
    // "#RemoteBindAddress = localhost". The commented line no longer matches, so a second run
    // returns false.
    static const QRegularExpression bind(
        R"(^(RemoteBindAddress\s*=\s*(localhost|127\.0\.0\.1)\s*)$)",
        QRegularExpression::MultilineOption);
    if (!bind.match(text).hasMatch()) return false;
    text.replace(bind, "# dorvinex-db serve: the workstations connect over the network\n#\\1");
    writeWhenDifferent(kConfig, text, 0644);
    out << "  " << kConfig << ": RemoteBindAddress izslēgts (serveris klausās tīklā)\n";
    return true;
}

// Starts (or restarts) the system's server; true once it listens.
bool startServer(bool restart, QTextStream& out) {
    // The exit codes of these commands are ignored; the only test of success is the port check
    // below.
    if (systemdRuns()) {
        runProgram("systemctl", {"enable", "firebird3.0"}, out);
        runProgram("systemctl", {restart ? "restart" : "start", "firebird3.0"}, out);
    } else {
        runProgram("/etc/init.d/firebird3.0", {restart ? "restart" : "start"}, out);
    }
    // Polls the port 50 times, 200 ms apart, which gives the server about 10 seconds to come up.
    for (int i = 0; i < 50; ++i) {
        if (serverListens()) return true;
        QThread::msleep(200);
    }
    return false;
}

// The unit loads the package's SYSDBA password file and then the backup settings file. It runs
// `tool` with "backup" and the settings' database, folder and count.
QString backupServiceText(const QString& tool) {
    return QString(
               "[Unit]\n"
               "Description=Dorvinex database backup, proven to restore\n"
               "After=firebird3.0.service\n"
               "\n"
               "[Service]\n"
               "Type=oneshot\n"
               "# The SYSDBA password the package keeps (ISC_USER, ISC_PASSWORD) and the\n"
               "# backup's settings (DORVINEX_DATABASE, DORVINEX_BACKUP_DIR, DORVINEX_KEEP).\n"
               "EnvironmentFile=/etc/firebird/3.0/SYSDBA.password\n"
               "EnvironmentFile=%1\n"
               "ExecStart=%2 backup ${DORVINEX_DATABASE} ${DORVINEX_BACKUP_DIR} --keep "
               "${DORVINEX_KEEP}\n")
        .arg(kBackupSettings, tool);
}

// Fires nightly at 02:30. With Persistent=true, systemd runs a run missed while the machine was
// off once the timer is next active.
QString backupTimerText() {
    return "[Unit]\n"
           "Description=Nightly Dorvinex database backup\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=*-*-* 02:30:00\n"
           "Persistent=true\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

// `keep` is written as a plain number, e.g. 14 gives DORVINEX_KEEP=14.
QString backupSettingsText(const QString& location, const QString& folder, int keep) {
    return QString(
               "# The nightly backup of dorvinex-db serve (dorvinex-backup.timer).\n"
               "# The database, the folder of the backups, and how many of the newest\n"
               "# backups are kept (older ones are deleted after a good backup).\n"
               "DORVINEX_DATABASE=%1\n"
               "DORVINEX_BACKUP_DIR=%2\n"
               "DORVINEX_KEEP=%3\n")
        .arg(location, folder)
        .arg(keep);
}

}  // namespace

// Empty counts as the default, so runServe refuses to go on when no password was found anywhere.
bool IsDefaultSysdbaPassword(const QString& password) {
    return password.isEmpty() || password == "masterkey" || password == "masterke";
}

// Takes the first line of the form ISC_PASSWORD=value, with optional double quotes and spaces
// around the value, e.g. ISC_PASSWORD="abc" gives abc. A missing file or no such line gives an
// empty string.
QString PackagedSysdbaPassword(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression line(R"re(^\s*ISC_PASSWORD=\s*"?([^"\n]*)"?\s*$)re",
                                         QRegularExpression::MultilineOption);
    const auto m = line.match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Builds INI-style text: the database location under [Bazes], and the user, password and
// kProgramRole under [Connection]. runServe passes `location` as host:path.
QString WorkstationLines(const QString& location, const QString& user, const QString& password) {
    return QString(
               "[Bazes]\n"
               "Dorvinex=%1\n"
               "\n"
               "[Connection]\n"
               "User=%2\n"
               "Password=%3\n"
               "Role=%4\n")
        .arg(location, user, password, kProgramRole);
}

// The user name is upper-cased before it is used in statements. Any transaction already active is
// committed first, so earlier work is not mixed with the DDL below.
ProgramUserSetup SetUpProgramUser(db::Database& db, const QString& userName, bool newPassword) {
    ProgramUserSetup setup;
    const QString user = userName.toUpper();
    const QString role = kProgramRole;
    db::Transaction& tr = db.defaultTransaction();
    if (tr.isActive()) tr.commit();
    auto run = [&](const QString& sql, const QString& change) {
        db::Statement(db, sql).execute();
        setup.changes << change;
    };
    // An existing role needs nothing. A new role is committed at once, before its grants are read
    // and extended.
    if (names(db, "SELECT RDB$ROLE_NAME FROM RDB$ROLES").contains(role)) {
    } else {
        run("CREATE ROLE " + role, QString("Loma %1").arg(role));
        tr.commit();
    }
    const std::set<QString> present = roleGrants(db, role);
    QStringList grantedTo;  // the objects the role got a right on
    // Looks up each right's one-letter code and checks it against `present`, then grants only the
    // missing rights in one statement. E.g. table ORDERS holding "ORDERS/S" and "ORDERS/I" gets
    // "GRANT UPDATE, DELETE ON TABLE ORDERS TO ROLE DX_PROGRAMMA". `present` is read once, before
    // all four loops.
    auto grant = [&](const QString& object, const QString& sqlObject, const QStringList& rights) {
        QStringList missing;
        for (const QString& right : rights) {
            static const QMap<QString, QString> letter{{"SELECT", "S"}, {"INSERT", "I"},
                                                       {"UPDATE", "U"}, {"DELETE", "D"},
                                                       {"USAGE", "G"},  {"EXECUTE", "X"}};
            if (!present.count(object + "/" + letter[right])) missing << right;
        }
        if (missing.isEmpty()) return;
        db::Statement(db,
                      QString("GRANT %1 ON %2 TO ROLE %3").arg(missing.join(", "), sqlObject, role))
            .execute();
        grantedTo << object;
    };
    // Tables are the relations without view BLR. Objects with a nonzero system flag are skipped
    // here and in the three loops below.
    for (const QString& table :
         names(db,
               "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL "
               "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        grant(table, "TABLE " + table, {"SELECT", "INSERT", "UPDATE", "DELETE"});
    for (const QString& view :
         names(db,
               "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL "
               "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        grant(view, "TABLE " + view, {"SELECT"});
    for (const QString& generator : names(db,
                                          "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        grant(generator, "GENERATOR " + generator, {"USAGE"});
    for (const QString& procedure : names(db,
                                          "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        grant(procedure, "PROCEDURE " + procedure, {"EXECUTE"});
    tr.commit();
    // The summary names at most six objects: with 8 objects granted, it shows the count 8, the
    // first six names and ", ...".
    if (!grantedTo.isEmpty())
        setup.changes << QString("Loma %1: tiesības uz %2 objektiem (%3)")
                             .arg(role)
                             .arg(grantedTo.size())
                             .arg(grantedTo.size() > 6 ? grantedTo.mid(0, 6).join(", ") + ", ..."
                                                       : grantedTo.join(", "));

    // The comparison ignores case; `user` itself is already upper case.
    const bool exists =
        names(db, "SELECT SEC$USER_NAME FROM SEC$USERS").contains(user, Qt::CaseInsensitive);
    // A 20-character password is made for a new user, or for an existing one when asked. Otherwise
    // the user keeps its password and setup.password stays empty, which runServe prints as
    // unchanged.
    if (!exists || newPassword) {
        setup.password = security::generatePassword(20);
        run(QString("%1 USER %2 PASSWORD %3 USING PLUGIN Srp")
                .arg(exists ? "ALTER" : "CREATE", user, quoted(setup.password)),
            exists ? QString("Servera lietotājam %1 jauna parole").arg(user)
                   : QString("Servera lietotājs %1").arg(user));
        tr.commit();
    }
    // A row with privilege 'M' for this user on the role counts as the role already granted, so
    // GRANT runs only when the count is 0.
    db::Statement granted(db,
                          "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :U "
                          "AND RDB$RELATION_NAME = :R AND RDB$PRIVILEGE = 'M'");
    granted.set("U", user).set("R", role);
    if (granted.scalar().toInt() == 0)
        run(QString("GRANT %1 TO %2").arg(role, user),
            QString("Loma %1 piešķirta lietotājam %2").arg(role, user));
    if (tr.isActive()) tr.commit();
    return setup;
}

// Each failure goes through `fail`, which writes the reason to `err` and gives exit status 1.
// DbError thrown in steps 3 to 7 ends the same way through the catch at the bottom.
int runServe(const ServeOptions& options, QTextStream& out, QTextStream& err) {
    auto fail = [&err](const QString& text) {
        err << "Serveris nav iestatīts: " << text << "\n";
        err.flush();
        return 1;
    };
    if (::geteuid() != 0) return fail("serve jāpalaiž kā root (sudo dorvinex-db serve ...).");
    QStringList changes;
    QTextStream& say = out;
    // 1. The server.
    if (!QFileInfo::exists(kServerProgram)) {
        say << "Instalē firebird3.0-server...\n";
        say.flush();
        // DEBIAN_FRONTEND=noninteractive keeps the package's configuration from stopping to ask
        // questions.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DEBIAN_FRONTEND", "noninteractive");
        if (!runProgram("apt-get", {"install", "-y", "firebird3.0-server"}, say, environment))
            return fail("apt-get install firebird3.0-server neizdevās.");
        changes << "Instalēts firebird3.0-server";
    }
    const bool configChanged = listenOnNetwork(say);
    if (configChanged) changes << QString("%1: serveris klausās tīklā").arg(kConfig);
    // A changed config leads to a restart, since the server reads its config when it starts.
    // Otherwise the server is started only when nothing answers on the port.
    if (!serverListens() || configChanged) {
        say << "Palaiž Firebird serveri...\n";
        say.flush();
        if (!startServer(configChanged, say))
            return fail(QString("Firebird serveris neklausās portā %1.").arg(kServerPort));
        changes << "Firebird serveris palaists";
    }
    if (!systemdRuns())
        err << "Brīdinājums: systemd šajā datorā nedarbojas (PID 1 nav systemd): serveri pēc "
               "datora restartēšanas palaidiet ar \"/etc/init.d/firebird3.0 start\"; nakts "
               "kopiju taimeris tiek ierakstīts, bet nav ieslēgts.\n";

    // 2. SYSDBA: never the packaged default.
    QString sysdba = options.sysdbaPassword;
    // The SYSDBA password comes from the option, then from ISC_PASSWORD in the environment, then
    // from the package's file; the first non-empty one wins.
    if (sysdba.isEmpty()) sysdba = QProcessEnvironment::systemEnvironment().value("ISC_PASSWORD");
    if (sysdba.isEmpty()) sysdba = PackagedSysdbaPassword();
    db::ConnectParams admin;
    admin.location = "localhost:" + QString(kDataFolder);
    admin.user = "SYSDBA";
    bool defaultAccepted = false;
    // Tries to connect with each default password. If either one connects, the server still
    // accepts a default, and setup stops even when another password was supplied. The Services
    // object goes out of scope at the end of its try block.
    for (const QString& candidate : {QString("masterkey"), QString("masterke")}) {
        try {
            db::ConnectParams probe = admin;
            probe.password = candidate;
            db::Services services(probe);
            defaultAccepted = true;
        } catch (const db::DbError&) {
        }
    }
    if (defaultAccepted || IsDefaultSysdbaPassword(sysdba))
        return fail(
            "servera SYSDBA parole ir noklusētā (masterkey) vai nav zināma. Nomainiet "
            "to: \"dpkg-reconfigure firebird3.0-server\" (jautā jaunu paroli un ieraksta to "
            "/etc/firebird/3.0/SYSDBA.password), tad palaidiet serve vēlreiz.");
    admin.password = sysdba;

    // 3. The database under the server's data folder.
    const QString fileName =
        options.database.isEmpty() ? "dorvinex.fdb" : QFileInfo(options.database).fileName();
    const QString served = QDir(kDataFolder).filePath(fileName);
    const QString location = "localhost:" + served;
    admin.location = location;
    QString adminPassword;
    try {
        // A database given outside the data folder is copied in, but never over a file of the same
        // name already there; in that case the file already there is served.
        if (!options.database.isEmpty() &&
            QFileInfo(options.database).absoluteFilePath() != served) {
            if (!QFileInfo::exists(options.database))
                return fail(QString("nav faila %1").arg(options.database));
            if (QFileInfo::exists(served))
                say << "Datu bāze jau ir servera mapē: " << served << " (" << options.database
                    << " netiek kopēts vēlreiz; citu datu bāzi ar tādu pašu vārdu pārdēvējiet).\n";
            else if (!QFile::copy(options.database, served))
                return fail(QString("nevar nokopēt %1 uz %2").arg(options.database, served));
            else
                changes << QString("Datu bāze nokopēta: %1 -> %2").arg(options.database, served);
        }
        // adminPassword is set only when this run makes a new database, and it is printed once at
        // the end.
        if (!QFileInfo::exists(served)) {
            adminPassword = security::generatePassword();
            schema::createDatabase(admin, adminPassword)->detach();
            changes << QString("Jauna datu bāze: %1").arg(served);
        }
        // Gives the file owner firebird and mode 0660, so the server's user can read and write it.
        if (giveToServer(served, 0660))
            changes << QString("%1: īpašnieks firebird, tiesības 0660").arg(served);

        // 4. Prepared for this version.
        const std::unique_ptr<db::Database> database = db::Database::attach(admin);
        const schema::PreparePlan plan = schema::PlanPreparation(*database);
        if (!plan.refusal.isEmpty()) return fail(plan.refusal);
        // Preparation runs only when the plan has steps, and it prints each step's text indented.
        if (!plan.changesNothing()) {
            schema::RunPreparation(*database, plan,
                                   [&say](const QString& text) { say << "  " << text << "\n"; });
            changes << QString("Datu bāze sagatavota: versija %1").arg(schema::kOwnObjectsVersion);
        }
        // 5. The program's user and role.
        const ProgramUserSetup setup =
            SetUpProgramUser(*database, kProgramUser, options.newPassword);
        changes << setup.changes;
        database->detach();

        // 6. The nightly backups.
        if (!QDir().mkpath(options.backupFolder))
            return fail(QString("nevar izveidot mapi %1").arg(options.backupFolder));
        // Only the tool writes there (the server streams the backup to it):
        // the folder is root's alone.
        if (::chown(QFile::encodeName(options.backupFolder).constData(), 0, 0) != 0 ||
            ::chmod(QFile::encodeName(options.backupFolder).constData(), 0700) != 0)
            say << "Brīdinājums: mapei " << options.backupFolder
                << " nevar iestatīt īpašnieku root un tiesības 0700.\n";
        // The backup service runs this same executable, from the path it has at setup time.
        const QString tool = QCoreApplication::applicationFilePath();
        const bool settingsChanged = writeWhenDifferent(
            kBackupSettings, backupSettingsText(location, options.backupFolder, options.keep),
            0644);
        // The bitwise | writes both units even when the first one already changed.
        const bool unitsChanged =
            writeWhenDifferent(kBackupService, backupServiceText(tool), 0644) |
            writeWhenDifferent(kBackupTimer, backupTimerText(), 0644);
        if (settingsChanged)
            changes << QString("Nakts kopiju iestatījumi: %1").arg(kBackupSettings);
        if (unitsChanged) changes << QString("systemd: %1 un %2").arg(kBackupService, kBackupTimer);
        // Without systemd, the files stay written but the timer is not enabled, as the warning
        // above says.
        if (systemdRuns()) {
            if (unitsChanged) runProgram("systemctl", {"daemon-reload"}, say);
            // Any nonzero exit from is-enabled counts as not enabled; the timer is then enabled
            // and started at once.
            QProcess active;
            active.start("systemctl", {"is-enabled", "dorvinex-backup.timer"});
            active.waitForFinished();
            if (active.exitCode() != 0) {
                runProgram("systemctl", {"enable", "--now", "dorvinex-backup.timer"}, say);
                changes << "systemd: dorvinex-backup.timer ieslēgts";
            }
        }

        // 7. What the workstations need.
        if (changes.isEmpty())
            say << "Nekas nav mainīts: serveris, datu bāze, lietotājs un nakts kopijas jau ir "
                   "iestatīti.\n";
        else
            for (const QString& change : changes) say << "Izdarīts: " << change << "\n";
        // An admin password exists only for a database made in this run, so it is shown only then.
        if (!adminPassword.isEmpty()) say << "ADMIN password: " << adminPassword << "\n";
        const QString host = QSysInfo::machineHostName();
        // Workstations reach the database as this machine's host name, a colon and the served
        // path.
        say << "\nKatras darbstacijas iestatījumu failā (~/.config/Pelnaks/Dorvinex.conf):\n\n"
            << WorkstationLines(host + ":" + served, kProgramUser,
                                setup.password.isEmpty()
                                    ? "(nemainīta: parādīta pirmajā reizē; --new-password "
                                      "izveido jaunu)"
                                    : setup.password);
        say.flush();
    } catch (const db::DbError& e) {
        return fail(e.message());
    }
    return 0;
}

}  // namespace dx::tools
