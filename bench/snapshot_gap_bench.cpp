// How far the oldest snapshot, the oldest active and the oldest interesting
// transaction fall behind the next transaction while one client saves 1 000
// records through the program's write path (data::WriteRecord on a dataset)
// with a list of the same table open and half read. A gap that grows with the
// saves means old record versions can never be collected while the client
// runs. Runs on a small database of its own; the figures are the counters.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

using namespace dx;

namespace {

constexpr int kSaves = 1000;

std::unique_ptr<db::Database> makeDatabase(const QString& path) {
    db::ConnectParams params;
    params.location = path;
    auto database = db::Database::create(params);
    db::Statement(*database,
                  "CREATE TABLE T_ROW (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))")
        .execute();
    database->defaultTransaction().commit();
    db::Statement(*database,
                  "INSERT INTO T_ROW (ISN, NAME) SELECT FIRST 500 ROW_NUMBER() OVER (), 'Rinda' "
                  "FROM RDB$FIELDS A, RDB$FIELDS B")
        .execute();
    database->defaultTransaction().commit();
    return database;
}

void BM_SnapshotGapOver1000Saves(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("gap.fdb");
    auto database = makeDatabase(path);
    db::ConnectParams params;
    params.location = path;
    auto observer = db::Database::attach(params);

    qint64 snapshot = 0, active = 0, interesting = 0;
    for (auto _ : state) {
        data::Dataset list(*database, "T_ROW");
        list.setSelectSql("SELECT ISN, NAME FROM T_ROW ORDER BY ISN");
        list.setModifySql("UPDATE T_ROW SET NAME = :NAME WHERE ISN = :OLD_ISN");
        list.setKeyFields({"ISN"});
        list.open();  // 100 of 500 rows: the cursor stays open
        for (int save = 1; save <= kSaves; ++save) {
            list.setCurrentRow(save % 100);
            list.edit();
            list.setValue("NAME", QString("Saglabāts %1").arg(save));
            data::WriteRecord(list);
        }
        db::Transaction look(*observer);
        db::Statement gaps(*observer, look,
                           "SELECT MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT, "
                           "MON$NEXT_TRANSACTION - MON$OLDEST_ACTIVE, "
                           "MON$NEXT_TRANSACTION - MON$OLDEST_TRANSACTION FROM MON$DATABASE");
        gaps.execute();
        gaps.next();
        snapshot = gaps.value(0).toLongLong();
        active = gaps.value(1).toLongLong();
        interesting = gaps.value(2).toLongLong();
        gaps.close();
    }
    state.counters["next-oldest_snapshot"] = double(snapshot);
    state.counters["next-oldest_active"] = double(active);
    state.counters["next-oldest_interesting"] = double(interesting);
}
BENCHMARK(BM_SnapshotGapOver1000Saves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
