#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "util/CheckResult.h"

namespace dx::core {
struct Session;
}
namespace dx::db {
class Database;
}

namespace dx::admin {

/// One line of the user list: the key and the plain name.
struct UserEntry {
    int isn = 0;
    QString name;
};

/// A user of O_USERS as the rights editor holds it: the name plain, the
/// password only as its stored hash (never shown), the rights string and
/// the texts of the agent check list.
struct UserRecord {
    int isn = 0;  ///< 0 for a user not saved yet
    QString name;
    QVariant agent;          ///< ISAGENTS, null when none
    QString agents;          ///< ISAGENTI
    QString prices;          ///< AIZLIEGTCENAS
    QString rights;          ///< DX_IESPEJAS
    bool showDisabled = false;
    /// The written columns as they were read (empty for a new user): the
    /// save refuses to write over another administrator's change.
    QVariantMap asRead;
};

/// The caption of the administrator, whose name is fixed and who cannot be
/// deleted.
inline const QString kAdminName = QStringLiteral("ADMIN");
/// Widths of the name column and of the password field.
inline constexpr int kNameWidth = 100;
inline constexpr int kPasswordWidth = 19;

/// Every user, by plain name (in the name's order, without case).
QList<UserEntry> ListUsers(db::Database& db);
/// The user `isn`; isn 0 when there is none.
UserRecord ReadUser(db::Database& db, int isn);

/// A new user: no right granted; the administrator ticks what is needed.
UserRecord NewUser();

/// Whether `session` may change users: the administrator or a user with the
/// settings right.
bool CanAdminister(const core::Session& session);
/// Whether the stored name `name` may be changed (the administrator's not).
bool NameEditable(const QString& storedName);
/// Whether the user `name` may be deleted by the logged-in user `self`.
util::CheckResult CanDelete(const QString& name, const QString& self);

/// The save checks: an agent, a name not taken by another user, a password
/// for a new user, and a typed password only on a prepared database (its
/// hash needs DX_PAROLES; the message names the command that prepares it). `typedPassword` is what the password field holds.
util::CheckResult CheckSave(db::Database& db, const UserRecord& user, const QString& typedPassword);

/// Writes `user` and commits. A typed password is stored in its upper-case
/// form (the login upper-cases what is typed) as core::WritePassword does;
/// an empty one keeps the stored password. A typed password on a database
/// not prepared is refused (data::DataError naming the command that
/// prepares it). The administrator's name is kept whatever `user` says. A
/// new user gets its key (db::NewKey). A user another administrator changed
/// since `user` was read is not written (data::DataError with
/// data::kChangedByOthers). Throws db::DbError; nothing is written then.
void SaveUser(db::Database& db, UserRecord& user, const QString& typedPassword);

/// Deletes the user `isn` (and the hash the program keeps) and commits. Throws db::DbError.
void DeleteUser(db::Database& db, int isn);

/// Gives the user `isn` the rights string and the visible agents of another
/// (the forbidden prices and the own agent stay) and commits.
void GiveRights(db::Database& db, int isn, const QString& rights, const QString& agents);

/// After `user` was saved: when it is the logged-in user, the session takes
/// its rights, agents, forbidden prices, own agent and name. Returns whether
/// it was.
bool RefreshSessionFrom(core::Session& session, const QString& previousName,
                        const UserRecord& user);

}  // namespace dx::admin
