/*
 * Runs engine calls one at a time on a worker thread so that the calling thread can wait its own
 * way. run queues a Task kept in its own stack frame, then waits on m_changed for up to
 * `patience`; past that, the thread's SlowCallWait gets a Waiting view of the task. loop takes
 * tasks in order, runs each without the lock, keeps its exception and marks it done. One mutex
 * guards both the queue and every task's done flag.
 */
#include "db/CallThread.h"

namespace dx::db {
namespace {

// Per thread: a thread that installs none blocks in run until its call ends.
thread_local SlowCallWait t_wait;

}  // namespace

void SetSlowCallWait(SlowCallWait wait) { t_wait = std::move(wait); }

bool HasSlowCallWait() { return bool(t_wait); }

struct CallThread::Task {
    const std::function<void()>* call;
    std::exception_ptr error;
    bool done = false;
};

class CallThread::Waiting : public SlowCall {
public:
    Waiting(CallThread& thread, Task& task, const std::function<void()>& giveUp,
            std::chrono::steady_clock::time_point start)
        : m_thread(thread), m_task(task), m_giveUp(giveUp), m_start(start) {}

    bool waitFor(std::chrono::milliseconds time) override {
        std::unique_lock lock(m_thread.m_mutex);
        return m_thread.m_changed.wait_for(lock, time, [this] { return m_task.done; });
    }
    std::chrono::milliseconds waited() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_start);
    }
    bool canGiveUp() const override { return bool(m_giveUp); }
    void giveUp() override {
        // The give-up function runs once; later calls do nothing.
        if (m_givenUp || !m_giveUp) return;
        m_givenUp = true;
        m_giveUp();
    }

private:
    CallThread& m_thread;
    Task& m_task;
    const std::function<void()>& m_giveUp;
    const std::chrono::steady_clock::time_point m_start;
    bool m_givenUp = false;
};

CallThread::CallThread() : m_thread([this] { loop(); }) {}

CallThread::~CallThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CallThread::run(const std::function<void()>& call, const std::function<void()>& giveUp,
                     std::chrono::milliseconds patience) {
    const auto start = std::chrono::steady_clock::now();
    Task task{&call};
    {
        std::unique_lock lock(m_mutex);
        m_tasks.push_back(&task);
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, patience, [&task] { return task.done; })) {
            // The lock is released so the worker can finish and calls made from the wait can be
            // queued.
            lock.unlock();
            Waiting waiting(*this, task, giveUp, start);
            if (t_wait) t_wait(waiting);
            lock.lock();
            // The wait returns once the call has ended; should it not, the
            // call still refers to this frame and is waited for here.
            m_changed.wait(lock, [&task] { return task.done; });
        }
    }
    // The call's exception is thrown on the calling thread.
    if (task.error) std::rethrow_exception(task.error);
}

void CallThread::loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // Only an empty queue ends the loop, so calls queued before stopping still run.
        if (m_tasks.empty()) return;  // stopping, nothing left
        Task* task = m_tasks.front();
        m_tasks.pop_front();
        lock.unlock();
        try {
            (*task->call)();
        } catch (...) {
            task->error = std::current_exception();
        }
        lock.lock();
        task->done = true;
        m_changed.notify_all();
    }
}

}  // namespace dx::db
