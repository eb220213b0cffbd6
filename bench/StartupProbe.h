#pragma once

// What the start-up probes share: the moment a dialog is on screen.

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace dx::bench {

/// Shows `dialog`, waits until its window is exposed, paints it, and prints
/// the monotonic clock in nanoseconds to standard output: the driver
/// (startup_bench) took the same clock just before it started the program.
inline void ShowAndStamp(QDialog& dialog) {
    dialog.show();
    while (!dialog.windowHandle() || !dialog.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    dialog.repaint();
    QApplication::sync();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    std::fflush(stdout);
}

}  // namespace dx::bench
