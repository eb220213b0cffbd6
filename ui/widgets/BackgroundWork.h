#pragma once

#include <QPointer>
#include <QString>
#include <chrono>

#include "util/Background.h"

class QWidget;

namespace dx::widgets {

/// Runs window-free work on a worker thread while the GUI thread waits for
/// it in a local event loop, so windows keep painting and timers keep firing.
///
/// For the first moments (the show delay) user input is held back, so no
/// other command can start; should the work last longer, a progress dialog
/// ("BackgroundProgress": the caption, the work's label and bar, and a button
/// "Atcelt" named "bbAtcelt") shows modal to the parent window. "Atcelt", Esc
/// and closing the dialog cancel the work's Progress; the dialog stays,
/// blocking the window, until the work has really ended.
class BackgroundWork {
public:
    static constexpr std::chrono::milliseconds kDefaultShowDelay{500};

    /// `parent`: the window the dialog blocks, not owned; when it is null or
    /// gone by then, the dialog blocks the whole program. `caption` titles
    /// the dialog and is its text while the work reports no label.
    BackgroundWork(QWidget* parent, const QString& caption);

    /// How long the work runs before the dialog shows (kDefaultShowDelay).
    void setShowDelay(std::chrono::milliseconds delay) { m_showDelay = delay; }

    /// Runs `task` once on a worker thread and returns when it has ended;
    /// whatever it threw is rethrown here, unchanged in type. Call it on the
    /// GUI thread (elsewhere, or without a QApplication, the task runs
    /// inline). Events are processed meanwhile, so code of the GUI thread may
    /// run before this returns (it must not start the same command again: the
    /// held-back input and the modal dialog see to that for the user). If the
    /// program quits meanwhile, the work is cancelled and waited for.
    void run(const util::BackgroundTask& task);

private:
    QPointer<QWidget> m_parent;
    QString m_caption;
    std::chrono::milliseconds m_showDelay = kDefaultShowDelay;
};

/// Makes BackgroundWork the runner behind util::RunInBackground, its dialog
/// over the active modal dialog or else the active window. Every program that
/// shows messages through Dialogs has it installed from the start.
void InstallBackgroundRunner();

}  // namespace dx::widgets
