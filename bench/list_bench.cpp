// The service window's two lists against the floor of the Firebird client
// API, on each database of $DX_BENCH_SIZES (medium, large, million):
//
//   Raw/<size>/<list>/<order>          the window's own statement (its filter,
//                                      columns and order) run and fetched
//                                      through the client API alone
//   Dataset/<size>/<list>/<order>      the same rows through the window's
//                                      dataset: open and fetch every row
//
// (A title click in the real windows: click_bench.)
// <order> is "default" (the statement's own order, what a first start shows)
// or the field of an offered order. bench/run prints Dataset/Raw ratios.

#include <benchmark/benchmark.h>

#include <QApplication>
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
    return 0;
}
