#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace dx::db {

/// Bounds how long a call to a server may wait for its answer. The engine's
/// client waits for an answer without end (its keep-alive packets only find a
/// peer whose socket is closed, never one that has stopped answering), so a
/// thread of its own watches each call: when a call has waited `answerTime`,
/// it asks `serverAnswers` (a fresh connection to the server, bounded by its
/// own connect timeout). A server that answers is only slow, and the call goes
/// on waiting for another `answerTime`; one that does not is taken for gone,
/// and `abortCall` closes the connection, so the waiting call returns with a
/// network error.
///
/// Both functions run on the watching thread; `abortCall` runs only while the
/// call it is meant for is still under way. Used by Database, one per
/// attachment to a server.
class ServerWatch {
public:
    ServerWatch(std::chrono::milliseconds answerTime, std::function<bool()> serverAnswers,
                std::function<void()> abortCall);
    /// Stops the thread; waits for a check under way to end (it is bounded).
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    /// Marks a call as under way until the object is destroyed. One GUI
    /// thread makes the calls; a call made inside another is part of it.
    class Call {
    public:
        explicit Call(ServerWatch* watch);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        ServerWatch* m_watch;
    };

    /// Whether the last call was ended by abortCall (the server was taken for
    /// gone, or the user stopped waiting); cleared when the next call starts.
    bool abortedLastCall() const;
    /// Ends the call under way now, as when the server is taken for gone:
    /// the user stopped waiting for it. Any thread.
    void abortNow();

private:
    void begin();
    void end();
    void run();

    const std::chrono::milliseconds m_answerTime;
    const std::function<bool()> m_serverAnswers;
    const std::function<void()> m_abortCall;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_call = 0;  // counts calls; names the one under way
    int m_depth = 0;      // calls inside the one under way, and it
    bool m_inCall = false;
    bool m_aborted = false;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;
};

}  // namespace dx::db
