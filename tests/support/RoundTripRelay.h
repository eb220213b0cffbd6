#pragma once

#include <QThread>
#include <atomic>

namespace dx::test {

/// A TCP relay on 127.0.0.1 in front of a local port (a Firebird server),
/// with a thread of its own, that counts round trips: on each connection, a
/// chunk from the client followed by a chunk from the server is one (the
/// client's further chunks before the answer belong to the same one). It can
/// hold each chunk for half a settable delay in either direction, as a
/// network between a workstation and its server would.
class RoundTripRelay {
public:
    explicit RoundTripRelay(int targetPort, int delayMs = 0);
    ~RoundTripRelay();
    RoundTripRelay(const RoundTripRelay&) = delete;
    RoundTripRelay& operator=(const RoundTripRelay&) = delete;

    /// The port it listens on (0 when it could not listen).
    int port() const { return m_port; }
    /// Round trips counted on every connection so far.
    int roundTrips() const { return m_roundTrips; }

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker = nullptr;  // lives in m_thread; deleted when it ends
    std::atomic<int> m_roundTrips{0};
    int m_port = 0;
};

}  // namespace dx::test
