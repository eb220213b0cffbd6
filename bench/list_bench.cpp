// The service window's two lists against the floor of the Firebird client
// API, on each database of $DX_BENCH_SIZES (medium, large, million):
//
//   Raw/<size>/<list>/<order>          the window's own statement (its filter,
//                                      columns and order) run and fetched
//                                      through the client API alone
//   Dataset/<size>/<list>/<order>      the same rows through the window's
//                                      dataset: open and fetch every row
//   FirstScreen/<size>/<list>/<field>  in the real window: a click on the
//                                      title of an offered order until the
//                                      grid is painted, row colouring included
//
// <order> is "default" (the statement's own order, what a first start shows)
// or the field of an offered order. bench/run prints Dataset/Raw ratios.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <map>

#include "bench/BenchDatabase.h"
#include "bench/RawFetch.h"
#include "bench/ServiceWindowBench.h"
#include "data/ListQuery.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/logic/RequestFilter.h"
#include "util/LocalTime.h"

using namespace dx;
using bench::ServiceList;

namespace {

const char* listName(ServiceList list) { return list == ServiceList::Requests ? "requests" : "sheets"; }

const std::vector<data::ListOrder>& ordersOf(ServiceList list) {
    return list == ServiceList::Requests ? service::RequestOrders() : service::SheetOrders();
}

QString orderSql(ServiceList list, const QString& field) {
    for (const data::ListOrder& o : ordersOf(list))
        if (o.field == field) return o.sql;
    return {};
}

db::Database& database(const QString& size) {
    static std::map<QString, std::unique_ptr<db::Database>> open;
    auto& db = open[size];
    if (!db) db = bench::attach(bench::databaseOfSize(size));
    return *db;
}

bench::RawConnection& raw(const QString& size) {
    static std::map<QString, std::unique_ptr<bench::RawConnection>> open;
    auto& c = open[size];
    if (!c) c = std::make_unique<bench::RawConnection>(bench::databaseOfSize(size));
    return *c;
}

// The windows live until main() closes them, before the application goes.
std::map<QString, std::unique_ptr<bench::ServiceWindowBench>> g_windows;

bench::ServiceWindowBench& window(const QString& size) {
    auto& w = g_windows[size];
    if (!w) w = std::make_unique<bench::ServiceWindowBench>(bench::databaseOfSize(size), size);
    return *w;
}

void rawFetch(benchmark::State& state, QString size, ServiceList list, QString field) {
    const data::SqlFragment filter = bench::benchFilter(list, size);
    const QString sql = bench::benchListSql(list, filter, orderSql(list, field));
    qint64 rows = 0;
    for (auto _ : state) rows = raw(size).fetch(sql, filter.params);
    state.counters["rows"] = double(rows);
}

// The request list's newest-sheet date and times, found by the join, against
// the floor of columns kept on the request row by a trigger: the same
// statement with three empty columns in place of the join.
void newestSheet(benchmark::State& state, QString size, bool join) {
    const data::SqlFragment filter = bench::benchFilter(ServiceList::Requests, size);
    QString sql = bench::benchListSql(ServiceList::Requests, filter, orderSql(ServiceList::Requests, "DATUMS"));
    if (!join) {
        const int from = sql.indexOf("LEFT JOIN O_SERVIS_IZP IZP");
        const int to = sql.indexOf("WHERE N_KLIENT.ISN IS NOT NULL");
        sql = sql.left(from) + sql.mid(to);
        sql.replace("IZP.DATUMS IZP_DATUMS, IZP.TIME_START IZP_LAIKS_NO",
                    "O_SERVIS_PIET.PLAN_DAT IZP_DATUMS, O_SERVIS_PIET.PLAN_LAIKS IZP_LAIKS_NO");
    }
    qint64 rows = 0;
    for (auto _ : state) rows = raw(size).fetch(sql, filter.params);
    state.counters["rows"] = double(rows);
}

void statementFetch(benchmark::State& state, QString size, ServiceList list, QString field, bool values) {
    db::Database& db = database(size);
    const data::SqlFragment filter = bench::benchFilter(list, size);
    const QString sql = bench::benchListSql(list, filter, orderSql(list, field));
    qint64 rows = 0;
    for (auto _ : state) {
        db::Statement st(db, db.readTransaction(), sql);
        for (auto it = filter.params.cbegin(); it != filter.params.cend(); ++it) st.set(it.key(), it.value());
        st.execute();
        rows = 0;
        while (st.next()) {
            if (values)
                for (int i = 0; i < st.columnCount(); ++i) benchmark::DoNotOptimize(st.value(i));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

void datasetFetch(benchmark::State& state, QString size, ServiceList list, QString field) {
    db::Database& db = database(size);
    service::TServisaPietDati dm(db);
    data::Dataset& ds = list == ServiceList::Requests ? dm.O_SERVIS_PIET : dm.O_SERVIS_IZP;
    data::ListQuery query(list == ServiceList::Requests ? service::kPietListSql : service::kIzpListSql,
                          ordersOf(list));
    query.setFilter(bench::benchFilter(list, size));
    if (!field.isEmpty()) query.sortBy(field);
    qint64 rows = 0;
    for (auto _ : state) {
        query.applyTo(ds);
        ds.open();
        ds.fetchAll();
        rows = ds.rowCount();
        ds.close();
    }
    state.counters["rows"] = double(rows);
}

// Each iteration also measures the floor: the first page of the statement the
// window ran, fetched through the client API alone ("floor ms", mean).
// The rows current before a click, one per iteration: the top, rows of the
// first screen and page, and rows a user reached by scrolling. In the new
// order each may stand anywhere.
constexpr int kCurrentRows[] = {0, 25, 99, 700, 2500};

void firstScreen(benchmark::State& state, QString size, ServiceList list, QString field) {
    bench::ServiceWindowBench& w = window(size);
    double worst = 0, floor = 0;
    int iteration = 0;
    qint64 rowsRead = 0;
    for (auto _ : state) {
        // A window just opened with its widest filter in its first start's
        // order, on a different current row each time.
        w.reopen();
        w.showPage(list);
        data::Dataset& rows = *w.grid(list).dataset();
        const int wanted = kCurrentRows[iteration++ % std::size(kCurrentRows)];
        while (rows.rowCount() <= wanted && rows.fetchMore() > 0) {
        }
        rows.setCurrentRow(std::min(wanted, rows.rowCount() - 1));
        QElapsedTimer timer;
        timer.start();
        w.clickTitleAndPaint(list, field);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds * 1000);
        rowsRead = std::max<qint64>(rowsRead, w.grid(list).datasetModel()->rowCount());
        // The floor (not in the time above): the statement the window ran,
        // on an attachment of its own, its first page fetched through the
        // client API alone. The window's attachment is still open, so the
        // server's cache holds what the click read: a floor on the low side.
        bench::RawConnection raw(bench::databaseOfSize(size));
        timer.restart();
        raw.fetch(rows.selectSql(), bench::benchFilter(list, size).params, rows.pageSize());
        floor += timer.nsecsElapsed() / 1e6;
    }
    state.counters["worst ms"] = worst;
    state.counters["rows read"] = double(rowsRead);
    state.counters["floor ms"] = floor / iteration;
}

void registerAll() {
    for (const QString& size : bench::benchSizes()) {
        bench::databaseOfSize(size);  // made (once) before anything is timed
        for (ServiceList list : {ServiceList::Requests, ServiceList::Sheets}) {
            const QString prefix = size + "/" + listName(list) + "/";
            // Full fetches: the first start's order and the newest-first click.
            for (const QString& field : {QString(), QString("DATUMS")}) {
                const QString order = field.isEmpty() ? "default" : field;
                benchmark::RegisterBenchmark(("Raw/" + prefix + order).toStdString().c_str(), rawFetch, size, list,
                                             field)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("StatementNext/" + prefix + order).toStdString().c_str(),
                                             statementFetch, size, list, field, false)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("StatementValues/" + prefix + order).toStdString().c_str(),
                                             statementFetch, size, list, field, true)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("Dataset/" + prefix + order).toStdString().c_str(), datasetFetch,
                                             size, list, field)
                    ->Unit(benchmark::kMillisecond);
            }
            if (list == ServiceList::Requests)
                for (bool join : {true, false})
                    benchmark::RegisterBenchmark(
                        ("NewestSheet/" + size + (join ? "/join" : "/kept-columns")).toStdString().c_str(),
                        newestSheet, size, join)
                        ->Unit(benchmark::kMillisecond);
            for (const data::ListOrder& o : ordersOf(list))
                benchmark::RegisterBenchmark(
                    ("FirstScreen/" + prefix + o.field).toStdString().c_str(), firstScreen, size,
                    list, o.field)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(std::size(kCurrentRows));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    util::settleLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_windows.clear();
    return 0;
}
