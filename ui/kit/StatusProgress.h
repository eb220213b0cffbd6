#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace dx::kit {

/// A piece of work shown in the status line of the window `where` is in
/// (RegisterWindow::BuildStatusBar): its text in the first panel and a bar
/// of `steps` steps beside it (`pbStatus`). When it ends (goes out of
/// scope) the panel's earlier text comes back and the bar is hidden. A
/// window without a status line shows nothing.
class StatusProgress {
public:
    StatusProgress(QWidget* where, const QString& text, int steps);
    ~StatusProgress();
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    /// One more step done.
    void Step();

private:
    QPointer<QLabel> m_panel;
    QPointer<QProgressBar> m_bar;
    QString m_before;
};

}  // namespace dx::kit
