/*
 * Provides a process-wide clock that can be pinned. now() returns g_fixed while it is valid and
 * the system time otherwise. FixedClock pins a moment for its lifetime and restores the previous
 * value, so nested instances unwind in order.
 */
#include "util/Clock.h"

namespace dx::util {
namespace {

QDateTime g_fixed;  // invalid: follow the system clock

}  // namespace

QDateTime Clock::now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }

void Clock::set(const QDateTime& moment) { g_fixed = moment; }

FixedClock::FixedClock(const QDateTime& moment) : m_previous(g_fixed) { Clock::set(moment); }

FixedClock::~FixedClock() { Clock::set(m_previous); }

}  // namespace dx::util
