// The service request list as the request window opens it: the requests of a
// period with the client's and the agents' names, newest first, every row
// fetched and every column read (blobs included). Prepared anew each time,
// as a list refresh replaces the statement's text.

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "db/Statement.h"

using namespace dx;

namespace {

const char kListSql[] =
    "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS, PIET.GNOS PIETEICEJS "
    "FROM O_SERVIS_PIET, N_KLIENT, N_AGENTS, N_AGENTS PIET "
    "WHERE O_SERVIS_PIET.ISKLIENT = N_KLIENT.ISN AND O_SERVIS_PIET.ISIZPILDITAJS = N_AGENTS.ISN "
    "AND O_SERVIS_PIET.ISPIETEICEJS = PIET.ISN "
    "AND O_SERVIS_PIET.DATUMS BETWEEN :DAT_NO AND :DAT_LIDZ "
    "AND (O_SERVIS_PIET.NOR_STATUS <> 'T' OR O_SERVIS_PIET.NOR_STATUS IS NULL) "
    "ORDER BY O_SERVIS_PIET.DATUMS DESC, O_SERVIS_PIET.ISN";

db::Database& database() {
    static auto db = bench::attach(bench::demoDatabasePath());
    return *db;
}

void listPeriod(benchmark::State& state, const QDate& from, const QDate& to) {
    db::Database& db = database();
    qint64 rows = 0;
    for (auto _ : state) {
        db::Statement list(db, kListSql);
        list.set("DAT_NO", from).set("DAT_LIDZ", to);
        list.execute();
        rows = 0;
        while (list.next()) {
            for (int i = 0; i < list.columnCount(); ++i) benchmark::DoNotOptimize(list.value(i));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ServiceListMonth(benchmark::State& state) {
    const QDate month = bench::benchToday().addMonths(-1);
    const QDate first(month.year(), month.month(), 1);
    listPeriod(state, first, first.addMonths(1).addDays(-1));
}
BENCHMARK(BM_ServiceListMonth)->Unit(benchmark::kMillisecond);

void BM_ServiceListYear(benchmark::State& state) {
    const int year = bench::benchToday().year() - 1;
    listPeriod(state, QDate(year, 1, 1), QDate(year, 12, 31));
}
BENCHMARK(BM_ServiceListYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
