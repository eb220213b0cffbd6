#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace dx::shell {

/// Turns SIGTERM, SIGHUP and SIGINT (the desktop's logout or shutdown, a
/// closed terminal, Ctrl+C) into a call of `end` on the GUI thread, from its
/// event loop (a modal dialog's included). The handler itself only writes
/// the signal's number into a socket pair, which is safe inside a signal
/// handler; a QSocketNotifier on the pair's other end calls `end`.
///
/// The database client library installs handlers of its own for SIGINT and
/// SIGTERM at its first call: they end every attachment of the process and
/// leave the program running without them. install() again after the first
/// attachment (the login) puts these handlers back in their place.
///
/// One at a time per process; the signals get their default action back
/// when it is destroyed.
class EndOnSignals : public QObject {
    Q_OBJECT
public:
    explicit EndOnSignals(std::function<void(int signal)> end, QObject* parent = nullptr);
    ~EndOnSignals() override;
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

    /// (Re)installs the handlers of the three signals.
    void install();
    /// Whether each of the three signals reaches these handlers now.
    bool installed() const;

private:
    void received();

    std::function<void(int)> m_end;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace dx::shell
