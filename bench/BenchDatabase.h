#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "db/Database.h"
#include "tools/dorvinex-db/DemoData.h"

namespace dx::bench {

/// The day the benchmark demo ends on. Fixed, so that runs on different days
/// measure the same rows.
QDate benchToday();

/// The medium demo database the benchmarks share: made once (which takes a
/// while and says so on stderr) and kept in $DX_BENCH_CACHE or
/// ~/.cache/dorvinex-bench. The file name carries the schema's hash and the
/// generator's version, so a changed schema or generator makes a new one.
/// Treat it as read-only; a benchmark that writes uses a ScratchCopy.
QString demoDatabasePath(tools::DemoSize size = tools::DemoSize::Medium);

/// The large demo with its service requests and sheets copied nine times
/// over under new keys (a little over a million requests), made once from the
/// large one like the demo databases and kept with them.
QString millionDatabasePath();

/// The databases a list benchmark runs on: "medium", "large" and "million",
/// from $DX_BENCH_SIZES (comma-separated; "medium" when unset).
QStringList benchSizes();
/// The file of one of benchSizes().
QString databaseOfSize(const QString& size);

/// A private copy of the demo database in a temporary folder, removed with
/// the object.
class ScratchCopy {
public:
    ScratchCopy();
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

/// Attaches to a local database file with the embedded engine.
std::unique_ptr<db::Database> attach(const QString& path);

}  // namespace dx::bench
