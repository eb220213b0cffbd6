#include "tools/dorvinex-db/DbTool.h"

#include <QDir>
#include <QFileInfo>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/schema/Schema.h"
#include "core/security/PasswordHash.h"

namespace dx::tools {
namespace {

const char kUsage[] =
    "Lietošana:\n"
    "  dorvinex-db create PATH [--admin-password P] [--db-user U] [--db-password P]\n"
    "PATH ir lokāls fails (iebūvētais dzinējs) vai serveris:ceļš (Firebird serveris).\n";

struct Options {
    QString command;
    QString path;
    QString adminPassword;
    QString dbUser;
    QString dbPassword;
};

// Parses the arguments; returns an error text, or empty on success.
QString parse(const QStringList& args, Options& o) {
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto takeValue = [&](QString& target) -> bool {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        if (a == "--admin-password") {
            if (!takeValue(o.adminPassword)) return "--admin-password prasa vērtību.";
        } else if (a == "--db-user") {
            if (!takeValue(o.dbUser)) return "--db-user prasa vērtību.";
        } else if (a == "--db-password") {
            if (!takeValue(o.dbPassword)) return "--db-password prasa vērtību.";
        } else if (a.startsWith("--")) {
            return QString("Nezināma opcija: %1").arg(a);
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) return "Jānorāda komanda un datu bāzes vieta.";
    o.command = positional[0];
    o.path = positional[1];
    if (o.command != "create") return QString("Nezināma komanda: %1").arg(o.command);
    return {};
}

}  // namespace

QString checkNewLocalPath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return QString("Fails jau eksistē: %1").arg(path);
    if (!info.absoluteDir().exists())
        return QString("Mape neeksistē: %1").arg(info.absoluteDir().path());
    return {};
}

int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err) {
    Options o;
    const QString usageError = parse(args, o);
    if (!usageError.isEmpty()) {
        err << usageError << "\n" << kUsage;
        err.flush();
        return 2;
    }
    if (!db::Database::isServerLocation(o.path)) {
        const QString problem = checkNewLocalPath(o.path);
        if (!problem.isEmpty()) {
            err << problem << "\n";
            err.flush();
            return 1;
        }
    }
    const bool generated = o.adminPassword.isEmpty();
    const QString adminPassword = generated ? security::generatePassword() : o.adminPassword.toUpper();
    db::ConnectParams params;
    params.location = o.path;
    if (!o.dbUser.isEmpty()) params.user = o.dbUser;
    params.password = o.dbPassword;
    try {
        auto database = schema::createDatabase(params, adminPassword);
        database->detach();
    } catch (const db::DbError& e) {
        err << "Neizdevās izveidot datu bāzi: " << e.message() << "\n";
        err.flush();
        return 1;
    }
    out << "Datu bāze izveidota: " << o.path << "\n";
    if (generated) out << "ADMIN password: " << adminPassword << "\n";
    out.flush();
    return 0;
}

}  // namespace dx::tools
