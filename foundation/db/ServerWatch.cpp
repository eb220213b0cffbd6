/*
 * A watching thread, started by the constructor, sleeps until a call begins and then waits for
 * that call's deadline. At the deadline it runs the server check without the lock and then either
 * extends the deadline or aborts the call. Call objects bracket each call through begin() and
 * end(). One mutex guards all the state, and m_call tells the current call from one that ended
 * while the check ran.
 */
#include "db/ServerWatch.h"

namespace dx::db {

ServerWatch::ServerWatch(std::chrono::milliseconds answerTime, std::function<bool()> serverAnswers,
                         std::function<void()> abortCall)
    : m_answerTime(answerTime),
      m_serverAnswers(std::move(serverAnswers)),
      m_abortCall(std::move(abortCall)),
      m_thread([this] { run(); }) {}

ServerWatch::~ServerWatch() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

ServerWatch::Call::Call(ServerWatch* watch) : m_watch(watch) {
    if (m_watch) m_watch->begin();
}

ServerWatch::Call::~Call() {
    if (m_watch) m_watch->end();
}

bool ServerWatch::abortedLastCall() const {
    std::lock_guard lock(m_mutex);
    return m_aborted;
}

void ServerWatch::abortNow() {
    std::lock_guard lock(m_mutex);
    // With no call under way or one already aborted there is nothing to end, so abortCall runs at
    // most once per call.
    if (!m_inCall || m_aborted) return;
    m_aborted = true;
    m_abortCall();
    m_inCall = false;
}

void ServerWatch::begin() {
    {
        std::lock_guard lock(m_mutex);
        // A nested begin only deepens the count; the outer call keeps its deadline.
        if (m_depth++ > 0) return;  // part of the call under way
        ++m_call;
        m_inCall = true;
        m_aborted = false;
        m_deadline = std::chrono::steady_clock::now() + m_answerTime;
    }
    m_changed.notify_all();
}

void ServerWatch::end() {
    std::lock_guard lock(m_mutex);
    if (--m_depth > 0) return;
    m_inCall = false;
}

void ServerWatch::run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_inCall) {
            m_changed.wait(lock);
            continue;
        }
        const unsigned call = m_call;
        // A wake before the deadline (new call, end, stopping) just re-reads the state.
        if (m_changed.wait_until(lock, m_deadline) != std::cv_status::timeout) continue;
        if (m_stopping || !m_inCall || m_call != call) continue;

        // The check makes a connection of its own and may take its connect
        // timeout: the call it is about may end meanwhile.
        lock.unlock();
        // The check may take its connect timeout, so it runs unlocked; the state is tested again
        // afterwards, so only the same, still-running call is aborted.
        const bool answers = m_serverAnswers();
        lock.lock();
        if (m_stopping || !m_inCall || m_call != call) continue;
        if (answers) {
            // With answerTime 20 s, a call that still waits is checked at 20 s, 40 s and so on,
            // for as long as the server answers.
            m_deadline = std::chrono::steady_clock::now() + m_answerTime;
            continue;
        }
        m_aborted = true;
        m_abortCall();
        m_inCall = false;
    }
}

}  // namespace dx::db
