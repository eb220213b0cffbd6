#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "db/Database.h"

namespace dx::schema {

/// The program's own objects in a database it shares with other programs:
/// everything the program adds to the firm's database, each of its own name
/// and additive only (no shared column changes its type, no row of another
/// program is touched). A version row says which version of these objects a
/// database holds; `prepare` brings any earlier version up step by step.

/// The version of the program's objects this program makes and expects.
inline constexpr int kOwnObjectsVersion = 4;

/// What a database holds of the program's objects.
struct OwnObjects {
    /// The version row's version; 0 when the database was never prepared.
    int version = 0;
    /// The administrator's setting "the warehouse program reads the users'
    /// passwords": O_USERS.PASWORD keeps the coded password beside the
    /// program's own hash. True on a database not yet prepared.
    bool codedPasswords = true;
    bool prepared() const { return version > 0; }
};

/// Reads the version row (nothing of it on a database not prepared).
/// Throws db::DbError.
OwnObjects ReadOwnObjects(db::Database& db);

/// The last backup of the database proven to restore (`dorvinex-db backup`).
struct LastBackup {
    QDateTime time;  ///< when the backup was taken
    QString file;    ///< the backup file, as the backup command named it
    qint64 bytes = 0;
};
/// The last backup's row; nothing when no backup was recorded or the
/// database has no table for it (not prepared by this version). Throws
/// db::DbError.
std::optional<LastBackup> ReadLastBackup(db::Database& db);
/// Writes the last backup's row and commits it; false (nothing written) on
/// a database without the table. Throws db::DbError.
bool RecordBackup(db::Database& db, const LastBackup& backup);

/// Whether the database has the program's own table `table` (a "DX_"
/// name): the program's tables are read once a session (one statement) and
/// again only after a change of the definition through `db`. Throws
/// db::DbError.
bool OwnTableExists(db::Database& db, const QString& table);

/// The message of a database newer than the program, or empty text when
/// the program can work on it.
QString NewerDatabaseText(const OwnObjects& objects);
/// The text that names the command preparing a database, for the messages
/// of saves that need one of the program's objects.
QString PrepareCommandText();

/// One change `prepare` makes, named before it runs.
struct PrepareAction {
    QString text;  ///< what it does, in Latvian, e.g. "Tabula DX_PAROLES: ..."
    /// A definition statement (runs in the one definition transaction) or,
    /// when empty, `rows` runs in the rows transaction after it.
    QString definition;
    std::function<void(db::Database& db)> rows;
};

/// What `prepare` would do on a database.
struct PreparePlan {
    int fromVersion = 0;
    std::vector<PrepareAction> actions;
    /// Things named and left as they are (repeated request numbers).
    QStringList notes;
    /// Non-empty when the database must not be prepared by this program
    /// (made by a newer one); then `actions` is empty.
    QString refusal;
    bool changesNothing() const { return actions.empty(); }
};

/// The changes that bring the database to kOwnObjectsVersion: the version
/// row, the password table, the key generators started past MAX(ISN), the
/// shared key generators that lag behind moved past MAX(ISN), and the
/// indexes of the program's lists and checks where no index on the same
/// columns exists; the backups' record DX_KOPIJAS. `codedPasswords` is the setting a first
/// preparation writes (an existing version row keeps its own). Throws db::DbError.
PreparePlan PlanPreparation(db::Database& db, bool codedPasswords = true);

/// Runs a plan: every definition in one transaction, then the rows in a
/// second one, the version row last. When the definitions fail (a missing
/// right, an object in use) nothing is made; when the rows fail, the
/// objects just made are dropped again. `say` gets each action's text
/// before it runs. Throws db::DbError with the server's text.
void RunPreparation(db::Database& db, const PreparePlan& plan,
                    const std::function<void(const QString&)>& say = {});

/// The tables whose rows the program writes (and so whose indexes it keeps
/// up): its own and the shared ones it inserts into or updates.
const QStringList& WrittenTables();

}  // namespace dx::schema
