// "Pārskats" on the demo sizes of DX_BENCH_SIZES: every tile's statement
// read for an administrator (`Read/<size>`), and the window made, shown,
// read on its worker and painted (`Shown/<size>`). First, before any warm
// repeat, the first opening on a fresh attachment is printed to standard
// error against its floor measured in the same run: an empty window of the
// same size shown and painted plus the tiles' statements read on their own
// (the goal is under 300 ms on the large demo).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSize>
#include <QWidget>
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

double ShowOnce(core::TData& app, const kit::Navigation& navigation, QSize* shown = nullptr) {
    QElapsedTimer t;
    t.start();
    {
        overview::TfmParskats w(app, navigation);
        w.show();
        w.WaitForReading();
        QCoreApplication::processEvents();
        w.grab();
        if (shown) *shown = w.size();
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

// An empty window of the overview's size shown and painted: Qt's part of
// the opening.
double EmptyWindowOnce(const QSize& size) {
    QElapsedTimer t;
    t.start();
    {
        QWidget w;
        w.resize(size);
        w.show();
        QCoreApplication::processEvents();
        w.grab();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// The first opening on a fresh attachment, before anything warmed the
// database's cache, against the floor.
void FirstOpening(const QString& size) {
    const QString file = bench::databaseOfSize(size);
    core::TData app;
    app.UseDatabase(bench::attach(file));
    app.session() = Admin();
    kit::Navigation navigation;
    QSize shown;
    const double first = ShowOnce(app, navigation, &shown);
    auto db = bench::attach(file);
    QElapsedTimer t;
    t.start();
    overview::ReadOverview(*db, Admin(), bench::benchToday());
    const double statements = double(t.nsecsElapsed()) / 1e6;
    const double floor = EmptyWindowOnce(shown) + statements;
    std::fprintf(stderr,
                 "Pārskats on %s: first opening %.0f ms, floor %.0f ms (empty window + the "
                 "statements), %.2fx the floor (goal < 300 ms)\n",
                 qPrintable(size), first, floor, first / floor);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    util::FixedClock clock(QDateTime(bench::benchToday(), QTime(12, 0)));
    for (const QString& size : bench::benchSizes()) FirstOpening(size);
    for (const QString& size : bench::benchSizes()) {
        benchmark::RegisterBenchmark(qPrintable("Read/" + size), Read, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(qPrintable("Shown/" + size), Shown, size)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
