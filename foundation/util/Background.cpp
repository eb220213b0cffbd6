#include "util/Background.h"

#include <QCoreApplication>
#include <QThread>

namespace dx::util {
namespace {

BackgroundRunner& runner() {
    static BackgroundRunner current;
    return current;
}

void runInline(const BackgroundTask& task) {
    Progress progress;
    task(progress);
}

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void SetBackgroundRunner(BackgroundRunner r) { runner() = std::move(r); }

void RunTask(const QString& caption, const BackgroundTask& task) {
    // A task that is itself running on a worker goes on there.
    if (onMainThread() && runner())
        runner()(caption, task);
    else
        runInline(task);
}

}  // namespace dx::util
