// The Gantt chart of one month (May 2024) by real time for every agent of
// the demo firm: the records read, the chart laid out, and the chart window
// built and painted, against the floor: the chart's statement run and
// fetched through the client API alone. Prints the ratio and the times (the
// window must open in well under a second).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "bench/BenchDatabase.h"
#include "bench/RawFetch.h"
#include "bench/Timing.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "planning/TLaikaGrafiksPrew.h"
#include "planning/logic/GanttData.h"

using namespace dx;
using dx::bench::Run;

namespace {

planning::GanttSelection Month() {
    return {QDate(2024, 5, 1), QDate(2024, 5, 31), -1, -1, planning::TimeMode::Real};
}

struct Fixture {
    Fixture() { app.UseDatabase(bench::attach(bench::demoDatabasePath())); }
    core::TData app;
    kit::Navigation navigation;
    bench::RawConnection raw{bench::demoDatabasePath()};
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

qint64 Floor() {
    const planning::GanttSelection s = Month();
    return Shared().raw.fetch(planning::GanttSql(s),
                              {{"DATE_FROM", s.from}, {"DATE_NEXT", s.to.addDays(1)}});
}

qint64 Read() { return qint64(planning::ReadGanttRecords(Shared().app.Database(), Month()).size()); }

qint64 Layout() {
    const auto records = planning::ReadGanttRecords(Shared().app.Database(), Month());
    return qint64(planning::BuildGanttLayout(records, planning::TimeMode::Real).rows.size());
}

// As "Atskaite" does it: read, lay out, make the window and show it painted.
qint64 Shown() {
    const planning::GanttSelection s = Month();
    auto records = planning::ReadGanttRecords(Shared().app.Database(), s);
    auto* chart = new planning::TLaikaGrafiksPrew(
        Shared().app, Shared().navigation,
        planning::BuildGanttLayout(records, planning::TimeMode::Real), s.from, s.to);
    chart->show();
    chart->View()->viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 rows = qint64(chart->Layout().rows.size());
    delete chart;
    return rows;
}

BENCHMARK_CAPTURE(Run, GanttFloor, Floor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, GanttRead, Read)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, GanttLayout, Layout)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, GanttShown, Shown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double shown = bench::BestOf(5, &Shown), floor = bench::BestOf(5, &Floor);
    const auto records = planning::ReadGanttRecords(Shared().app.Database(), Month());
    const planning::GanttLayout layout = planning::BuildGanttLayout(records, planning::TimeMode::Real);
    size_t bars = 0;
    for (const auto& row : layout.rows) bars += row.jobs.size();
    std::fprintf(stderr,
                 "Gantt of May 2024 by real time: %zu entries, %zu rows, %zu bars; chart shown "
                 "%.0f ms, bare statement %.0f ms, ratio %.2f\n",
                 records.size(), layout.rows.size(), bars, shown, floor, shown / floor);
    return 0;
}
