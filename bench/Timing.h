#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <algorithm>

#include <benchmark/benchmark.h>

namespace dx::bench {

/// A benchmark body that runs `work` (which answers how many rows it made)
/// and reports the rows of the last run as the counter "rows".
inline void Run(benchmark::State& state, qint64 (*work)()) {
    qint64 rows = 0;
    for (auto _ : state) rows = work();
    state.counters["rows"] = double(rows);
}

/// The best wall time of `runs` runs of `work`, in milliseconds (for the
/// ratios the programs print after their tables).
inline double BestOf(int runs, qint64 (*work)()) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

}  // namespace dx::bench
