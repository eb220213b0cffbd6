/*
 * Finds the weekdays on which an agent entered nothing. One statement tags the days with entries
 * and the locked calendar days, and MissingDays walks the range keeping the days that are in
 * neither set.
 */
#include "upcoming/logic/MissingEntries.h"

#include "db/Database.h"
#include "db/Statement.h"

namespace dx::upcoming {

QList<QDate> MissingDays(const QDate& from, const QDate& to, const QSet<QDate>& entered,
                         const QSet<QDate>& locked) {
    QList<QDate> missing;
    // An invalid `from` ends the loop at once, and a `from` after `to` gives an empty list.
    for (QDate d = from; d.isValid() && d <= to; d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !entered.contains(d) && !locked.contains(d)) missing << d;
    return missing;
}

QList<QDate> ReadMissingDays(db::Database& db, int agent, const QDate& today, int days) {
    if (agent < 1 || days < 1) return {};
    // For example, with today a Wednesday and days 5, `from` is last Friday and `to` is yesterday,
    // so Friday, Monday and Tuesday are checked.
    const QDate from = today.addDays(-days);
    const QDate to = today.addDays(-1);
    // Sheets and day marks (DATU_VEIDS 0 to 2 are the marks) of the agent,
    // sales sheets, and the calendar's locked days, in one statement.
    db::Statement st(
        db, db.readTransaction(),
        "SELECT I.DATUMS, 1 FROM O_SERVIS_IZP I WHERE I.ISAGENTS = :A1 AND I.DATUMS >= :N1 "
        "AND I.DATUMS < :P1 AND (I.NOR_STATUS IS NULL OR I.NOR_STATUS <> 'T') "
        "UNION ALL SELECT S.DATUMS, 1 FROM O_REALIZ_IZP S WHERE S.ISIZPILDITAJS = :A2 "
        "AND S.DATUMS >= :N2 AND S.DATUMS < :P2 AND (S.NOR_STATUS IS NULL OR S.NOR_STATUS <> 'T') "
        "UNION ALL SELECT D.DATUMS, 2 FROM O_DIENAS_DX D WHERE D.DATUMS >= :N3 AND D.DATUMS < :P3 "
        "AND D.ISN > 0 AND D.FLAG = 'T'");
    const QDateTime start(from, QTime(0, 0));
    // The bound is today's midnight with a strict `<`, so yesterday's entries with a time of day
    // still count.
    const QDateTime past(today, QTime(0, 0));
    st.set("A1", agent).set("A2", agent);
    for (const char* n : {"N1", "N2", "N3"}) st.set(n, start);
    for (const char* p : {"P1", "P2", "P3"}) st.set(p, past);
    st.execute();
    QSet<QDate> entered;
    QSet<QDate> locked;
    while (st.next()) (st.value(1).toInt() == 1 ? entered : locked).insert(st.value(0).toDate());
    return MissingDays(from, to, entered, locked);
}

}  // namespace dx::upcoming
