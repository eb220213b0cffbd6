#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

#include "db/Database.h"

namespace dx::tools {

/// The server user the program connects as and the role that holds its
/// rights: a later version widens the role's grants in one place.
inline constexpr char kProgramUser[] = "DORVINEX";
inline constexpr char kProgramRole[] = "DX_PROGRAMMA";

/// What setting up the program's user changed.
struct ProgramUserSetup {
    QStringList changes;  ///< each change made, in Latvian
    QString password;     ///< the new user's password; empty when the user existed
    bool changedNothing() const { return changes.isEmpty(); }
};

/// Makes the program's server user and its role on the database `db` is
/// attached to (as SYSDBA): the role when missing, the role's missing grants
/// (every table: SELECT, INSERT, UPDATE, DELETE; every view: SELECT; every
/// generator: USAGE; every procedure: EXECUTE), the user with a generated
/// password when missing (an existing user keeps its password unless
/// `newPassword`), and the role granted to the user. Only what is missing is
/// done, so a second run changes nothing. Commits. Throws db::DbError.
ProgramUserSetup SetUpProgramUser(db::Database& db, const QString& user = kProgramUser,
                                  bool newPassword = false);

/// The lines a workstation's settings file needs to reach the database.
QString WorkstationLines(const QString& location, const QString& user, const QString& password);

/// Whether `password` is the server's packaged default for SYSDBA: the
/// Firebird default "masterkey" (which Debian's package keeps when it was
/// never asked), or empty.
bool IsDefaultSysdbaPassword(const QString& password);

/// The SYSDBA password Debian's package keeps for maintenance scripts
/// (/etc/firebird/3.0/SYSDBA.password, ISC_PASSWORD=...); empty when the
/// file cannot be read or names none.
QString PackagedSysdbaPassword(const QString& file = "/etc/firebird/3.0/SYSDBA.password");

struct ServeOptions {
    QString database;        ///< a file to serve (copied into the data folder), or empty
    QString sysdbaPassword;  ///< empty: the environment or the package's file
    QString backupFolder = "/var/backups/dorvinex";
    int keep = 14;
    bool newPassword = false;
};

/// `dorvinex-db serve`, run as root on the server: installs and starts
/// Debian's firebird3.0-server when missing, lets it listen on the network,
/// puts the database under the server's data folder with the server's owner
/// and mode (a new one when none is given or found), prepares it, sets up
/// the program's user, writes the nightly backup's systemd service and timer
/// and their settings file (enabled when systemd runs), and prints the
/// workstations' lines. A second run changes nothing and says so.
int runServe(const ServeOptions& options, QTextStream& out, QTextStream& err);

}  // namespace dx::tools
