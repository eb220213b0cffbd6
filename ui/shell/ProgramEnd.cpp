#include "shell/ProgramEnd.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "core/TData.h"
#include "db/DbError.h"
#include "widgets/Dialogs.h"
#include "widgets/LostConnection.h"

namespace dx::shell {
namespace {

bool g_ending = false;

// Shows nothing and answers every question "Nē": a record being edited is
// dropped, never saved, and nothing waits for a person.
class NoOneAsked : public widgets::Dialogs::Handler {
public:
    bool answer(const widgets::MessageRecord&) override { return false; }
    widgets::Answer choose(const widgets::MessageRecord&) override { return widgets::Answer::No; }
    int exec(QDialog&) override { return QDialog::Rejected; }
};

// Closes the menus and the modal dialogs open now, so that the event loops
// they run return to the code that opened them.
void closeOpenDialogs() {
    for (int i = 0; i < 20 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && dialog->isModal()) dialog->reject();
    }
}

// Waits (a few turns of the event loop, at most about two seconds) until
// only the program's own loop runs, then closes the windows and ends it.
void finish(QPointer<QWidget> mainWindow, core::TData& data, int turnsLeft) {
    if (QThread::currentThread()->loopLevel() > 1 && turnsLeft > 0) {
        closeOpenDialogs();
        QTimer::singleShot(20, qApp, [=, &data] { finish(mainWindow, data, turnsLeft - 1); });
        return;
    }
    // The windows close as "Beigt darbu" closes them (TfmMain::closeEvent).
    if (mainWindow) mainWindow->close();
    // Whatever the user has not saved stays unsaved.
    if (data.IsConnected()) {
        try {
            data.RollbackWork();
        } catch (const db::DbError&) {
            // The attachment ends with the program; the server drops it all the same.
        }
    }
    QCoreApplication::exit(0);
}

}  // namespace

bool EndingWithoutAsking() { return g_ending; }

void EndWithoutAsking(QWidget* mainWindow, core::TData& data) {
    if (g_ending) return;
    g_ending = true;
    static NoOneAsked noOne;
    widgets::Dialogs::setHandler(&noOne);
    // A lost connection is not attached anew on the way out.
    widgets::SetReconnecting(false);
    closeOpenDialogs();
    // From the event loop: a signal during the work after the login is acted
    // on once the program's own loop runs.
    QPointer<QWidget> window(mainWindow);
    QTimer::singleShot(0, qApp, [window, &data] { finish(window, data, 100); });
}

}  // namespace dx::shell
