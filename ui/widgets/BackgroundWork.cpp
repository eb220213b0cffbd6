#include "widgets/BackgroundWork.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace dx::widgets {
namespace {

constexpr std::chrono::milliseconds kRefreshInterval{100};

bool onGuiThread() {
    const QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// Shows a Progress and passes a cancel on to it. Rejecting (Esc, closing)
// cancels too; the dialog never hides itself: its owner deletes it once the
// work has ended.
class ProgressDialog : public QDialog {
public:
    ProgressDialog(QWidget* parent, const QString& caption, util::Progress& progress)
        : QDialog(parent), m_progress(progress), m_caption(caption) {
        setObjectName("BackgroundProgress");
        setWindowTitle(caption);
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        m_label = new QLabel(caption, this);
        m_label->setObjectName("lblProgress");
        m_bar = new QProgressBar(this);
        m_bar->setObjectName("pbProgress");
        m_bar->setRange(0, 0);
        m_cancel = new QPushButton(QStringLiteral("Atcelt"), this);
        m_cancel->setObjectName("bbAtcelt");
        m_cancel->setAutoDefault(false);  // Enter alone must not drop the work
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_label);
        layout->addWidget(m_bar);
        layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
        connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::cancel);
        refresh();
    }

    // Shows what the work last reported.
    void refresh() {
        if (m_progress.cancelled()) return;
        const util::Progress::State s = m_progress.state();
        m_label->setText(s.label.isEmpty() ? m_caption : s.label);
        if (s.maximum <= s.minimum) {
            m_bar->setRange(0, 0);  // busy, no measure
        } else {
            m_bar->setRange(s.minimum, s.maximum);
            m_bar->setValue(std::clamp(s.value, s.minimum, s.maximum));
        }
    }

    void reject() override { cancel(); }

private:
    void cancel() {
        m_progress.cancel();
        m_cancel->setEnabled(false);
        m_label->setText(QStringLiteral("Atceļ..."));
    }

    util::Progress& m_progress;
    QString m_caption;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace

BackgroundWork::BackgroundWork(QWidget* parent, const QString& caption)
    : m_parent(parent), m_caption(caption) {}

void BackgroundWork::run(const util::BackgroundTask& task) {
    if (!onGuiThread()) {
        util::Progress progress;
        task(progress);
        return;
    }

    util::Progress progress;
    QEventLoop loop;
    std::atomic<bool> ended{false};
    std::exception_ptr failure;
    bool showDue = false;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &loop, [&] {
        showDue = true;
        loop.quit();
    });
    QPointer<ProgressDialog> dialog;
    QTimer refreshTimer;
    QObject::connect(&refreshTimer, &QTimer::timeout, &loop, [&] {
        if (dialog) dialog->refresh();
    });

    // Declared last, so it is joined before anything it uses goes away.
    std::jthread worker([&] {
        try {
            task(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        ended.store(true);
        // Queued: the loop is quit from its own thread, even if it has not
        // started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    showTimer.start(m_showDelay);
    if (!ended.load()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ended.load() && showDue) {
        dialog = new ProgressDialog(m_parent, m_caption, progress);
        dialog->show();
        refreshTimer.start(kRefreshInterval);
        loop.exec();
    }
    // Still running here only when the program quits all event loops.
    if (!ended.load()) progress.cancel();
    worker.join();
    delete dialog.data();
    if (failure) std::rethrow_exception(failure);
}

void InstallBackgroundRunner() {
    util::SetBackgroundRunner([](const QString& caption, const util::BackgroundTask& task) {
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent) parent = QApplication::activeWindow();
        BackgroundWork(parent, caption).run(task);
    });
}

}  // namespace dx::widgets
