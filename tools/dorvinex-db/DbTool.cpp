/*
 * Front end of the database command-line tool. runDbTool parses the arguments into Options, checks
 * a new local database path, and fills in the passwords from standard input lines and the
 * environment. It then warns about passwords given on the command line and hands each command to
 * its function here or to the backup, restore, check and serve functions it calls. create and demo
 * fall through to the end, where the database is created and, for demo, filled. resolvePasswords
 * runs the same parsing and password steps without running a command, and processInput supplies
 * the real environment and a line reader that hides typing on a terminal. Usage and password-input
 * errors return 2; the tool's own failures return 1.
 */
#include "tools/dorvinex-db/DbTool.h"

#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <iostream>
#include <string>

#include "calendar/ICalendar.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "planning/logic/AgentCalendar.h"
#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "tools/dorvinex-db/DemoData.h"
#include "tools/dorvinex-db/Maintenance.h"
#include "tools/dorvinex-db/ServerSetup.h"

namespace dx::tools {
namespace {

// Printed after every usage error, following the error's own text.
const char kUsage[] =
    "Lietošana:\n"
    "  dorvinex-db create PATH [--admin-password P] [--db-user U] [--db-password P]\n"
    "  dorvinex-db demo PATH [--size small|medium|large] [--seed N] [--today dd.mm.yyyy]\n"
    "                        [--admin-password P] [--db-user U] [--db-password P]\n"
    "  dorvinex-db prepare PATH [--check] [--db-user U] [--db-password P]\n"
    "  dorvinex-db statistics PATH [--db-user U] [--db-password P]\n"
    "  dorvinex-db backup PATH FILE|FOLDER [--keep N] [--db-user U] [--db-password P]\n"
    "  dorvinex-db restore FILE PATH [--replace] [--db-user U] [--db-password P]\n"
    "  dorvinex-db check PATH [--db-user U] [--db-password P]\n"
    "  dorvinex-db serve [FILE] [--backup-dir FOLDER] [--keep N] [--new-password]\n"
    "                   [--db-password SYSDBA-PAROLE]   (kā root uz servera)\n"
    "  dorvinex-db calendar PATH --agent ISN --days N --out FILE [--today dd.mm.yyyy]\n"
    "                        [--db-user U] [--db-password P]\n"
    "PATH ir lokāls fails (iebūvētais dzinējs) vai serveris:ceļš (Firebird serveris).\n"
    "Paroles komandrindā redz visi datora lietotāji; drošāk tās dot vidē (DX_ADMIN_PASSWORD,\n"
    "DX_DB_PASSWORD) vai kā \"-\": tad parole ir nākamā standarta ievades rinda.\n"
    "demo izveido datu bāzi kā create un aizpilda to ar demo firmas datiem; tie paši\n"
    "--seed un --today dod tos pašus datus (noklusēti: small, 1, šodiena).\n"
    "prepare sagatavo esošu datu bāzi (arī vecākas programmas versijas datu bāzi) šai\n"
    "programmai: pievieno tikai programmas pašas objektus (versijas rindu, paroļu tabulu,\n"
    "ģeneratorus, indeksus), katru nosaucot pirms izpildes; --check tikai parāda, ko darītu.\n"
    "Atkārtotus pieteikumu numurus nosauc un atstāj, kā ir.\n"
    "statistics pārrēķina programmas indeksu un to tabulu indeksu statistiku, kurās\n"
    "programma raksta.\n"
    "backup izveido saspiestu rezerves kopiju, atjauno to pagaidu datu bāzē un salīdzina ar\n"
    "avotu; tikai pārbaudīta kopija paliek (--keep N: mapē paliek jaunākās N kopijas).\n"
    "restore atjauno kopiju, ja tā ir vesela (bojātu vai nepilnīgu atsaka, neko neaizstājot);\n"
    "esošu datu bāzi aizstāj tikai ar --replace un tikai tad, kad neviens tai nav pieslēdzies.\n"
    "check pārbauda visas datu bāzes lapas, kad neviens nav pieslēdzies (0 vesela, 1 kļūdas,\n"
    "2 pārbaudītas tikai lietotāju tabulas, jo datu bāzi lieto).\n"
    "serve iestata šo datoru par serveri: Firebird serveris, datu bāze tā mapē, programmas\n"
    "lietotājs ar lomu, nakts kopijas; izdrukā rindas darbstaciju iestatījumiem.\n"
    "Servera datu bāzes (serveris:ceļš) restore palaiž uz servera datora.\n"
    "calendar ieraksta aģenta plānotos darbus N dienām no šodienas (vai --today) iCalendar\n"
    "failā FILE (tālruņa kalendāram; der serverim nakts darbā).\n";

const char kAdminOption[] = "--admin-password";
const char kDbOption[] = "--db-password";
const char kAdminVariable[] = "DX_ADMIN_PASSWORD";
const char kDbVariable[] = "DX_DB_PASSWORD";
// A password option with this value is read from the next line of standard input.
const char kFromStdin[] = "-";

struct Options {
    QString command;
    QString path;
    QString adminPassword;
    QString dbUser;
    QString dbPassword;
    QStringList onCommandLine;  // the password options given a value there
    QStringList fromStdin;      // the password options given "-", in order
    // Used by demo only; parse refuses these options for the other commands.
    DemoSize size = DemoSize::Small;
    quint32 seed = 1;
    // Invalid when --today is not given; the commands then use the current date.
    QDate today;
    bool check = false;        // prepare --check: list only
    QString second;            // backup: the file or folder; restore: the target
    // -1 when not given; parse refuses values below 1.
    int keep = -1;             // backup, serve: --keep N
    bool replace = false;      // restore --replace
    bool newPassword = false;  // serve --new-password
    QString backupDir;         // serve --backup-dir
    int agent = 0;             // calendar: the agent's key
    int days = 0;              // calendar: the days from today
    QString out;               // calendar: the file written
};

// Parses the arguments; returns an error text, or empty on success.
QString parse(const QStringList& args, Options& o) {
    // The first positional argument is the command, the rest are its places.
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Consumes the next argument whatever it is, so "--seed --today" takes "--today" as the
        // seed's text; false only at the end of the list.
        auto takeValue = [&](QString& target) -> bool {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        // When a password option is repeated, the last value wins and its name is moved to the
        // list that matches that value. Each option is therefore in at most one list, once.
        // Example: "--db-password - --db-password x" leaves it only in onCommandLine, with value
        // "x".
        if (a == kAdminOption || a == kDbOption) {
            QString& target = a == kAdminOption ? o.adminPassword : o.dbPassword;
            if (!takeValue(target)) return a + " prasa vērtību.";
            o.onCommandLine.removeAll(a);
            o.fromStdin.removeAll(a);
            (target == kFromStdin ? o.fromStdin : o.onCommandLine) << a;
        } else if (a == "--db-user") {
            if (!takeValue(o.dbUser)) return "--db-user prasa vērtību.";
        } else if (a == "--size") {
            QString text;
            if (!takeValue(text)) return "--size prasa vērtību.";
            const auto size = parseDemoSize(text);
            if (!size) return QString("Nezināms izmērs: %1 (small, medium vai large).").arg(text);
            o.size = *size;
        } else if (a == "--seed") {
            QString text;
            if (!takeValue(text)) return "--seed prasa vērtību.";
            bool ok = false;
            o.seed = text.toUInt(&ok);
            if (!ok) return QString("--seed jābūt veselam pozitīvam skaitlim: %1").arg(text);
        } else if (a == "--today") {
            QString text;
            if (!takeValue(text)) return "--today prasa vērtību.";
            o.today = QDate::fromString(text, "dd.MM.yyyy");
            if (!o.today.isValid())
                return QString("--today jābūt datumam dd.mm.yyyy: %1").arg(text);
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--replace") {
            o.replace = true;
        } else if (a == "--new-password") {
            o.newPassword = true;
        } else if (a == "--backup-dir") {
            if (!takeValue(o.backupDir)) return "--backup-dir prasa vērtību.";
        } else if (a == "--keep") {
            QString text;
            if (!takeValue(text)) return "--keep prasa vērtību.";
            bool ok = false;
            o.keep = text.toInt(&ok);
            // A failed parse or a value below 1 is refused, so keep is either -1 or at least 1.
            if (!ok || o.keep < 1)
                return QString("--keep jābūt veselam skaitlim, lielākam par 0: %1").arg(text);
        } else if (a == "--agent" || a == "--days") {
            QString text;
            if (!takeValue(text)) return a + " prasa vērtību.";
            bool ok = false;
            const int value = text.toInt(&ok);
            if (!ok || value <= 0)
                return QString("%1 jābūt veselam pozitīvam skaitlim: %2").arg(a, text);
            (a == "--agent" ? o.agent : o.days) = value;
        } else if (a == "--out") {
            // An empty value is refused too, because an empty out means calendar was not given
            // --out.
            if (!takeValue(o.out) || o.out.isEmpty()) return "--out prasa vērtību.";
        } else if (a.startsWith("--")) {
            return QString("Nezināma opcija: %1").arg(a);
        } else {
            positional << a;
        }
    }
    if (positional.isEmpty()) return "Jānorāda komanda un datu bāzes vieta.";
    o.command = positional[0];
    const bool twoPlaces = o.command == "backup" || o.command == "restore";
    const int places = int(positional.size()) - 1;
    // serve takes zero or one place, backup and restore two, every other command one. Example:
    // "serve" alone passes with places 0, while "check" alone fails.
    if (o.command == "serve" ? places > 1 : places != (twoPlaces ? 2 : 1))
        return twoPlaces ? QString("%1 prasa divas vietas.").arg(o.command)
                         : QString("Jānorāda komanda un datu bāzes vieta.");
    o.path = places > 0 ? positional[1] : QString();
    if (places > 1) o.second = positional[2];
    // restore is written FILE PATH; after the swap path holds the database and second the file, as
    // for backup.
    if (o.command == "restore") std::swap(o.path, o.second);  // PATH is the database
    const bool calendar = o.command == "calendar";
    const bool existing = o.command == "statistics" || o.command == "prepare" ||
                          o.command == "backup" || o.command == "restore" || o.command == "check" ||
                          o.command == "serve" || calendar;
    // The place count is checked first, so an unknown command with the wrong number of places gets
    // the places message.
    if (o.command != "create" && o.command != "demo" && !existing)
        return QString("Nezināma komanda: %1").arg(o.command);
    if (o.replace && o.command != "restore") return "--replace der tikai komandai restore.";
    if (o.keep > 0 && o.command != "backup" && o.command != "serve")
        return "--keep der tikai komandām backup un serve.";
    if ((o.newPassword || !o.backupDir.isEmpty()) && o.command != "serve")
        return "--new-password un --backup-dir der tikai komandai serve.";
    // The calendar options must be present exactly when the command is calendar; the next check
    // then demands all three.
    if (calendar != (o.agent > 0 || o.days > 0 || !o.out.isEmpty()))
        return calendar ? QString("calendar prasa --agent, --days un --out.")
                        : QString("--agent, --days un --out der tikai komandai calendar.");
    if (calendar && (o.agent <= 0 || o.days <= 0 || o.out.isEmpty()))
        return "calendar prasa --agent, --days un --out.";
    // Commands on an existing database refuse --admin-password and the demo options; --today is
    // allowed only for calendar.
    if (existing && (args.contains(kAdminOption) || (o.today.isValid() && !calendar) ||
                     args.contains("--size") || args.contains("--seed")))
        return QString("--admin-password, --size, --seed un --today neder komandai %1.")
            .arg(o.command);
    if (o.check && o.command != "prepare") return "--check der tikai komandai prepare.";
    if (o.command == "create" &&
        (o.today.isValid() || args.contains("--size") || args.contains("--seed")))
        return "--size, --seed un --today der tikai komandai demo.";
    return {};
}

// Fills in the passwords not given on the command line: a line of standard
// input for each "-" (in the order of the options), then the environment.
// Returns an error text, or empty on success.
QString readPasswords(Options& o, const ToolInput& input) {
    // One line per "-" option, in the order of fromStdin. Without a reader, or at end of input,
    // the line is missing; an empty line is refused.
    for (const QString& option : o.fromStdin) {
        const std::optional<QString> line =
            input.readLine
                ? input.readLine(option == kAdminOption ? "ADMIN parole" : "Servera parole")
                : std::nullopt;
        if (!line) return QString("%1 -: standarta ievadē nav rindas ar paroli.").arg(option);
        if (line->isEmpty())
            return QString("%1 -: standarta ievadē nolasītā parole ir tukša.").arg(option);
        (option == kAdminOption ? o.adminPassword : o.dbPassword) = *line;
    }
    // The environment is read only for an option not given at all; an unset variable gives an
    // empty password.
    auto fromEnvironment = [&](const char* option, const char* variable, QString& target) {
        if (!o.onCommandLine.contains(option) && !o.fromStdin.contains(option))
            target = input.environment.value(variable);
    };
    fromEnvironment(kAdminOption, kAdminVariable, o.adminPassword);
    fromEnvironment(kDbOption, kDbVariable, o.dbPassword);
    return {};
}

// Fills a new database with the demo firm, reporting progress and duration.
int fillDemo(db::Database& database, const Options& o, const QString& password, QTextStream& out,
             QTextStream& err) {
    // The date printed and the date given to DemoData are the same one.
    const QDate today = o.today.isValid() ? o.today : QDate::currentDate();
    out << "Demo dati (" << demoSizeName(o.size) << ", seed " << o.seed << ", šodiena "
        << today.toString("dd.MM.yyyy") << ")...\n";
    out.flush();
    QElapsedTimer timer;
    timer.start();
    DemoData demo(database, o.size, o.seed, today);
    demo.setUserPassword(password);
    demo.setProgress([&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    int indexes = 0;
    // Generation and the statistics share one try, so a DbError in either returns 1 and the caller
    // then removes a local file.
    try {
        demo.generate();
        // The indexes were made on empty tables: their statistics are taken
        // again over the rows just written.
        indexes = schema::updateIndexStatistics(database).counted;
    } catch (const db::DbError& e) {
        err << "Neizdevās aizpildīt demo datus: " << e.message() << "\n";
        err.flush();
        return 1;
    }
    int rows = 0;
    for (const auto& [table, count] : demo.rowCounts()) rows += count;
    // A table without rows written counts as 0.
    const auto count = [&](const char* table) {
        const auto it = demo.rowCounts().find(QString::fromLatin1(table));
        return it == demo.rowCounts().end() ? 0 : it->second;
    };
    out << "Servisa pieteikumi: " << count("O_SERVIS_PIET")
        << ", izpildes lapas un dienas atzīmes: " << count("O_SERVIS_IZP")
        << ", realizācijas pieteikumi: " << count("O_REALIZ_PIET")
        << ", dokumenti: " << count("O_DOKREG_HEAD") << "; kopā rindas: " << rows << "\n";
    // One user of each role is enough to try the rights.
    QStringList users, roles;
    // For each role, only the first user listed with it is shown.
    for (const auto& [name, role] : demo.users()) {
        if (roles.contains(role)) continue;
        roles << role;
        users << name + " (" + role + ")";
    }
    out << "Demo lietotāji: " << demo.users().size() << ", parole tāda pati kā ADMIN; piemēram "
        << users.join(", ") << "\n";
    out << "Indeksu statistika pārrēķināta: " << indexes << " indeksi\n";
    out << "Laiks: " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    out.flush();
    return 0;
}

// The user is set only when --db-user was given; otherwise ConnectParams keeps its own default.
db::ConnectParams existingDatabase(const Options& o) {
    db::ConnectParams params;
    params.location = o.path;
    if (!o.dbUser.isEmpty()) params.user = o.dbUser;
    params.password = o.dbPassword;
    return params;
}

// Computes the statistics of the program's indexes and of the indexes of the
// tables it writes; an index that cannot be done now is named and the others
// go on.
int updateStatistics(const Options& o, QTextStream& out, QTextStream& err) {
    try {
        const std::unique_ptr<db::Database> database = db::Database::attach(existingDatabase(o));
        const schema::StatisticsResult result = schema::updateIndexStatistics(*database);
        // A failure for one index is a warning only; the command still returns 0.
        for (const QString& failure : result.failures)
            err << "Brīdinājums: indeksa statistika nav pārrēķināta: " << failure << "\n";
        err.flush();
        // Detached inside the try so that an error on closing is reported like any other.
        database->detach();
        out << "Indeksu statistika pārrēķināta: " << result.counted << " indeksi (" << o.path
            << ")\n";
        out.flush();
        return 0;
    } catch (const db::DbError& e) {
        err << "Neizdevās pārrēķināt indeksu statistiku: " << e.message() << "\n";
        err.flush();
        return 1;
    }
}

// Makes an existing database ready for the program (or, with --check, only
// says what that would do).
int prepare(const Options& o, QTextStream& out, QTextStream& err) {
    try {
        const std::unique_ptr<db::Database> database = db::Database::attach(existingDatabase(o));
        // The plan is made before anything changes; a refusal returns 1.
        const schema::PreparePlan plan = schema::PlanPreparation(*database);
        if (!plan.refusal.isEmpty()) {
            err << plan.refusal << "\n";
            err.flush();
            return 1;
        }
        for (const QString& note : plan.notes) err << "Brīdinājums: " << note << "\n";
        err.flush();
        // Three outcomes: nothing to do, a list only with --check, or the actions run with each
        // one printed as it starts.
        if (plan.changesNothing()) {
            out << "Datu bāze jau ir sagatavota (versija " << plan.fromVersion
                << "); nekas nav jāmaina.\n";
        } else if (o.check) {
            out << "Pārbaude: prepare izdarītu (datu bāzes versija " << plan.fromVersion << "):\n";
            for (const auto& action : plan.actions) out << "  " << action.text << "\n";
        } else {
            schema::RunPreparation(*database, plan, [&out](const QString& text) {
                out << "  " << text << "\n";
                out.flush();
            });
            out << "Datu bāze sagatavota: versija " << schema::kOwnObjectsVersion << " (" << o.path
                << ")\n";
        }
        out.flush();
        database->detach();
        return 0;
    } catch (const db::DbError& e) {
        err << "Datu bāze nav sagatavota, nekas nav mainīts: " << e.message() << "\n";
        err.flush();
        return 1;
    }
}

// Writes the agent's plan for the days from today as an iCalendar file, the
// whole file or none.
int writeCalendar(const Options& o, QTextStream& out, QTextStream& err) {
    const QDate from = o.today.isValid() ? o.today : QDate::currentDate();
    // The range includes both ends: --days 1 gives from == to, and --days 7 from the 1st ends on
    // the 7th.
    const QDate to = from.addDays(o.days - 1);
    QByteArray file;
    try {
        const std::unique_ptr<db::Database> database = db::Database::attach(existingDatabase(o));
        file = planning::AgentCalendarFile(*database, o.agent, from, to,
                                           QDateTime::currentDateTimeUtc());
        database->detach();
    } catch (const db::DbError& e) {
        err << "Kalendārs nav uzrakstīts: " << e.message() << "\n";
        err.flush();
        return 1;
    } catch (const calendar::CalendarError& e) {
        err << "Kalendārs nav uzrakstīts: " << e.what() << "\n";
        err.flush();
        return 1;
    }
    // QSaveFile writes to a temporary file and renames it on commit, so the target is either the
    // whole new file or left as it was.
    QSaveFile target(o.out);
    if (!target.open(QIODevice::WriteOnly) || target.write(file) != file.size() ||
        !target.commit()) {
        err << "Neizdevās ierakstīt failu " << o.out << ": " << target.errorString() << "\n";
        err.flush();
        return 1;
    }
    out << "Kalendārs ierakstīts: " << o.out << " (" << from.toString("dd.MM.yyyy") << " - "
        << to.toString("dd.MM.yyyy") << ")\n";
    out.flush();
    return 0;
}

}  // namespace

// Same parsing and password reading as runDbTool, without running the command; onCommandLine is
// handed back so the caller can warn about those options.
QString resolvePasswords(const QStringList& args, const ToolInput& input,
                         ToolPasswords& passwords) {
    Options o;
    QString error = parse(args, o);
    if (error.isEmpty()) error = readPasswords(o, input);
    if (!error.isEmpty()) return error;
    passwords = {o.adminPassword, o.dbPassword, o.onCommandLine};
    return {};
}

ToolInput processInput() {
    ToolInput input;
    input.environment = QProcessEnvironment::systemEnvironment();
    input.readLine = [](const QString& what) -> std::optional<QString> {
        // Echo is turned off only when standard input is a terminal and its settings can be read;
        // the prompt then goes to standard error.
        const bool terminal = ::isatty(STDIN_FILENO) == 1;
        termios saved{};
        if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
            std::cerr << what.toStdString() << ": " << std::flush;
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
        std::string line;
        const bool got = bool(std::getline(std::cin, line));
        // The user's Enter was not echoed, so the line is ended here after echo is restored.
        if (terminal) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
            std::cerr << std::endl;
        }
        // End of input gives no line; a trailing carriage return from CRLF input is dropped.
        if (!got) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return QString::fromStdString(line);
    };
    return input;
}

QString checkNewLocalPath(const QString& path) {
    const QFileInfo info(path);
    // A symbolic link, even one whose target is missing (exists() follows
    // the link and says false): the engine would create the file at the
    // link's target, wherever that points.
    if (info.isSymLink())
        return QString("Norādītā vieta ir simboliska saite (uz %1), datu bāze netiek veidota: %2")
            .arg(info.symLinkTarget(), path);
    // Neither create nor demo writes over an existing file.
    if (info.exists()) return QString("Fails jau eksistē: %1").arg(path);
    // The folder must already exist; it is not created.
    if (!info.absoluteDir().exists())
        return QString("Mape neeksistē: %1").arg(info.absoluteDir().path());
    return {};
}

// Uses the real environment and standard input.
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err) {
    return runDbTool(args, out, err, processInput());
}

int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err, const ToolInput& input) {
    Options o;
    const QString usageError = parse(args, o);
    if (!usageError.isEmpty()) {
        err << usageError << "\n" << kUsage;
        err.flush();
        return 2;
    }
    // parse has already refused unknown commands, so every command except create and demo works on
    // an existing database.
    const bool existing = o.command != "create" && o.command != "demo";
    // Only local files are checked here; a server:path location is left to the server.
    if (!existing && !db::Database::isServerLocation(o.path)) {
        const QString problem = checkNewLocalPath(o.path);
        if (!problem.isEmpty()) {
            err << problem << "\n";
            err.flush();
            return 1;
        }
    }
    // Passwords are read after the path check, so a refused path never prompts for one.
    const QString inputError = readPasswords(o, input);
    if (!inputError.isEmpty()) {
        err << inputError << "\n";
        err.flush();
        return 2;
    }
    // One warning for each password option whose value was given literally on the command line.
    for (const QString& option : o.onCommandLine)
        err << "Brīdinājums: " << option
            << " komandrindā redz visi šī datora lietotāji (procesu sarakstā); drošāk "
            << (option == kAdminOption ? kAdminVariable : kDbVariable) << " vai " << option
            << " -.\n";
    err.flush();
    if (o.command == "statistics") return updateStatistics(o, out, err);
    if (o.command == "prepare") return prepare(o, out, err);
    if (o.command == "backup") {
        BackupOptions options;
        // "Not given" (-1) is passed on as 0.
        options.keep = std::max(o.keep, 0);
        return backupDatabase(existingDatabase(o), o.second, options, out, err);
    }
    // After the swap in parse, second is the backup file and path the database.
    if (o.command == "restore")
        return restoreDatabase(o.second, existingDatabase(o), o.replace, out, err);
    if (o.command == "check") return checkDatabase(existingDatabase(o), out, err);
    if (o.command == "serve") {
        ServeOptions options;
        options.database = o.path;
        // For serve, --db-password is the SYSDBA password; the folder and keep are set only when
        // given, so ServeOptions keeps its own defaults otherwise.
        options.sysdbaPassword = o.dbPassword;
        if (!o.backupDir.isEmpty()) options.backupFolder = o.backupDir;
        if (o.keep > 0) options.keep = o.keep;
        options.newPassword = o.newPassword;
        return runServe(options, out, err);
    }
    if (o.command == "calendar") return writeCalendar(o, out, err);
    // Only create and demo reach this point. Without an admin password one is generated and
    // printed; a given one is uppercased.
    const bool generated = o.adminPassword.isEmpty();
    const QString adminPassword =
        generated ? security::generatePassword() : o.adminPassword.toUpper();
    db::ConnectParams params;
    params.location = o.path;
    if (!o.dbUser.isEmpty()) params.user = o.dbUser;
    params.password = o.dbPassword;
    std::unique_ptr<db::Database> database;
    try {
        database = schema::createDatabase(params, adminPassword);
    } catch (const db::DbError& e) {
        err << "Neizdevās izveidot datu bāzi: " << e.message() << "\n";
        err.flush();
        return 1;
    }
    out << "Datu bāze izveidota: " << o.path << "\n";
    if (generated) out << "ADMIN password: " << adminPassword << "\n";
    out.flush();
    if (o.command == "demo") {
        const int code = fillDemo(*database, o, adminPassword, out, err);
        if (code != 0) {
            // The database is closed before its file is removed.
            database.reset();
            // A half-filled demo is of no use; a local file goes away so that
            // the next attempt starts afresh.
            if (!db::Database::isServerLocation(o.path)) QFile::remove(o.path);
            return code;
        }
    }
    try {
        // An error while closing still makes the command fail with 1, after the database was
        // created and reported.
        database->detach();
    } catch (const db::DbError& e) {
        err << "Neizdevās aizvērt datu bāzi: " << e.message() << "\n";
        err.flush();
        return 1;
    }
    return 0;
}

}  // namespace dx::tools
