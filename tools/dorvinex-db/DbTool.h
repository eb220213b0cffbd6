#pragma once

#include <QStringList>
#include <QTextStream>

namespace dx::tools {

/// The database tool's command line, without the program name:
///   create PATH [--admin-password P] [--db-user U] [--db-password P]
///   demo PATH [--size small|medium|large] [--seed N] [--today dd.mm.yyyy]
///             [--admin-password P] [--db-user U] [--db-password P]
/// `demo` creates the database as `create` does, then fills it with the demo
/// firm (DemoData), printing progress and its duration.
/// Writes what it did to `out` and errors to `err`; returns the exit code
/// (0 success, 1 failure, 2 bad usage).
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err);

/// Why a new database cannot be made at a local `path`, or empty text when it
/// can: the file exists already, or its folder does not.
QString checkNewLocalPath(const QString& path);

}  // namespace dx::tools
