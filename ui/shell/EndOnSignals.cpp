#include "shell/EndOnSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace dx::shell {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The socket pair: the handler writes into [0], the notifier reads [1].
int g_pair[2] = {-1, -1};

// Only what is safe in a signal handler: one write() of one byte into a
// socket that never blocks (a full one already holds a signal to act on).
extern "C" void onSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &number, 1);
    errno = saved;
}

}  // namespace

EndOnSignals::EndOnSignals(std::function<void(int)> end, QObject* parent)
    : QObject(parent), m_end(std::move(end)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pair) != 0) {
        qWarning("EndOnSignals: socketpair failed (errno %d); signals keep their default action",
                 errno);
        g_pair[0] = g_pair[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndOnSignals::received);
    install();
}

EndOnSignals::~EndOnSignals() {
    for (int signal : kSignals) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == onSignal)
            ::signal(signal, SIG_DFL);
    }
    delete m_notifier;
    for (int& fd : g_pair) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void EndOnSignals::install() {
    if (g_pair[0] < 0) return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

bool EndOnSignals::installed() const {
    if (g_pair[0] < 0) return false;
    for (int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
            current.sa_handler != onSignal)
            return false;
    }
    return true;
}

void EndOnSignals::received() {
    // Every signal that came since the last read; the first one is acted on.
    int first = 0;
    unsigned char buffer[16];
    ssize_t got;
    while ((got = ::read(g_pair[1], buffer, sizeof buffer)) > 0)
        if (!first) first = buffer[0];
    if (first && m_end) m_end(first);
}

}  // namespace dx::shell
