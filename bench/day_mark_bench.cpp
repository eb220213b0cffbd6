// Day marks: the insert of one presence mark followed by commit retaining,
// alone and as the whole presence command (read the agent's current mark of
// the day, then insert). Runs on a private copy of the demo database.

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"

using namespace dx;

namespace {

// Bound once by bindMark, so every execute inserts the same row again and the table grows by one
// row per iteration.
const char kInsertSql[] =
    "INSERT INTO O_SERVIS_IZP (ISNODALA,ISAGENTS,ISKLIENT,DATUMS,DATU_VEIDS,TIME_START,TIME_END) "
    "VALUES(:isnodala,:isagents,:isklient,:datums,:datu_veids,:time_start,:time_end)";
// Picks the agent's newest mark of kinds 0, 1 or 2 on the given date by highest ISN; when there is
// none, the subquery yields null and the outer select returns no row.
const char kCurrentMarkSql[] =
    "SELECT ISN, DATU_VEIDS, TIME_START, TIME_END FROM O_SERVIS_IZP "
    "WHERE ISN = (SELECT MAX(ISN) FROM O_SERVIS_IZP "
    "WHERE (DATU_VEIDS = 0 OR DATU_VEIDS = 1 OR DATU_VEIDS = 2) AND (DATUMS = :DATUMS) "
    "AND (ISAGENTS = :ISAGENTS))";

// Members initialize in declaration order, so the copy exists before db attaches to its path, and
// db exists before agent is read through it.
struct Scratch {
    bench::ScratchCopy copy;
    std::unique_ptr<db::Database> db = bench::attach(copy.path());
    int agent = db::Statement(*db, "SELECT MAX(ISN) FROM N_AGENTS").scalar().toInt();
};

// A function-local static, so both benchmarks share one copy and one attachment, and rows inserted
// by one remain for the other.
Scratch& scratch() {
    static Scratch s;
    return s;
}

void bindMark(db::Statement& insert, int agent) {
    insert.set("isnodala", 1)
        .set("isagents", agent)
        .set("isklient", 1)
        .set("datums", bench::benchToday())
        .set("datu_veids", 1)
        .set("time_start", "10:00")
        .set("time_end", "11:30");
}

void BM_DayMarkInsert(benchmark::State& state) {
    Scratch& s = scratch();
    db::Statement insert(*s.db, kInsertSql);
    bindMark(insert, s.agent);
    // Each iteration's time includes the commit retaining as well as the insert.
    for (auto _ : state) {
        insert.execute();
        s.db->defaultTransaction().commitRetaining();
    }
}
BENCHMARK(BM_DayMarkInsert)->Unit(benchmark::kMicrosecond);

void BM_PresenceCommand(benchmark::State& state) {
    Scratch& s = scratch();
    db::Statement current(*s.db, kCurrentMarkSql);
    db::Statement insert(*s.db, kInsertSql);
    bindMark(insert, s.agent);
    current.set("DATUMS", bench::benchToday()).set("ISAGENTS", s.agent);
    for (auto _ : state) {
        current.execute();
        benchmark::DoNotOptimize(current.next());
        // The cursor is closed every round so the next execute can reopen it.
        current.close();
        insert.execute();
        s.db->defaultTransaction().commitRetaining();
    }
}
BENCHMARK(BM_PresenceCommand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
