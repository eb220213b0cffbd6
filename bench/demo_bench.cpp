// The demo generator against the floor of writing the same rows: every row
// of a small demo database (blobs included) inserted into a new database
// through the Firebird client API alone, with one prepared INSERT per table
// and a commit every 20 000 rows, as the generator commits. Both start from
// a database just created by the program's definition (not timed).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench/BenchDatabase.h"
#include "bench/RawFetch.h"
#include "db/Statement.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "tools/dorvinex-db/DemoData.h"

using namespace dx;

namespace {

std::unique_ptr<db::Database> newDatabase(const QString& path) {
    QFile::remove(path);
    db::ConnectParams params;
    params.location = path;
    return schema::createDatabase(params, security::generatePassword());
}

void BM_DemoGenerateSmall(benchmark::State& state) {
    QTemporaryDir dir;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = newDatabase(dir.filePath("demo.fdb"));
        state.ResumeTiming();
        tools::DemoData demo(*db, tools::DemoSize::Small, 1, bench::benchToday());
        demo.generate();
        state.PauseTiming();
        rows = 0;
        for (const auto& [table, count] : demo.rowCounts()) rows += count;
        db->detach();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DemoGenerateSmall)->Unit(benchmark::kMillisecond);

void BM_RawBulkInsertSmall(benchmark::State& state) {
    // Every row of the small demo, in memory, tables of kinds first (the
    // others refer to them).
    const QString source = bench::demoDatabasePath(tools::DemoSize::Small);
    std::vector<bench::RawTable> tables;
    {
        auto db = bench::attach(source);
        db::Statement list(*db,
                           "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                           "AND RDB$VIEW_BLR IS NULL ORDER BY IIF(RDB$RELATION_NAME = 'N_VEIDI', 0, 1), 1");
        list.execute();
        QStringList names;
        while (list.next()) names << list.value(0).toString();
        db.reset();
        bench::RawConnection raw(source);
        for (const QString& name : names) {
            bench::RawTable t = raw.readTable(name);
            if (!t.rows.empty()) tables.push_back(std::move(t));
        }
    }
    QTemporaryDir dir;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        newDatabase(dir.filePath("raw.fdb"))->detach();
        auto target = std::make_unique<bench::RawConnection>(dir.filePath("raw.fdb"));
        // What creating a database writes makes way for the demo's rows.
        for (auto t = tables.rbegin(); t != tables.rend(); ++t)
            target->run(QString::fromStdString("DELETE FROM " + t->name));
        state.ResumeTiming();
        rows = 0;
        for (const bench::RawTable& t : tables) {
            target->insertRows(t, 20000);
            rows += qint64(t.rows.size());
        }
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RawBulkInsertSmall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
