#pragma once

#include <QDate>
#include <vector>

#include "db/Database.h"

namespace dx::core {

/// Locking of accounted days: O_DIENAS_DX holds one row per calendar day
/// with FLAG "T" (locked) or "F" (open); a day without a row is open.
namespace periodlock {

/// False only when the day has a row with ISN above 0 and FLAG "T".
/// Throws db::DbError.
bool IsDayOpen(db::Database& db, const QDate& day);

/// The start-of-session locking: with N = N_ISI2.ISIBLOKDIENAS_DX above 0,
/// every existing day row before today - N + 1 is locked, then committed.
/// Failures are ignored (the session goes on).
void LockOldDays(db::Database& db, const QDate& today);

/// The years the calendar window offers: 1995 to the year after `today`.
std::vector<int> CalendarYears(const QDate& today);

/// Creates the missing day rows of every listed year when the calendar has
/// not been filled yet (checked on a few sentinel days). Does not commit.
void EnsureCalendar(db::Database& db, const QDate& today);

struct DayState {
    int day;
    bool locked;
};

/// The days of a month with their lock state; creates rows for days that
/// have none (open). Impossible dates are left out. Does not commit.
std::vector<DayState> MonthDays(db::Database& db, int year, int month);

/// True when the month has rows and every one of them is a locked row with
/// a key of at least 1.
bool IsMonthLocked(db::Database& db, int year, int month);

/// Sets one day's flag and commits retaining. Failures are ignored.
void SetDayLocked(db::Database& db, const QDate& day, bool locked);
/// Sets every day of a month and commits retaining. Failures are ignored.
void SetMonthLocked(db::Database& db, int year, int month, bool locked);

/// N_ISI2.ISIBLOKDIENAS_DX: the number of recent days left open (0 = off).
int OpenDays(db::Database& db);
/// Stores N (a failure is ignored) and commits retaining.
void SetOpenDays(db::Database& db, int days);

}  // namespace periodlock
}  // namespace dx::core
