// "Datu vadība" over every kind of one year (2023) of the medium demo, in the
// statement's own order and sorted by date: the first screen (the list
// opened, its first page with the shown time and text) and the whole list
// (every row read with them), against the floor: the same statement run and
// fetched through the client API alone. Prints the ratios (the goal for the
// whole list is at most 1.3).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <limits>

#include "bench/BenchDatabase.h"
#include "bench/RawFetch.h"
#include "bench/Timing.h"
#include "datamanagement/TDatVadData.h"
#include "datamanagement/logic/DataList.h"

using namespace dx;
using dx::bench::Run;

namespace {

datamanagement::DataFilter Year() {
    datamanagement::DataFilter f;
    for (const char* flag : {"PR", "DR", "SP", "SI", "RP", "RI"}) f.Tick(flag, true);
    f.periodCheck = true;
    f.periodFrom = QDate(2023, 1, 1);
    f.periodTo = QDate(2023, 12, 31);
    return f;
}

struct Fixture {
    Fixture() : db(bench::attach(bench::demoDatabasePath())), data(*db) {}
    std::unique_ptr<db::Database> db;
    datamanagement::TDatVadData data;
    bench::RawConnection raw{bench::demoDatabasePath()};
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

QString g_sort;

datamanagement::KeyRanges MissingNames() {
    return datamanagement::MissingNameKeys(*Shared().db, g_sort);
}

// In an order the statement is bounded: the floor reads it once with a bound
// past the whole list.
qint64 Floor() {
    const data::SqlFragment s = datamanagement::DataListSql(Year(), g_sort, MissingNames());
    QVariantMap params;
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        params[it.key()] = it.key() == datamanagement::kListRowsParam
                               ? QVariant(std::numeric_limits<int>::max())
                               : QVariant(it.value().toDateTime().date());
    return Shared().raw.fetch(s.text, params);
}

qint64 Open(bool whole) {
    data::Dataset& list = Shared().data.ibqDatVad;
    Shared().data.SetListStatement(datamanagement::DataListSql(Year(), g_sort, MissingNames()));
    list.open();
    if (whole) list.fetchAll();
    qint64 chars = 0;
    for (int r = 0; r < list.rowCount(); ++r)
        chars += list.value(r, "LAIKS").toString().size() + list.value(r, "DOK_NOS").toString().size();
    benchmark::DoNotOptimize(chars);
    return list.rowCount();
}

qint64 FirstScreen() { return Open(false); }
qint64 Whole() { return Open(true); }

void Sorted(benchmark::State& state, qint64 (*work)()) {
    g_sort = "3";
    Run(state, work);
    g_sort.clear();
}

BENCHMARK_CAPTURE(Run, Floor, Floor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, FirstScreen, FirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Whole, Whole)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sorted, FloorByDate, Floor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sorted, FirstScreenByDate, FirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sorted, WholeByDate, Whole)->Unit(benchmark::kMillisecond);

void Report(const char* order) {
    const double floor = bench::BestOf(5, &Floor), first = bench::BestOf(5, &FirstScreen),
                 whole = bench::BestOf(5, &Whole);
    std::fprintf(stderr,
                 "Data management, every kind of 2023 (%s): %lld rows; bare statement %.0f ms,"
                 " first screen %.0f ms (%.2f), whole list %.0f ms (%.2f)\n",
                 order, static_cast<long long>(Whole()), floor, first, first / floor, whole,
                 whole / floor);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report("statement's order");
    g_sort = "3";
    Report("by date");
    return 0;
}
