#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace dx::db {

/// A call to a server that did not answer at once, as the thread waiting for
/// it sees it.
class SlowCall {
public:
    virtual ~SlowCall() = default;
    /// Waits at most `time` for the call to end; true when it has.
    virtual bool waitFor(std::chrono::milliseconds time) = 0;
    /// How long the call has been under way.
    virtual std::chrono::milliseconds waited() const = 0;
    /// Whether the call can be given up (a new connection's cannot: its
    /// connect timeout bounds it).
    virtual bool canGiveUp() const = 0;
    /// Stops waiting for the server: the call is ended, so that it returns
    /// at once (with ConnectionLost). Wait for that with waitFor.
    virtual void giveUp() = 0;
};

/// How a thread waits for its calls to a server that do not answer at once:
/// the GUI's keeps its windows painted and offers to give up. Returns once
/// the call has ended. Installed for the calling thread; an empty function
/// removes it. A thread without one waits for its calls on itself.
using SlowCallWait = std::function<void(SlowCall&)>;
void SetSlowCallWait(SlowCallWait wait);
/// Whether the calling thread has a SlowCallWait installed.
bool HasSlowCallWait();

/// The thread of an attachment that makes the calls to its server for a
/// thread that waits its own way (SlowCallWait). Calls run one at a time in
/// the order given; a call given while another waits (from the waiting
/// thread's painting) runs after it.
class CallThread {
public:
    CallThread();
    /// Waits for the call under way, if any (a given-up one returns at once).
    ~CallThread();
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    /// Runs `call` on the thread and returns when it has ended, throwing what
    /// it threw. When it has not ended within `patience`, the calling thread's
    /// SlowCallWait waits for it; `giveUp` is what its giving up does (empty:
    /// it cannot be given up).
    void run(const std::function<void()>& call, const std::function<void()>& giveUp,
             std::chrono::milliseconds patience = std::chrono::milliseconds(150));

private:
    struct Task;
    class Waiting;
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task*> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace dx::db
