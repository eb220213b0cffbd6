#pragma once

#include <QThread>
#include <atomic>
#include <memory>

namespace dx::test {

/// A TCP proxy on 127.0.0.1 in front of a local port, with a thread of its
/// own, that can be told to stop forwarding: from then on it keeps every
/// connection open and takes new ones, but passes nothing on either way, as
/// a server that hangs or a network that stops answering would.
class StallingProxy {
public:
    explicit StallingProxy(int targetPort);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    /// The port it listens on (0 when it could not listen).
    int port() const { return m_port; }
    /// Stops forwarding, for good.
    void stall() { m_stalled = true; }

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker = nullptr;  // lives in m_thread; deleted when it ends
    std::atomic<bool> m_stalled{false};
    int m_port = 0;
};

}  // namespace dx::test
