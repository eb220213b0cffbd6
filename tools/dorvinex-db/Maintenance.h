#pragma once

#include <QString>
#include <QTextStream>
#include <functional>

#include "db/Database.h"

namespace dx::tools {

/// The database's maintenance: a backup proven to restore, a restore that
/// never damages a database in use, and a validation. Each runs through the
/// engine's services (the server's for "server:path", the embedded engine's
/// for a local file). The backup and restore files, and a server's database
/// file, are paths on this computer: for a server database the tool runs on
/// the server's computer (as the nightly backup does).
///
/// Each writes what it does to `out` and what went wrong to `err`, and
/// returns the exit code: 0 success, 1 failure.

struct BackupOptions {
    /// Keep only the newest `keep` backups (*.fbk.gz) of the backup's
    /// folder after a good backup; 0 keeps all.
    int keep = 0;
    /// Runs on the restored scratch database before it is compared with the
    /// source (for tests that damage it).
    std::function<void(const db::ConnectParams& scratch)> beforeCompare;
};

/// Backs up `source` into `file` (or, when `file` is a folder, into a new
/// file "dorvinex-YYYYMMDD-HHMMSS.fbk.gz" in it): the engine's online backup
/// in its own snapshot, compressed with gzip into a temporary file beside
/// `file`, restored into a scratch database by the embedded engine and
/// compared with the source: every table's count of rows with the count the
/// backup wrote in its snapshot, and the program's own tables (DX_...) with
/// their checksum. Only a backup that passes is renamed to `file`; it is then
/// recorded in the source (schema::RecordBackup) and the older backups beyond
/// `keep` go.
int backupDatabase(const db::ConnectParams& source, const QString& file,
                   const BackupOptions& options, QTextStream& out, QTextStream& err);

/// Restores the backup `file` (gzip-compressed or not) into `target`: refuses
/// an existing target unless `replace`, and refuses to replace a database any
/// program has open (the engine's lock on the file, which an embedded
/// program and a server hold while a database is attached). Restores into a
/// temporary file beside the target, checks the result's version of the
/// program's objects (a newer one is refused; one not prepared is named),
/// then renames it to the target while holding the file's lock, so no engine
/// can open the old file meanwhile.
int restoreDatabase(const QString& file, const db::ConnectParams& target, bool replace,
                    QTextStream& out, QTextStream& err);

/// Validates the database: every page (the engine's full validation, as
/// gfix -v -full -n does, the system tables, index pages and index roots
/// included) when no one has it open, and the engine's online validation of
/// the tables and their indexes, which names the damaged tables. The result
/// in Latvian with the engine's lines after it: 0 sound, 1 on any error found
/// or when it cannot be checked, 2 when only the online validation could run
/// (the database is in use) and found nothing, saying what was not checked.
int checkDatabase(const db::ConnectParams& database, QTextStream& out, QTextStream& err);

/// Whether the full validation's lines (its error's text) report errors.
bool FullValidationFound(const QStringList& engineLines);
/// The full validation's findings in Latvian: "indeksu lapu kļūdas: 1".
QStringList FullValidationFindings(const QStringList& engineLines);

/// The counts of a validation report's lines: tables checked and errors.
struct ValidationSummary {
    int tables = 0;
    QStringList errors;  ///< the report's lines that name errors
};
ValidationSummary summariseValidation(const QStringList& lines);

/// Why a restore the engine refused did not run: a folder the engine cannot
/// create the database in (naming the folder and the server's user), else a
/// backup that may be damaged or incomplete; the engine's text after it.
QString RestoreFailureText(const QString& backup, const QString& folder,
                           const QString& engineText);

/// Whether another process holds the engine's lock on the database file at
/// `path` (an attachment by an embedded program or a server). Tries for
/// `waitMs`, as a server closes a database shortly after its last detach.
bool databaseFileInUse(const QString& path, int waitMs = 3000);

}  // namespace dx::tools
