#include "widgets/LostConnection.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "db/Database.h"
#include "db/DbError.h"
#include "widgets/Dialogs.h"

namespace dx::widgets {
namespace {

const char kRestored[] =
    "Savienojums ar datu bāzi tika pārtraukts un ir atjaunots. Darbība netika pabeigta: "
    "pārbaudiet ierakstu un saglabājiet to vēlreiz.";
const char kRestoredAndRead[] =
    "Savienojums ar datu bāzi tika pārtraukts un ir atjaunots. Logu dati ir nolasīti no jauna; "
    "ieraksts, kas tiek labots, paliek labošanā ar ievadīto.";
const char kServerSilent[] =
    "Datu bāzes serveris neatbild, un savienojums ar to ir pārtraukts. Darbība netika "
    "pabeigta, ievadītie dati nav zaudēti: saglabājiet tos vēlreiz, kad serveris atbild "
    "(savienojums tiks atjaunots, kad to mēģināsiet).";
const char kNotRestored[] =
    "Savienojums ar datu bāzi ir pārtraukts, un to neizdevās atjaunot. Ievadītie dati nav "
    "zaudēti; mēģiniet vēlreiz vēlāk.\n\n%1";

// Counts the user's key and mouse presses: each begins a new action.
class InputCounter : public QObject {
public:
    unsigned presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                ++presses;
                break;
            default:
                break;
        }
        return false;
    }
};

QPointer<InputCounter> g_input;

// Starts counting at the first loss (no cost to the events before it).
unsigned presses() {
    if (!g_input && qApp) {
        g_input = new InputCounter;
        g_input->setParent(qApp);
        qApp->installEventFilter(g_input);
    }
    return g_input ? g_input->presses : 0;
}

// The user was told the connection is not there: the Database's generation
// then, and the presses counted when the message closed.
struct Told {
    db::ConnectionLost loss;  // names the Database
    unsigned generation;
    unsigned presses;
};

std::vector<Told> g_told;
std::vector<db::ConnectionLost> g_pending;  // one answer waiting per Database
bool g_answering = false;                   // attaching or telling now
bool g_reconnecting = true;

Told* toldAbout(const db::ConnectionLost& lost) {
    // Databases gone since are forgotten.
    std::erase_if(g_told, [](const Told& t) { return !t.loss.database(); });
    const auto it = std::find_if(g_told.begin(), g_told.end(),
                                 [&](const Told& t) { return t.loss.sameDatabase(lost); });
    return it == g_told.end() ? nullptr : &*it;
}

void rememberTold(const db::ConnectionLost& lost, unsigned generation) {
    if (Told* told = toldAbout(lost)) {
        *told = Told{lost, generation, presses()};
        return;
    }
    g_told.push_back(Told{lost, generation, presses()});
}

void forgetTold(const db::ConnectionLost& lost) {
    std::erase_if(g_told, [&](const Told& t) { return t.loss.sameDatabase(lost); });
}

QString adviceFor(const db::DbError& error) {
    const QString advice = db::ConnectionAdvice(error);
    return advice.isEmpty() ? error.message() : advice;
}

// The one answer to a loss. `command`: a command of the user was cut short
// (it tries again even right after a failed attempt).
bool answer(QWidget* parent, const db::ConnectionLost& lost, bool command) {
    db::Database* database = lost.database();
    if (!database) {
        if (command) Dialogs::error(parent, adviceFor(lost));
        return false;
    }
    // Attached anew since this failure: nothing left to say.
    if (!database->isLost()) return true;
    if (!g_reconnecting || g_answering) return false;
    const unsigned generation = database->generation();
    if (const Told* told = toldAbout(lost);
        !command && told && told->generation == generation && told->presses == presses())
        return false;  // said already, and the user has not acted since

    g_answering = true;
    bool restored = false;
    // Attaching now would wait for a server that stopped answering again;
    // the next action attaches.
    const bool silentServer = lost.serverSilent() && lost.generation() == generation;
    QString message = kServerSilent;
    if (!silentServer) {
        try {
            database->reconnect();
            restored = true;
        } catch (const db::DbError& e) {
            message = QString(kNotRestored).arg(adviceFor(e));
        }
    }
    const unsigned attempted = database->generation();
    if (restored) {
        forgetTold(lost);
        Dialogs::warning(parent, command ? kRestored : kRestoredAndRead);
    } else {
        if (silentServer)
            Dialogs::warning(parent, message);
        else
            Dialogs::error(parent, message);
        // Counted after the message: the presses that closed it are not a
        // new action.
        rememberTold(lost, attempted);
    }
    g_answering = false;
    return restored;
}

}  // namespace

bool RecoverConnection(QWidget* parent, const db::ConnectionLost& lost) {
    presses();
    return answer(parent, lost, true);
}

void NoticeLostConnection(const db::ConnectionLost& lost) {
    if (!qApp || QThread::currentThread() != qApp->thread() || !lost.database()) return;
    presses();
    for (const db::ConnectionLost& waiting : g_pending)
        if (waiting.sameDatabase(lost)) return;
    g_pending.push_back(lost);
    // After the event being handled: its code may be inside a list's signal,
    // and attaching anew reopens every list.
    QTimer::singleShot(0, qApp, [lost] {
        std::erase_if(g_pending,
                      [&](const db::ConnectionLost& waiting) { return waiting.sameDatabase(lost); });
        answer(QApplication::activeWindow(), lost, false);
    });
}

void SetReconnecting(bool on) { g_reconnecting = on; }

void InstallLostConnection() { db::SetLossHook(NoticeLostConnection); }

}  // namespace dx::widgets
