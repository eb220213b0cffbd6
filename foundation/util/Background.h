#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "util/Progress.h"

namespace dx::util {

/// A piece of work that may run away from the calling thread.
///
/// Such work may run on a worker thread, so it must not touch the database
/// connection, datasets, settings, widgets or any other object of the GUI
/// thread: read what it needs beforehand and hand it over by value. It may
/// report to, and poll, the Progress it is given.
using BackgroundTask = std::function<void(Progress& progress)>;

/// Runs `task` exactly once and returns when it has ended; `caption` says
/// what is being done, for whatever the runner shows meanwhile. An exception
/// thrown by the task leaves the runner on the calling thread, unchanged in
/// type. The window layer installs a runner that keeps the windows painting
/// and offers cancelling; without one the task runs inline on the calling
/// thread with a Progress nobody cancels.
using BackgroundRunner = std::function<void(const QString& caption, const BackgroundTask& task)>;

/// Replaces the runner; an empty function restores running inline.
void SetBackgroundRunner(BackgroundRunner runner);

/// Hands `task` to the current runner (see BackgroundRunner). Call it from
/// the GUI thread; called from any other thread the task runs inline there.
void RunTask(const QString& caption, const BackgroundTask& task);

/// Runs `work(Progress&)` through the current runner and returns what it
/// returned (nothing for void work). Whatever `work` throws is rethrown here,
/// on the calling thread. The same limits apply as for BackgroundTask: no
/// database, no widgets, no settings inside `work`.
template <class Work>
auto RunInBackground(const QString& caption, Work&& work) {
    using Result = std::invoke_result_t<Work&, Progress&>;
    if constexpr (std::is_void_v<Result>) {
        RunTask(caption, [&](Progress& progress) { work(progress); });
    } else {
        std::optional<Result> result;
        RunTask(caption, [&](Progress& progress) { result.emplace(work(progress)); });
        if (!result) throw std::logic_error("the background runner did not run the work");
        return std::move(*result);
    }
}

}  // namespace dx::util
