#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace dx::tools {

/// Where the tool finds the passwords its command line does not hold.
struct ToolInput {
    /// DX_ADMIN_PASSWORD and DX_DB_PASSWORD are read from here.
    QProcessEnvironment environment;
    /// One line of standard input without its line end, or nothing at the end
    /// of the input. `what` names the password, for a prompt on a terminal.
    std::function<std::optional<QString>(const QString& what)> readLine;
};

/// The process's own environment and standard input; on a terminal the line
/// is asked for on standard error and not echoed.
ToolInput processInput();

/// The passwords of a command line as the tool takes them.
struct ToolPasswords {
    QString admin;              ///< as given; empty: one is generated
    QString server;             ///< empty: left to the client library
    QStringList onCommandLine;  ///< the password options whose value is on the command line
};

/// Parses `args` as runDbTool does and takes the passwords from the command
/// line, standard input and the environment (see runDbTool). Returns the
/// error text of bad usage or of a missing or empty line of standard input,
/// or empty text on success.
QString resolvePasswords(const QStringList& args, const ToolInput& input, ToolPasswords& passwords);

/// The database tool's command line, without the program name:
///   create PATH [--admin-password P] [--db-user U] [--db-password P]
///   demo PATH [--size small|medium|large] [--seed N] [--today dd.mm.yyyy]
///             [--admin-password P] [--db-user U] [--db-password P]
///   prepare PATH [--check] [--db-user U] [--db-password P]
///   statistics PATH [--db-user U] [--db-password P]
///   calendar PATH --agent ISN --days N --out FILE [--today dd.mm.yyyy]
///            [--db-user U] [--db-password P]
///   backup PATH FILE|FOLDER [--keep N] [--db-user U] [--db-password P]
///   restore FILE PATH [--replace] [--db-user U] [--db-password P]
///   check PATH [--db-user U] [--db-password P]
///   serve [FILE] [--backup-dir FOLDER] [--keep N] [--new-password] [--db-password P]
/// `backup`, `restore` and `check` are Maintenance.h's; `serve` is
/// ServerSetup.h's (its --db-password is SYSDBA's).
/// `demo` creates the database as `create` does, then fills it with the demo
/// firm (DemoData), printing progress and its duration, and computes the
/// statistics of every index over the rows written. `statistics` computes
/// the statistics anew (after much data came in) of the program's own
/// indexes and of the indexes of the tables it writes, each on its own: one
/// that fails is named on `err` and the others go on.
/// `calendar` writes the agent's plan for N days from today (or --today) as
/// an iCalendar file (planning::AgentCalendarFile), the whole file or none,
/// for a server's nightly job.
/// `prepare` makes an existing database ready (schema/OwnObjects.h): each
/// change is written to `out` before it runs; `--check` only lists them;
/// repeated request numbers are named on `err` and left; a refusal (a
/// newer database, a missing right or lock) changes nothing and exits 1.
///
/// The passwords: a password on the command line is visible to every user of
/// the computer in the process list, so each is also taken from the
/// environment (DX_ADMIN_PASSWORD, DX_DB_PASSWORD) or, given as "-", from a
/// line of standard input (one line for each "-", in the order of the
/// options). The command line comes first, then the environment; without
/// either the ADMIN password is generated and printed once, and the server
/// password is left to the client library (ISC_PASSWORD).
///
/// Writes what it did to `out` and errors to `err`; returns the exit code
/// (0 success, 1 failure, 2 bad usage).
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err, const ToolInput& input);
/// The same with processInput().
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err);

/// Why a new database cannot be made at a local `path`, or empty text when it
/// can: the file exists already (a symbolic link counts, even one whose
/// target is missing: the engine would create the database at the target),
/// or its folder does not.
QString checkNewLocalPath(const QString& path);

}  // namespace dx::tools
