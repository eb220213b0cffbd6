#include "util/Clock.h"

namespace dx::util {
namespace {

QDateTime g_fixed;  // invalid: follow the system clock

}  // namespace

QDateTime Clock::now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }

QDate Clock::today() {
    if (g_fixed.isValid()) return g_fixed.date();
    thread_local qint64 minuteEnd = 0;  // when the remembered date may change
    thread_local QDate date;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms >= minuteEnd || ms < minuteEnd - 60000) {  // also when the clock went back
        date = QDateTime::fromMSecsSinceEpoch(ms).date();
        minuteEnd = ms - ms % 60000 + 60000;
    }
    return date;
}

void Clock::set(const QDateTime& moment) { g_fixed = moment; }

FixedClock::FixedClock(const QDateTime& moment) : m_previous(g_fixed) { Clock::set(moment); }

FixedClock::~FixedClock() { Clock::set(m_previous); }

}  // namespace dx::util
