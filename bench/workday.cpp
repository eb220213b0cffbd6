// The working day on one server, for several numbers of workstations: each
// workstation is a copy of this program (started with DX_WORKDAY_STATION),
// the day runs on a copy of the large demo placed on the private server
// that bench/workday-run starts, and the table per action is printed with
// the server's view and the end checks. Run by hand:
//
//     bench/workday-run --stations 1,5,10,20,40 --seconds 60 --pace 1000
#include "bench/workday/Workday.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BenchDatabase.h"
#include "db/DbError.h"

using namespace dx;

namespace {

// Writes the text as UTF-8 and flushes at once, so each workstation count's report is visible
// before the next, often minute-long, day begins.
void Print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Answers the word after the first occurrence of `name`, or `fallback` when the name is absent or
// is the last argument: for {"workday", "--seconds"} it answers "60". A value that is not a number
// later reads as 0 through toInt().
QString Arg(const QStringList& args, const QString& name, const QString& fallback) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

}  // namespace

// The same executable is both the driver and every workstation: RunDay starts this program again
// with DX_WORKDAY_STATION in its environment, and such a copy hands over to StationMain before any
// argument parsing.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("DX_WORKDAY_STATION")) return workday::StationMain(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // SkipEmptyParts lets "1,5,,10" give three counts. The counts run in the order given, not
    // sorted.
    const QStringList counts = Arg(args, "--stations", "1,5,10,20").split(',', Qt::SkipEmptyParts);
    const int seconds = Arg(args, "--seconds", "60").toInt();
    const int pace = Arg(args, "--pace", "1000").toInt();
    const QString size = Arg(args, "--size", "large");
    const QString host = qEnvironmentVariable("DX_TEST_FB_HOST");
    const QString dataDir = qEnvironmentVariable("DX_TEST_FB_DATA");
    // Exit code 2 tells a missing server apart from the failures below, which answer 1.
    if (host.isEmpty() || dataDir.isEmpty()) {
        std::fprintf(stderr, "no server: run through bench/workday-run\n");
        return 2;
    }
    const QString source = bench::databaseOfSize(size);
    Print(QString("# A working day, %1 s, a pause of %2 ms on average between a desk's actions, "
                  "on a copy of the %3 demo\n\n")
              .arg(seconds)
              .arg(pace)
              .arg(size));

    // Keeps each finished day with its workstation count for the summary table; a day that threw
    // has no row.
    struct Row {
        int stations;
        workday::DayResult result;
    };
    std::vector<Row> rows;
    for (const QString& count : counts) {
        const int n = count.toInt();
        // A fresh copy per count, for example "<dataDir>/workday-5.fdb" for 5 stations. The old
        // file is removed first because QFile::copy refuses to overwrite an existing file.
        const QString file = QString("%1/workday-%2.fdb").arg(dataDir).arg(n);
        QFile::remove(file);
        if (!QFile::copy(source, file)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return 1;
        }
        // Read and write for owner, group and others, so the server can open the copy whatever
        // account it runs under.
        QFile::setPermissions(file, QFileDevice::Permissions(0x6666));
        // The temporary directory holds the stations' output files and settings folders, and is
        // deleted when it leaves scope at the end of this iteration.
        QTemporaryDir work;
        workday::DaySetup setup;
        setup.database.location = host + ":" + file;
        setup.database.user = qEnvironmentVariable("DX_TEST_FB_USER");
        setup.database.password = qEnvironmentVariable("DX_TEST_FB_PASSWORD");
        // The station program is this very executable; see the DX_WORKDAY_STATION branch at the
        // top of main().
        setup.stationProgram = app.applicationFilePath();
        setup.workDir = work.path();
        setup.stations = n;
        setup.seconds = seconds;
        setup.paceMs = pace;
        setup.today = bench::benchToday();
        // A database error from the day reports this count as one line and goes on to the next
        // count. Other exception types are not caught here.
        try {
            workday::DayResult result = workday::RunDay(setup);
            const workday::ServerView& v = result.server;
            Print(QString("## %1 workstations: %2 actions in %3 s, %4 saves acknowledged\n\n")
                      .arg(n)
                      .arg(result.totalActions)
                      .arg(result.seconds, 0, 'f', 1)
                      .arg(result.acknowledgedWrites));
            Print(workday::ActionTable(result));
            Print(
                QString("\nServer: %1 samples, at most %2 attachments and %3 transactions; oldest "
                        "snapshot gap at most %4, %5 at the end; record conflicts %6, waits %7, "
                        "backouts %8, old versions removed %9\n")
                    .arg(v.samples)
                    .arg(v.maxAttachments)
                    .arg(v.maxTransactions)
                    .arg(v.maxSnapshotGap)
                    .arg(v.endSnapshotGap)
                    .arg(v.conflicts)
                    .arg(v.waits)
                    .arg(v.backouts)
                    .arg(v.garbage));
            for (const workday::ActionFigures& a : result.actions)
                for (const QString& text : a.errorTexts)
                    Print(QString("  error, %1: %2\n").arg(workday::ActionName(a.action), text));
            // The fault list holds the end checks' findings as well as station failures, crashes,
            // time-outs and monitoring errors.
            Print(result.faults.isEmpty()
                      ? QString("End checks: nothing lost or doubled, no repeated "
                                "number, no lost update\n\n")
                      : "End checks FAILED:\n  " + result.faults.join("\n  ") + "\n\n");
            rows.push_back({n, std::move(result)});
        } catch (const db::DbError& e) {
            Print(QString("## %1 workstations: %2\n\n").arg(n).arg(e.message()));
        }
        // The copy is removed whether the day finished or threw.
        QFile::remove(file);
    }

    // The summary: each figure also as a ratio to the same figure with the
    // fewest workstations of this run (the floor).
    if (rows.empty()) return 1;
    // Indexes the actions by enum value, which holds because RunDay fills result.actions in enum
    // order.
    const auto p95 = [](const workday::DayResult& r, workday::Action a) {
        return r.actions[size_t(a)].p95;
    };
    // The base is the first row kept, that is, the first count in --stations whose day finished.
    const workday::DayResult& floor = rows.front().result;
    Print(QString("## Summary (ratios to %1 workstation(s) of this run)\n\n")
              .arg(rows.front().stations));
    Print(
        "| Workstations | Actions/s | Save p95 ms | List first screen p95 ms | New request p95 ms "
        "| "
        "Errors | Conflicts | Oldest snapshot gap, max | End checks "
        "|\n|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Row& r : rows) {
        int errors = 0, conflicts = 0;
        for (const workday::ActionFigures& a : r.result.actions) {
            errors += a.errors;
            conflicts += a.conflicts;
        }
        // One cell, for example a p95 of 120 ms against 40 ms at the base gives "120 (3.0×)". A
        // base of 0 prints a ratio of 0 instead of dividing by zero.
        const auto cell = [&](workday::Action a) {
            const double base = p95(floor, a);
            return QString("%1 (%2×)")
                .arg(p95(r.result, a), 0, 'f', 0)
                .arg(base > 0 ? p95(r.result, a) / base : 0, 0, 'f', 1);
        };
        // Actions per second divides by at least one second, so 900 actions in 60.2 s give 15.0.
        // The three-argument arg() fills %3, %4 and %5 in one pass.
        Print(QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                  .arg(r.stations)
                  .arg(r.result.totalActions / std::max(r.result.seconds, 1.0), 0, 'f', 1)
                  .arg(cell(workday::Action::Save), cell(workday::Action::FirstScreen),
                       cell(workday::Action::NewRequest))
                  .arg(errors)
                  .arg(conflicts)
                  .arg(r.result.server.maxSnapshotGap)
                  .arg(r.result.faults.isEmpty() ? "passed" : "FAILED"));
    }
    return 0;
}
