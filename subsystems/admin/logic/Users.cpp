/*
 * Lists, reads, checks, writes and deletes the users of O_USERS for the rights editor. Names are
 * stored coded (security::CodeText/DecodeText), so SQL compares coded names and sorting happens
 * after decoding. The usual path is ReadUser, then CheckSave, then SaveUser, which verifies the
 * row against `asRead`, writes and commits in one step, then reads the user again.
 * RefreshSessionFrom then carries the saved values into the session when the saved user is the
 * logged-in one. A password is written only when one is typed, and only on a database whose own
 * objects are prepared. DeleteUser also removes the stored hash there.
 */
#include "admin/logic/Users.h"

#include <algorithm>

#include "core/Passwords.h"
#include "core/Session.h"
#include "data/ConflictCheck.h"
#include "data/Field.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "schema/OwnObjects.h"
#include "security/TextCoding.h"
#include "util/Text.h"

namespace dx::admin {
namespace {

// The columns a save writes, compared with what was read before it does.
const char* const kWrittenColumns[] = {"AIZLIEGTCENAS", "GNOS",        "ISAGENTI",
                                       "ISAGENTS",      "DX_IESPEJAS", "SHOWDISABLED"};

}  // namespace

QList<UserEntry> ListUsers(db::Database& db) {
    QList<UserEntry> out;
    db::Statement select(db, "SELECT ISN, GNOS FROM O_USERS");
    select.execute();
    // Each name is decoded here, because the coded text is what the table holds.
    while (select.next())
        out.append({select.value(0).toInt(), security::DecodeText(select.value(1).toString())});
    // The coded names do not sort as the plain ones: sort here.
    std::sort(out.begin(), out.end(), [](const UserEntry& a, const UserEntry& b) {
        const int c = util::LatvianCompare(a.name, b.name);
        // Names that compare equal are ordered by key, so the list order does not depend on the
        // row order the database returns.
        return c != 0 ? c < 0 : a.isn < b.isn;
    });
    return out;
}

UserRecord ReadUser(db::Database& db, int isn) {
    UserRecord user;
    db::Statement select(db,
                         "SELECT ISN, ISAGENTS, GNOS, DX_IESPEJAS, ISAGENTI, "
                         "AIZLIEGTCENAS, SHOWDISABLED FROM O_USERS WHERE ISN = :ISN");
    select.set("ISN", isn);
    select.execute();
    // With no row, the result keeps key 0 and an empty `asRead`.
    if (select.next()) {
        user.isn = select.value("ISN").toInt();
        user.agent = select.value("ISAGENTS");
        user.name = security::DecodeText(select.value("GNOS").toString());
        user.rights = select.value("DX_IESPEJAS").toString();
        user.agents = select.value("ISAGENTI").toString();
        user.prices = select.value("AIZLIEGTCENAS").toString();
        // Only "T" counts as shown; null or any other text reads as false.
        user.showDisabled = select.value("SHOWDISABLED").toString() == "T";
        // The keys are the same columns the save writes, so the conflict check compares like with
        // like.
        for (const char* column : kWrittenColumns) user.asRead[column] = select.value(column);
    }
    select.close();
    return user;
}

UserRecord NewUser() {
    UserRecord user;
    core::Rights none;
    // Rights parsed from an empty string, not as administrator, and built back into their string
    // form: every right off.
    none.ParseRights({}, false);
    user.rights = none.BuildRights();
    return user;
}

bool CanAdminister(const core::Session& session) { return session.MayAdminister(); }

// The comparison is in upper case, so "admin" and "Admin" also count as the administrator.
bool NameEditable(const QString& storedName) { return storedName.toUpper() != kAdminName; }

// Checks run in order: empty, administrator, self. The self comparison is exact, including case.
util::CheckResult CanDelete(const QString& name, const QString& self) {
    if (name.isEmpty()) return util::CheckResult::Error("Nav izvēlēts lietotājs.");
    if (name.toUpper() == kAdminName)
        return util::CheckResult::Error("Tas ir ADMIN lietotājs, to nevar izdzēst!");
    if (name == self)
        return util::CheckResult::Error(
            "Lietotājs nevar izdzēst pats sevi, kamēr strādā programmā.");
    return util::CheckResult::Ok();
}

util::CheckResult CheckSave(db::Database& db, const UserRecord& user, const QString& typedPassword) {
    // A null agent or a key of 0 or less is refused.
    if (user.agent.isNull() || user.agent.toInt() <= 0)
        return util::CheckResult::Error("Kļūda. Vajag norādīt aģentu!", "dblcbAgenti");
    const QString name = user.name.trimmed();
    if (name.isEmpty()) return util::CheckResult::Error("Vajag norādīt lietotāja vārdu!", "VardsEd");
    // For an existing user, an empty password is allowed and keeps the stored one.
    if (user.isn == 0 && typedPassword.isEmpty())
        return util::CheckResult::Error("Vajag norādīt lietotāja paroli!", "ParoleEd");
    if (!typedPassword.isEmpty() && !schema::ReadOwnObjects(db).prepared())
        return util::CheckResult::Error("Paroli nevar saglabāt. " + schema::PrepareCommandText(),
                                        "ParoleEd");
    // Looks for the trimmed name in coded form among the other users' rows, excluding the user's
    // own key.
    db::Statement taken(db, "SELECT COUNT(*) FROM O_USERS WHERE GNOS = :GNOS AND ISN <> :ISN");
    taken.set("GNOS", security::CodeText(name)).set("ISN", user.isn);
    if (taken.scalar().toInt() > 0)
        return util::CheckResult::Error("Lietotājs ar šādu vārdu jau ir!", "VardsEd");
    return util::CheckResult::Ok();
}

void SaveUser(db::Database& db, UserRecord& user, const QString& typedPassword) {
    // Read once, before the transaction. Its `codedPasswords` flag later decides how WritePassword
    // stores the hash.
    const schema::OwnObjects objects = schema::ReadOwnObjects(db);
    // The program keeps its hash in a table of its own; a database without
    // it cannot take a new password yet.
    if (!typedPassword.isEmpty() && !objects.prepared())
        throw data::DataError("Paroli nevar saglabāt. " + schema::PrepareCommandText());
    // The stored row is read first so that the administrator's stored name can override the edited
    // one.
    UserRecord stored = user.isn ? ReadUser(db, user.isn) : UserRecord();
    QString name = user.name.trimmed();
    // When the stored name is the administrator's (in any case), the typed name is dropped.
    if (user.isn && !NameEditable(stored.name)) name = stored.name;
    int isn = user.isn;
    data::WriteAndCommit(db, [&] {
        // A new user has nothing read to compare with, so only an update is checked for conflicts.
        const bool inserting = isn == 0;
        if (inserting)
            isn = db::NewKey(db, "O_USERS");
        else
            data::ConflictCheck::VerifyUnchanged(db, "O_USERS", "ISN", isn, user.asRead);
        const char* sql =
            inserting ? "INSERT INTO O_USERS (ISN, AIZLIEGTCENAS, GNOS, ISAGENTI, ISAGENTS, "
                        "DX_IESPEJAS, SHOWDISABLED) VALUES (:ISN, :AIZLIEGTCENAS, :GNOS, "
                        ":ISAGENTI, :ISAGENTS, :DX_IESPEJAS, :SHOWDISABLED)"
                      : "UPDATE O_USERS SET AIZLIEGTCENAS = :AIZLIEGTCENAS, GNOS = :GNOS, "
                        "ISAGENTI = :ISAGENTI, ISAGENTS = :ISAGENTS, DX_IESPEJAS = :DX_IESPEJAS, "
                        "SHOWDISABLED = :SHOWDISABLED WHERE ISN = :ISN";
        db::Statement write(db, QString::fromLatin1(sql));
        // Both statements take the same bindings. SHOWDISABLED is written as "T" or "F", matching
        // what ReadUser tests.
        write.set("ISN", isn)
            .set("AIZLIEGTCENAS", user.prices)
            .set("GNOS", security::CodeText(name))
            .set("ISAGENTI", user.agents)
            .set("ISAGENTS", user.agent)
            .set("DX_IESPEJAS", user.rights)
            .set("SHOWDISABLED", user.showDisabled ? "T" : "F");
        write.execute();
        // Written in the same transaction as the user row, and upper-cased to match the login.
        if (!typedPassword.isEmpty())
            core::WritePassword(db, isn, typedPassword.toUpper(), objects.codedPasswords);
    });
    // The read gives a new user its key and a fresh `asRead` for the next save.
    user = ReadUser(db, isn);
}

void DeleteUser(db::Database& db, int isn) {
    const bool prepared = schema::ReadOwnObjects(db).prepared();
    data::WriteAndCommit(db, [&] {
        // The hash row goes first, in the same commit as the user row. On a database not prepared,
        // only the user row is deleted.
        if (prepared)
            db::Statement(db, "DELETE FROM DX_PAROLES WHERE ISUSERS = :ISN").set("ISN", isn).execute();
        db::Statement(db, "DELETE FROM O_USERS WHERE ISN = :ISN").set("ISN", isn).execute();
    });
}

void GiveRights(db::Database& db, int isn, const QString& rights, const QString& agents) {
    data::WriteAndCommit(db, [&] {
        // No conflict check is made here, and the forbidden prices and the own agent are left as
        // stored.
        db::Statement update(
            db, "UPDATE O_USERS SET DX_IESPEJAS = :DX_IESPEJAS, ISAGENTI = :ISAGENTI WHERE ISN = :ISN");
        update.set("DX_IESPEJAS", rights).set("ISAGENTI", agents).set("ISN", isn).execute();
    });
}

bool RefreshSessionFrom(core::Session& session, const QString& previousName,
                        const UserRecord& user) {
    // The match is on the name before the save. An empty session name never matches.
    if (session.UserName.isEmpty() || session.UserName != previousName) return false;
    session.UserName = user.name;
    session.AllowedAgents = user.agents;
    session.ForbiddenPrices = user.prices;
    // A null agent becomes -1 in the session.
    session.AgentIsn = user.agent.isNull() ? -1 : user.agent.toInt();
    session.ShowDisabled = user.showDisabled;
    // The session's administrator flag is passed on, so the rights are parsed for the logged-in
    // user as they were at login.
    session.RightsMatrix.ParseRights(user.rights, session.IsAdmin);
    return true;
}

}  // namespace dx::admin
