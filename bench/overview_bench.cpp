// "Pārskats" on the demo sizes of DX_BENCH_SIZES: every tile's statement
// read for an administrator (`Read/<size>`), and the window made, shown,
// read on its worker and painted (`Shown/<size>`), as a user opens it. Prints
// the best shown time per size to standard error (the goal is under 300 ms
// on the large demo).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/BenchDatabase.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "overview/TfmParskats.h"
#include "overview/logic/Overview.h"
#include "util/Clock.h"

using namespace dx;

namespace {

core::Session Admin() {
    core::Session s;
    s.IsAdmin = true;
    s.UserName = "ADMIN";
    return s;
}

void Read(benchmark::State& state, QString size) {
    auto db = bench::attach(bench::databaseOfSize(size));
    for (auto _ : state) {
        const overview::Overview o = overview::ReadOverview(*db, Admin(), bench::benchToday());
        benchmark::DoNotOptimize(o.service->total());
    }
}

double ShowOnce(core::TData& app, const kit::Navigation& navigation) {
    QElapsedTimer t;
    t.start();
    {
        overview::TfmParskats w(app, navigation);
        w.show();
        w.WaitForReading();
        QCoreApplication::processEvents();
        w.grab();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void Shown(benchmark::State& state, QString size) {
    core::TData app;
    app.UseDatabase(bench::attach(bench::databaseOfSize(size)));
    app.session() = Admin();
    kit::Navigation navigation;
    for (auto _ : state) benchmark::DoNotOptimize(ShowOnce(app, navigation));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    util::FixedClock clock(QDateTime(bench::benchToday(), QTime(12, 0)));
    for (const QString& size : bench::benchSizes()) {
        benchmark::RegisterBenchmark(qPrintable("Read/" + size), Read, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(qPrintable("Shown/" + size), Shown, size)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& size : bench::benchSizes()) {
        core::TData app;
        app.UseDatabase(bench::attach(bench::databaseOfSize(size)));
        app.session() = Admin();
        kit::Navigation navigation;
        double best = 1e30, first = ShowOnce(app, navigation);
        for (int i = 0; i < 5; ++i) best = std::min(best, ShowOnce(app, navigation));
        std::fprintf(stderr,
                     "Pārskats on %s: first opening %.0f ms, best of 5 %.0f ms (goal < 300 ms)\n",
                     qPrintable(size), first, best);
    }
}
