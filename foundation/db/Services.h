#pragma once

#include <QString>
#include <functional>

#include "db/Database.h"

namespace dx::db {

/// The Firebird services a maintenance command runs: backup, restore and
/// validation, each carried out by the engine itself (the server's for a
/// "server:path" location, the embedded engine's for a local file), as gbak
/// and gfix do through the same service calls.
///
/// Paths of backup files are the engine's: for a server they are paths on
/// the server's computer, which the server reads and writes itself.
class Services {
public:
    /// A line of the service's report, as it comes.
    using LineSink = std::function<void(const QString& line)>;
    /// A piece of a backup stream, as the engine sends it.
    using ByteSink = std::function<void(const char* data, int size)>;

    /// Attaches to the service manager of `params.location`'s engine with
    /// its user and password. Throws DbError when the engine refuses.
    explicit Services(const ConnectParams& params);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Writes an online backup of the database at `databasePath` (the
    /// engine's path, without the server) into `backupFile`, in the engine's
    /// own snapshot of the database. Its verbose report goes to `line` (the
    /// tables it writes and each one's count of records). Throws DbError
    /// with the service's text when it fails.
    void backup(const QString& databasePath, const QString& backupFile, const LineSink& line);
    /// Streams an online backup of the database at `databasePath` (the
    /// engine's path) to `sink`, in the engine's own snapshot: the engine
    /// writes no file. The engine gives no report with a streamed backup.
    /// Throws DbError with the service's text when it fails.
    void backupToStream(const QString& databasePath, const ByteSink& sink);
    /// Restores `backupFile` into a new database at `databasePath` (never
    /// over an existing file). Throws DbError.
    void restore(const QString& backupFile, const QString& databasePath, const LineSink& line);
    /// Validates the database online (its attachments may go on working);
    /// the report's lines go to `line`. Throws DbError when it cannot run.
    void validate(const QString& databasePath, const LineSink& line);
    /// Validates every page of the database, read-only (what gfix -v -full
    /// -n does): the system tables, the index pages and the index roots
    /// too. The engine runs it only on a database no one else has attached.
    /// Returns on a sound database; throws DbError whose text is the
    /// engine's (its summary of the errors found, or why it could not run).
    void validateFull(const QString& databasePath);

    /// The server part of a server location ("host" or "host/port"), empty
    /// for a local file.
    static QString serverOf(const QString& location);
    /// The database path of a location: the part after the server, or the
    /// whole of a local one.
    static QString pathOf(const QString& location);

private:
    void run(const QByteArray& request, const LineSink& line, const char* where);

    unsigned m_handle = 0;  // the engine's service handle
};

}  // namespace dx::db
