// Background work under the offscreen platform: the work runs on a worker
// thread while the GUI thread keeps handling events, its result or exception
// comes back to the caller, and the progress dialog's "Atcelt" reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "support/QStringPrinter.h"
#include "util/Background.h"
#include "widgets/BackgroundWork.h"

using dx::util::Progress;
using dx::widgets::BackgroundWork;
using namespace std::chrono_literals;

namespace {

// Polls `condition` from the work's thread until it holds or `limit` passes;
// returns whether it held. The limit only keeps a broken runner from hanging
// the suite.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

struct WorkFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BackgroundWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setObjectName("fmTest");
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QDialog* progressDialog() { return window.findChild<QDialog*>("BackgroundProgress"); }

    QWidget window;
};

TEST_F(BackgroundWorkTest, TheInstalledRunnerKeepsEventsGoingAndReturnsTheResult) {
    dx::widgets::InstallBackgroundRunner();  // as every program with Dialogs has it
    // The work waits for the GUI thread's timer to tick: with the work on the
    // GUI thread, or the GUI thread not handling events, it never would.
    std::atomic<int> ticks{0};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);

    const auto caller = std::this_thread::get_id();
    const auto [ticked, worker] = dx::util::RunInBackground("Skaita...", [&](Progress&) {
        return std::pair(waitFor([&] { return ticks.load() >= 5; }), std::this_thread::get_id());
    });
    EXPECT_TRUE(ticked) << "the timer did not fire while the work ran";
    EXPECT_NE(worker, caller);
    EXPECT_EQ(progressDialog(), nullptr);  // nothing is left behind
}

TEST_F(BackgroundWorkTest, TheWorksExceptionIsRethrownToTheCaller) {
    dx::widgets::InstallBackgroundRunner();
    std::thread::id thrownOn;
    try {
        dx::util::RunInBackground("Kopē...", [&](Progress&) -> int {
            thrownOn = std::this_thread::get_id();
            throw WorkFailed("Nav savienojuma");
        });
        FAIL() << "the exception was lost";
    } catch (const WorkFailed& e) {
        EXPECT_STREQ(e.what(), "Nav savienojuma");
    }
    EXPECT_NE(thrownOn, std::this_thread::get_id());
}

TEST_F(BackgroundWorkTest, TheDialogShowsTheProgressAndItsCancelReachesTheWork) {
    BackgroundWork work(&window, "Eksportē...");
    work.setShowDelay(0ms);

    // Seen by the GUI thread while the work runs.
    std::atomic<bool> shown{false};
    bool modal = false;
    QString title, label;
    int barValue = -1;
    std::atomic<bool> stillShownAfterCancel{false};
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QDialog* d = progressDialog();
        if (!d || !d->isVisible()) return;
        if (!shown) {
            if (d->findChild<QLabel*>("lblProgress")->text() != "Rinda 3 no 10") return;
            shown = true;
            modal =
                d->windowModality() == Qt::WindowModal && QApplication::activeModalWidget() == d;
            title = d->windowTitle();
            label = d->findChild<QLabel*>("lblProgress")->text();
            barValue = d->findChild<QProgressBar*>("pbProgress")->value();
            d->findChild<QPushButton*>("bbAtcelt")->click();
        } else {
            // Cancelled, but the work has not ended: the window stays blocked.
            stillShownAfterCancel = !d->findChild<QPushButton*>("bbAtcelt")->isEnabled();
        }
    });
    watcher.start(10);

    bool cancelSeen = false;
    work.run([&](Progress& progress) {
        progress.setRange(0, 10);
        progress.setValue(3);
        progress.setLabel("Rinda 3 no 10");
        cancelSeen = waitFor([&] { return progress.cancelled(); });
        // Wind down only after the GUI thread has seen the cancelled dialog.
        waitFor([&] { return stillShownAfterCancel.load(); });
    });

    ASSERT_TRUE(shown.load()) << "no progress dialog";
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Eksportē...");
    EXPECT_EQ(label, "Rinda 3 no 10");
    EXPECT_EQ(barValue, 3);
    EXPECT_TRUE(cancelSeen) << "\"Atcelt\" did not reach the work";
    EXPECT_TRUE(stillShownAfterCancel.load());
    EXPECT_EQ(progressDialog(), nullptr);
}

TEST_F(BackgroundWorkTest, ShortWorkShowsNoDialog) {
    BackgroundWork work(&window, "Eksportē...");
    work.setShowDelay(10s);
    bool seen = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] { seen = seen || progressDialog(); });
    watcher.start(1);
    work.run([](Progress&) { std::this_thread::sleep_for(50ms); });
    EXPECT_FALSE(seen);
}

}  // namespace
