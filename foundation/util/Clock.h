#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace dx::util {

/// The one source of "now" for every helper that depends on the time of day
/// or today's date. It follows the system clock unless a fixed moment has
/// been set (tests set one to make the time-dependent rules repeatable).
/// GUI thread only.
class Clock {
public:
    /// The current local date and time, or the fixed moment when one is set.
    static QDateTime now();
    /// Today's local date. Cheap enough for every painted row: the system
    /// clock's date is worked out again only when the minute changes (local
    /// dates change only on minute boundaries).
    static QDate today();
    static QTime time() { return now().time(); }

    /// Fixes "now" at `moment`; an invalid moment returns to the system clock.
    static void set(const QDateTime& moment);
    /// Returns to the system clock.
    static void reset() { set(QDateTime()); }
};

/// Fixes the clock for the lifetime of the object and restores the previous
/// setting on destruction.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    QDateTime m_previous;
};

}  // namespace dx::util
