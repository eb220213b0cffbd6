/*
 * Keeps the program responsive while a database call waits on the server. InstallServerWait
 * registers waitForServer with db::SetSlowCallWait. On the GUI thread waitForServer polls the call
 * every kPaintEvery and processes pending events between polls. Once the call has waited
 * kOfferAfter, it shows a ServerWaitDialog that counts the seconds and, when the call allows it,
 * offers to give up. Off the GUI thread it just blocks until the call finishes.
 */
#include "widgets/ServerWait.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

#include "db/CallThread.h"

namespace dx::widgets {
namespace {

using namespace std::chrono_literals;

// How often the windows are painted while the server is waited for, and when
// the user is offered to stop waiting.
constexpr std::chrono::milliseconds kPaintEvery = 30ms;
constexpr std::chrono::milliseconds kOfferAfter = 2s;

// False when the application is not a QApplication, or when called from another thread.
bool onGuiThread() {
    const QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

class ServerWaitDialog : public QDialog {
public:
    // The dialog keeps a reference to the call, so it must not outlive it; waitForServer destroys
    // it when the wait ends.
    ServerWaitDialog(QWidget* parent, db::SlowCall& call) : QDialog(parent), m_call(call) {
        setObjectName("ServerWait");
        setWindowTitle(QStringLiteral("Datu bāzes serveris neatbild"));
        setWindowModality(Qt::ApplicationModal);
        m_label = new QLabel(this);
        m_label->setObjectName("lblServerWait");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_label);
        // A call that cannot give up gets no button, only the connecting message.
        if (call.canGiveUp()) {
            m_stop = new QPushButton(QStringLiteral("Pārtraukt gaidīšanu"), this);
            m_stop->setObjectName("bbPartraukt");
            m_stop->setAutoDefault(false);  // Enter alone must not end the connection
            layout->addWidget(m_stop, 0, Qt::AlignHCenter);
            connect(m_stop, &QPushButton::clicked, this, &ServerWaitDialog::giveUp);
        }
        refresh();
    }

    // After giving up, the label keeps its "Pārtrauc savienojumu..." text.
    void refresh() {
        if (m_givenUp) return;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_call.waited());
        m_label->setText(
            m_call.canGiveUp()
                ? QStringLiteral("Datu bāzes serveris neatbild jau %1 s.\n"
                                 "Var gaidīt vēl vai pārtraukt gaidīšanu: ievadītie dati "
                                 "netiks zaudēti, tos varēs saglabāt vēlreiz.")
                      .arg(seconds.count())
                : QStringLiteral("Savienojas ar datu bāzes serveri: %1 s.").arg(seconds.count()));
    }

    // Esc and the close box go through reject, so the dialog never closes itself. When the call
    // cannot give up, both do nothing.
    void reject() override { giveUp(); }

private:
    void giveUp() {
        // Giving up happens at most once; later clicks or Esc are ignored.
        if (!m_call.canGiveUp() || m_givenUp) return;
        m_givenUp = true;
        if (m_stop) m_stop->setEnabled(false);
        m_label->setText(QStringLiteral("Pārtrauc savienojumu..."));
        m_call.giveUp();
    }

    db::SlowCall& m_call;
    QLabel* m_label = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_givenUp = false;
};

void waitForServer(db::SlowCall& call) {
    if (!onGuiThread()) {
        // Off the GUI thread nothing is painted; the loop waits in one-second slices until the
        // call is done.
        while (!call.waitFor(1s)) {
        }
        return;
    }
    std::unique_ptr<ServerWaitDialog> dialog;
    while (!call.waitFor(kPaintEvery)) {
        // The dialog is created once, over the active modal widget if there is one, otherwise over
        // the active window.
        if (!dialog && call.waited() >= kOfferAfter) {
            QWidget* parent = QApplication::activeModalWidget();
            if (!parent) parent = QApplication::activeWindow();
            dialog = std::make_unique<ServerWaitDialog>(parent, call);
            dialog->show();
        }
        // The seconds shown are refreshed on every pass, about every 30 ms.
        if (dialog) dialog->refresh();
        // Timers stay held back: what they would start could need the
        // server too. Before the dialog, so does the user's input; with it,
        // input reaches the dialog only (it is modal).
        QEventLoop::ProcessEventsFlags flags = QEventLoop::X11ExcludeTimers;
        if (!dialog) flags |= QEventLoop::ExcludeUserInputEvents;
        QCoreApplication::processEvents(flags);
    }
}

}  // namespace

void InstallServerWait() { db::SetSlowCallWait(waitForServer); }

}  // namespace dx::widgets
