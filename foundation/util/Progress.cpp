/*
 * Holds the reported range, value and label behind a mutex. The cancel flag is kept apart in an
 * atomic.
 */
#include "util/Progress.h"

namespace dx::util {

void Progress::setRange(int minimum, int maximum) {
    std::lock_guard lock(m_mutex);
    m_state.minimum = minimum;
    m_state.maximum = maximum;
}

void Progress::setValue(int value) {
    std::lock_guard lock(m_mutex);
    m_state.value = value;
}

void Progress::setLabel(const QString& label) {
    std::lock_guard lock(m_mutex);
    m_state.label = label;
}

// The flag is atomic, so polling it never waits on a reporter that holds the mutex.
void Progress::cancel() { m_cancelled.store(true); }

bool Progress::cancelled() const { return m_cancelled.load(); }

Progress::State Progress::state() const {
    std::lock_guard lock(m_mutex);
    // Copies the state under the lock, so the range, value and label come from one moment.
    return m_state;
}

}  // namespace dx::util
