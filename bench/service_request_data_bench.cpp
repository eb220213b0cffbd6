// The service request list of the data module over one year of requests:
// opening it (the first screen with its calculated fields: date and times of
// each request's newest finished sheet) and scrolling it to the end as a grid
// does, page by page through the table model. Against it, on the same rows:
// the bare list statement with every row fetched and every column read, and
// the same list with the calculated fields read by one query per row.

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "db/Statement.h"
#include "data/DatasetModel.h"
#include "service/TServisaPietDati.h"

using namespace dx;

namespace {

// The list refresh's tail: one year of registration dates, newest first.
const QString kYearTail =
    " AND O_SERVIS_PIET.DATUMS BETWEEN :DAT_NO AND :DAT_LIDZ "
    "ORDER BY O_SERVIS_PIET.DATUMS DESC, O_SERVIS_PIET.ISN";

// The columns a request grid shows.
const QStringList kGridColumns = {"NUMURS",     "DATUMS",       "LAIKS",
                                  "KLIENTS",    "IZPILDITAJS",  "STATUSS",
                                  "Izp_datums", "izp_laiks_no", "izp_laiks_lidz"};

db::Database& database() {
    static auto db = bench::attach(bench::demoDatabasePath());
    return *db;
}

QDate yearStart() { return QDate(bench::benchToday().year() - 1, 1, 1); }
QDate yearEnd() { return QDate(bench::benchToday().year() - 1, 12, 31); }

void openYear(service::TServisaPietDati& dm) {
    data::Dataset& list = dm.O_SERVIS_PIET;
    list.setSelectSql(service::kPietBaseSql + kYearTail);
    list.setParam("DAT_NO", yearStart());
    list.setParam("DAT_LIDZ", yearEnd());
    list.open();
}

// Reads what a grid paints for rows [first, last).
void paintRows(data::DatasetModel& model, int first, int last) {
    for (int r = first; r < last; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

void BM_RequestListYearBareStatement(benchmark::State& state) {
    db::Database& db = database();
    qint64 rows = 0;
    for (auto _ : state) {
        db::Statement list(db, service::kPietBaseSql + kYearTail);
        list.set("DAT_NO", yearStart()).set("DAT_LIDZ", yearEnd());
        list.execute();
        rows = 0;
        while (list.next()) {
            for (int i = 0; i < list.columnCount(); ++i) benchmark::DoNotOptimize(list.value(i));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RequestListYearBareStatement)->Unit(benchmark::kMillisecond);

void BM_RequestListYearFirstScreen(benchmark::State& state) {
    db::Database& db = database();
    for (auto _ : state) {
        service::TServisaPietDati dm(db);
        data::DatasetModel model(&dm.O_SERVIS_PIET);
        model.setColumns(kGridColumns);
        openYear(dm);
        paintRows(model, 0, std::min(40, model.rowCount()));
    }
}
BENCHMARK(BM_RequestListYearFirstScreen)->Unit(benchmark::kMillisecond);

void BM_RequestListYearScrollToEnd(benchmark::State& state) {
    db::Database& db = database();
    qint64 rows = 0;
    for (auto _ : state) {
        service::TServisaPietDati dm(db);
        data::DatasetModel model(&dm.O_SERVIS_PIET);
        model.setColumns(kGridColumns);
        openYear(dm);
        int painted = 0;
        for (;;) {
            paintRows(model, painted, model.rowCount());
            painted = model.rowCount();
            if (!model.canFetchMore({})) break;
            model.fetchMore({});
        }
        rows = painted;
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RequestListYearScrollToEnd)->Unit(benchmark::kMillisecond);

// What the list would cost with the calculated fields read by one query per
// row, each query made and freed for its row.
void BM_RequestListYearOneQueryPerRow(benchmark::State& state) {
    db::Database& db = database();
    qint64 rows = 0;
    for (auto _ : state) {
        data::Dataset list(db, "O_SERVIS_PIET");
        list.setSelectSql(service::kPietBaseSql + kYearTail);
        list.setParam("DAT_NO", yearStart());
        list.setParam("DAT_LIDZ", yearEnd());
        list.open();
        list.fetchAll();
        for (int r = 0; r < list.rowCount(); ++r) {
            db::Statement sheet(db,
                                "SELECT ISN, DATUMS, TIME_START, TIME_END FROM O_SERVIS_IZP "
                                "WHERE ISPARENT = :ISN AND ISPARENT_FLAG = 'SP' "
                                "AND (NAV_IZPILD<>1 OR NAV_IZPILD IS NULL) ORDER BY DATUMS DESC");
            sheet.set("ISN", list.value(r, "ISN"));
            sheet.execute();
            if (sheet.next()) benchmark::DoNotOptimize(sheet.value(1));
        }
        rows = list.rowCount();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RequestListYearOneQueryPerRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
