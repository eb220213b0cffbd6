// Memory of the real service window with its request list scrolled to the
// end, on the first database of $DX_BENCH_SIZES; bench/run starts it once per
// size, so each figure is of a process that did nothing else. Counters:
// rss_mb (resident memory afterwards), window_mb (before the scroll, the
// window open on its first page) and bytes_per_row (the growth per row read).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/BenchDatabase.h"
#include "util/LocalTime.h"
#include "bench/ServiceWindowBench.h"

using namespace dx;

namespace {

void BM_RequestListScrolledToEnd(benchmark::State& state) {
    const QString size = bench::benchSizes().value(0, "medium");
    const QString path = bench::databaseOfSize(size);
    for (auto _ : state) {
        bench::ServiceWindowBench w(path, size);
        w.showPage(bench::ServiceList::Requests);
        const double before = bench::residentMegabytes();
        const int rows = w.scrollToEnd(bench::ServiceList::Requests);
        const double after = bench::residentMegabytes();
        state.counters["rows"] = rows;
        state.counters["window_mb"] = before;
        state.counters["rss_mb"] = after;
        state.counters["bytes_per_row"] = rows > 0 ? (after - before) * 1024 * 1024 / rows : 0;
    }
}
BENCHMARK(BM_RequestListScrolledToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    util::settleLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
