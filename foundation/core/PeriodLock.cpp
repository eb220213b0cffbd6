/*
 * Keeps the day-lock calendar in O_DIENAS_DX and the count of open days in N_ISI2. The readers
 * (IsDayOpen, IsMonthLocked, OpenDays) let database errors through. The setters and LockOldDays
 * catch them and commit the default transaction's work, so one failed write never throws out of
 * them. MonthDays both lists a month and creates its missing day rows. EnsureCalendar calls
 * MonthDays for every month of CalendarYears when a sentinel day is missing, and leaves committing
 * to its caller.
 */
#include "core/PeriodLock.h"

#include <map>

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::core::periodlock {
namespace {

// A failed commit is ignored so that the setters never throw.
void commitQuietly(db::Database& db) {
    try {
        db.defaultTransaction().commitWork();
    } catch (const db::DbError&) {
    }
}

// One prepared UPDATE serves every day of a month; each call only rebinds FLAG and DATUMS.
void setFlag(db::Statement& update, const QDate& day, bool locked) {
    try {
        update.set("FLAG", locked ? "T" : "F").set("DATUMS", day).execute();
    } catch (const db::DbError&) {
        // A single day that cannot be written is skipped.
    }
}

}  // namespace

bool IsDayOpen(db::Database& db, const QDate& day) {
    db::Statement select(db, "SELECT ISN, FLAG FROM O_DIENAS_DX WHERE DATUMS=:DATUMS");
    select.set("DATUMS", day).execute();
    if (!select.next()) return true;
    // Both conditions are needed: a row whose key is 0 or below counts as open whatever its FLAG
    // says.
    const bool locked = select.value("ISN").toInt() > 0 && select.value("FLAG").toString() == "T";
    select.close();
    return !locked;
}

void LockOldDays(db::Database& db, const QDate& today) {
    try {
        const int n = db::Statement(db, "SELECT ISIBLOKDIENAS_DX FROM N_ISI2").scalar().toInt();
        if (n <= 0) return;
        db::Statement update(db, "UPDATE O_DIENAS_DX SET FLAG='T' WHERE DATUMS<:DATUMS");
        // Example: with N = 3 and today 10 March, the bound is 8 March. Every row before 8 March
        // is locked, and 8, 9 and 10 March stay open.
        update.set("DATUMS", today.addDays(-n + 1)).execute();
        db.defaultTransaction().commitWork();
    } catch (const db::DbError&) {
        // The automatic locking never stops a session from starting.
    }
}

std::vector<int> CalendarYears(const QDate& today) {
    std::vector<int> years;
    // Example: a day in 2024 gives 1995 to 2025, which is 31 years. The last entry is always the
    // year after today.
    for (int y = 1995; y <= today.year() + 1; ++y) years.push_back(y);
    return years;
}

void EnsureCalendar(db::Database& db, const QDate& today) {
    const int lastYear = CalendarYears(today).back();
    // There are three sentinel days, one of them 1 January of the last listed year. Once a new
    // year enters the window, its 1 January is missing, the count drops below 3, and the whole
    // fill runs again.
    db::Statement count(db,
                        "SELECT COUNT(*) SKAITS FROM O_DIENAS_DX WHERE DATUMS='01.01.1996' OR "
                        "DATUMS='01.01.2019' OR DATUMS=:LAST");
    count.set("LAST", QDate(lastYear, 1, 1));
    if (count.scalar().toInt() >= 3) return;
    // Filling goes month by month through MonthDays, which inserts only the days it did not find.
    for (int year : CalendarYears(today))
        for (int month = 1; month <= 12; ++month) MonthDays(db, year, month);
}

std::vector<DayState> MonthDays(db::Database& db, int year, int month) {
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    // One read for the month instead of one per day.
    std::map<int, bool> existing;
    db::Statement select(db, "SELECT ISN, DATUMS, FLAG FROM O_DIENAS_DX WHERE DATUMS BETWEEN :NO AND :LIDZ");
    select.set("NO", first).set("LIDZ", last).execute();
    while (select.next()) {
        const int day = select.value("DATUMS").toDateTime().date().day();
        // Only the first row read for a date counts; a second row with the same date does not
        // change that day's state.
        if (!existing.count(day)) existing[day] = select.value("FLAG").toString() == "T";
    }
    // The key 1, as every program writing the calendar sends it: a day is
    // locked only when its key is above 0, and the firm's database has no
    // generator for the calendar (a database of the program's own turns the
    // 1 into a generated key).
    db::Statement insert(db, "INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (1,:DATUMS,'F')");
    std::vector<DayState> days;
    // Days run only to daysInMonth, so no impossible date such as 30 February is listed or
    // inserted.
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const auto found = existing.find(d);
        if (found != existing.end()) {
            days.push_back({d, found->second});
            continue;
        }
        try {
            insert.set("DATUMS", QDate(year, month, d)).execute();
        } catch (const db::DbError&) {
            // A day that cannot be created is still listed, open.
        }
        // A day created here, or one whose insert failed, is reported open, matching the 'F' that
        // the insert writes.
        days.push_back({d, false});
    }
    return days;
}

bool IsMonthLocked(db::Database& db, int year, int month) {
    const QDate first(year, month, 1);
    db::Statement select(db, "SELECT ISN, FLAG FROM O_DIENAS_DX WHERE DATUMS BETWEEN :DATUMS_NO AND :DATUMS_LIDZ");
    select.set("DATUMS_NO", first).set("DATUMS_LIDZ", QDate(year, month, first.daysInMonth()));
    select.execute();
    bool any = false;
    bool locked = true;
    while (select.next()) {
        if (!any && select.value("ISN").toInt() < 1) locked = false;
        any = true;
        if (select.value("FLAG").toString() == "F" || select.value("ISN").toInt() == 0) locked = false;
    }
    // A month without rows is reported unlocked, even though `locked` starts out true.
    return any && locked;
}

void SetDayLocked(db::Database& db, const QDate& day, bool locked) {
    try {
        db::Statement update(db, "UPDATE O_DIENAS_DX SET FLAG=:FLAG WHERE DATUMS=:DATUMS");
        setFlag(update, day, locked);
    } catch (const db::DbError&) {
    }
    commitQuietly(db);
}

void SetMonthLocked(db::Database& db, int year, int month, bool locked) {
    try {
        db::Statement update(db, "UPDATE O_DIENAS_DX SET FLAG=:FLAG WHERE DATUMS=:DATUMS");
        const int days = QDate(year, month, 1).daysInMonth();
        // Each day is written through setFlag separately, so a day that fails leaves the month's
        // other days written.
        for (int d = 1; d <= days; ++d) setFlag(update, QDate(year, month, d), locked);
    } catch (const db::DbError&) {
    }
    commitQuietly(db);
}

// Unlike SetOpenDays, this passes a database error on to the caller.
int OpenDays(db::Database& db) {
    return db::Statement(db, "SELECT ISIBLOKDIENAS_DX FROM N_ISI2").scalar().toInt();
}

void SetOpenDays(db::Database& db, int days) {
    try {
        db::Statement(db, "UPDATE N_ISI2 SET ISIBLOKDIENAS_DX=:DIENAS").set("DIENAS", days).execute();
    } catch (const db::DbError&) {
    }
    commitQuietly(db);
}

}  // namespace dx::core::periodlock
