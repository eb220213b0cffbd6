// The hours summary, the hours per client and month, and the own forms'
// hours with invoice sums per client and month and hours per agent, of one
// year (2023) on the medium demo, read as the catalogue reads them (rows with
// the hours worked out), against the floor: the same statement run and
// fetched through the client API alone. Prints the ratios (the goal is at
// most 1.5).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <functional>

#include "bench/BenchDatabase.h"
#include "bench/RawFetch.h"
#include "bench/Timing.h"
#include "reports/logic/HoursReports.h"
#include "reports/logic/OwnForms.h"

using namespace dx;
using dx::bench::Run;

namespace {

reports::HoursInput Year() {
    reports::HoursInput in;
    in.from = QDate(2023, 1, 1);
    in.to = QDate(2023, 12, 31);
    return in;
}

QVariantMap Params() {
    return {{"DAT_NO", QDate(2023, 1, 1)}, {"DAT_PEC", QDate(2024, 1, 1)}};
}

struct Fixture {
    std::unique_ptr<db::Database> db = bench::attach(bench::demoDatabasePath());
    bench::RawConnection raw{bench::demoDatabasePath()};
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

qint64 SummaryRun() { return reports::ReadHoursSummary(*Shared().db, Year()).count(); }
qint64 SummaryFloor() { return Shared().raw.fetch(reports::HoursSummarySql(Year()), Params()); }
qint64 MonthsRun() { return reports::ReadClientMonths(*Shared().db, Year()).count(); }
qint64 MonthsFloor() { return Shared().raw.fetch(reports::ClientMonthsSql(Year()), Params()); }
qint64 OwnMonthsRun() { return reports::ReadOwnClientMonths(*Shared().db, Year(), false).count(); }
qint64 OwnMonthsFloor() {
    return Shared().raw.fetch(reports::OwnClientMonthsSql(Year()), Params());
}
qint64 AgentsRun() { return reports::ReadAgentHours(*Shared().db, Year()).rows.count(); }
qint64 AgentsFloor() { return Shared().raw.fetch(reports::AgentHoursSql(Year()), Params()); }

BENCHMARK_CAPTURE(Run, SummaryReport, SummaryRun)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, SummaryFloor, SummaryFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ClientMonthsReport, MonthsRun)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, ClientMonthsFloor, MonthsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, OwnClientMonthsReport, OwnMonthsRun)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, OwnClientMonthsFloor, OwnMonthsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, AgentHoursReport, AgentsRun)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, AgentHoursFloor, AgentsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, report, floor] :
         {std::tuple{"hours summary", &SummaryRun, &SummaryFloor},
          std::tuple{"hours per client and month", &MonthsRun, &MonthsFloor},
          std::tuple{"own hours and invoices per client and month", &OwnMonthsRun, &OwnMonthsFloor},
          std::tuple{"own hours per agent", &AgentsRun, &AgentsFloor}}) {
        const double r = bench::BestOf(5, report), f = bench::BestOf(5, floor);
        std::fprintf(stderr, "%s of 2023: report %.0f ms, bare statement %.0f ms, ratio %.2f "
                             "(goal <= 1.5)\n",
                     name, r, f, r / f);
    }
    return 0;
}
