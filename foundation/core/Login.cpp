#include "core/Login.h"

#include <QFile>
#include <QStandardPaths>

#include "core/DatabaseInUse.h"
#include "core/Passwords.h"
#include "core/TData.h"
#include "core/TypedYears.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "schema/OwnObjects.h"
#include "security/TextCoding.h"
#include "settings/SettingsStore.h"
#include "util/Text.h"

namespace dx::core {

namespace databases {

const char kSection[] = "Bazes";

QString DefaultLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           "/Pelnaks/Dorvinex/dorvinex.fdb";
}

QStringList Labels() {
    QStringList labels = settings::ReadSettingNames(kSection);
    if (labels.isEmpty()) {
        settings::WriteSettingString(DefaultLocation(), "DX_DB", kSection);
        labels = settings::ReadSettingNames(kSection);
    }
    std::sort(labels.begin(), labels.end(),
              [](const QString& a, const QString& b) { return util::LatvianCompare(a, b) < 0; });
    return labels;
}

QString Location(const QString& label) {
    if (label.isEmpty()) return {};
    return settings::ReadSettingString(label, kSection);
}

}  // namespace databases

namespace {

// Writes the password of user `isn` again after a successful login (a hash
// not kept yet, of fewer iterations, or a PASWORD that does not match the
// setting). Never stops the login: what cannot be written now is written at
// a later one.
void RewritePassword(db::Database& db, int isn, const QString& password, bool codedPasswords) {
    try {
        data::WriteAndCommit(db, [&] { WritePassword(db, isn, password, codedPasswords); });
    } catch (const std::exception&) {
    }
}

}  // namespace

QString ExistenceCheckPath(const QString& location) {
    if (location.startsWith('/') || location.startsWith('\\')) return location;
    if (location.size() > 1 && location[1] == ':') return location;
    if (!location.contains(':')) return location;  // a bare relative file name
    return {};
}

LoginAttempt Login(TData& data, const QString& location, const QString& user,
                   const QString& password) {
    Session& session = data.session();
    session.IsAdmin = false;

    if (location.trimmed().isEmpty()) return {LoginOutcome::DatabaseMissing, {}};
    const QString checkPath = ExistenceCheckPath(location);
    if (!checkPath.isEmpty() && !QFile::exists(checkPath)) return {LoginOutcome::DatabaseMissing, {}};

    try {
        data.Connect(location);
    } catch (const db::DbError& e) {
        if (OpenInAnotherProgram(e, location)) return {LoginOutcome::DatabaseInUse, e.message()};
        return {LoginOutcome::ConnectFailed, e.message(), db::ConnectionAdvice(e)};
    }

    schema::OwnObjects objects;
    try {
        objects = schema::ReadOwnObjects(data.Database());
    } catch (const db::DbError& e) {
        return {LoginOutcome::ConnectFailed, e.message()};
    }
    if (const QString newer = schema::NewerDatabaseText(objects); !newer.isEmpty())
        return {LoginOutcome::DatabaseTooNew, newer};

    StoredPassword stored;
    QString rights;
    bool found = false;
    try {
        db::Statement select(data.Database(),
                             "SELECT ISN, ISAGENTS, GNOS, PASWORD, DX_IESPEJAS, ISAGENTI, "
                             "AIZLIEGTCENAS, SHOWDISABLED FROM O_USERS WHERE GNOS=:GNOS");
        const QString coded = security::CodeText(user);
        // A name longer than the column (one byte a character in windows-1257)
        // names no user; the server would refuse it with a truncation error.
        if (coded.size() <= select.field(select.fieldIndex("GNOS")).size) {
            select.set("GNOS", coded);
            select.execute();
            found = select.next();
        }
        session.ShowDisabled = found && select.value("SHOWDISABLED").toString() == "T";
        session.AllowedAgents = found ? select.value("ISAGENTI").toString() : QString();
        session.ForbiddenPrices = found ? select.value("AIZLIEGTCENAS").toString() : QString();
        const QVariant agent = found ? select.value("ISAGENTS") : QVariant();
        session.AgentIsn = agent.isNull() ? -1 : agent.toInt();
        if (found) {
            stored.userIsn = select.value("ISN").toInt();
            stored.pasword = select.value("PASWORD").toString();
            rights = select.value("DX_IESPEJAS").toString();
        }
        select.close();
        if (found && objects.prepared()) stored.hash = ReadPasswordHash(data.Database(), stored.userIsn);
    } catch (const db::EncodingError&) {
        // A name with a character the database cannot hold names no user.
        found = false;
    } catch (const db::DbError& e) {
        return {LoginOutcome::ConnectFailed, e.message()};
    }
    if (!found) return {LoginOutcome::UnknownUser, {}};
    if (!PasswordMatches(stored, password, objects.codedPasswords))
        return {LoginOutcome::WrongPassword, {}};

    try {
        session.OrgName = data.ReadN_ISI().value("ISIORGNOS").toString().toUpper();
    } catch (const db::DbError& e) {
        return {LoginOutcome::ConnectFailed, e.message()};
    }
    session.IsAdmin = user == "ADMIN";
    session.UserName = user;
    session.RightsMatrix.ParseRights(rights, session.IsAdmin);
    // A database not prepared has nowhere to keep a hash: the coded password
    // stays as the warehouse program wrote it.
    if (objects.prepared() && PasswordNeedsWriting(stored, password, objects.codedPasswords))
        RewritePassword(data.Database(), stored.userIsn, password, objects.codedPasswords);
    settings::SetDatabaseScope(location);
    try {
        util::SetTypedYears(ReadTypedYears(data.Database()));
    } catch (const db::DbError& e) {
        return {LoginOutcome::ConnectFailed, e.message()};
    }
    return {LoginOutcome::LoggedIn, {}};
}

}  // namespace dx::core
