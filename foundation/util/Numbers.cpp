#include "util/Numbers.h"

#include <QHash>
#include <QThread>
#include <algorithm>

#include "db/DbError.h"
#include "db/Statement.h"
#include "util/Text.h"

namespace dx::util {
namespace {

// Taken numbers a save steps over before it gives up; far more than two
// users can take between two reads of the largest number.
constexpr int kMaxNumberTries = 100;

// The column's integer value, or NULL for a number that is not an integer
// (a typed "A-12"): the CASE keeps the cast from ever seeing such a text.
// A double holds every number of 15 digits exactly (and dialect 1
// databases know no BIGINT).
QString integerValue(const NumberedTable& table, const QString& alias) {
    const QString column = alias + "." + table.column;
    return QString(
               "CASE WHEN TRIM(%1) SIMILAR TO '[0-9]{1,15}' THEN "
               "CAST(TRIM(%1) AS DOUBLE PRECISION) END")
        .arg(column);
}

// The largest integer number, compared as a number: a typed "007" is stored
// as padded text that sorts above "             10", so the text maximum
// would not be the largest number.
//
// Read over the whole table that costs a scan of every row (a third of a
// second for a hundred thousand requests, on every new request of every
// desk), so the search starts from the largest number found before: every
// integer number at least as large is stored as text at least as large as
// that number padded (a shorter or unpadded text sorts above every padded
// one), so the numbers from there on are read along the number's index. When
// their largest is not below the earlier one, it is the table's largest;
// otherwise (the row was deleted, or the earlier number was another
// database's) the whole table is read as before.
std::optional<qint64> largestNumber(db::Database& db, const NumberedTable& table) {
    thread_local QHash<QString, qint64> largestBefore;
    const QString maximum = "SELECT MAX(" + integerValue(table, "A") + ") FROM " + table.table + " A";
    const auto remembered = largestBefore.constFind(table.table + "." + table.column);
    if (remembered != largestBefore.cend()) {
        const qint64 before = *remembered;
        db::Statement select(db, maximum + " WHERE A." + table.column + " >= :FROM");
        const QVariant value = select.set("FROM", PadLeft15(QString::number(before))).scalar();
        if (!value.isNull() && qint64(value.toDouble()) >= before) {
            largestBefore.insert(table.table + "." + table.column, qint64(value.toDouble()));
            return qint64(value.toDouble());
        }
    }
    db::Statement select(db, maximum);
    const QVariant value = select.scalar();
    if (value.isNull()) return std::nullopt;
    largestBefore.insert(table.table + "." + table.column, qint64(value.toDouble()));
    return qint64(value.toDouble());
}

// The largest integer number below the column's end whose next number no
// row holds: where numbering goes on once a number of 15 nines is stored.
// Padded integers sort as numbers, so the numbers are walked down from the
// end until one's next number is not the one above it. Only reached when
// the end is taken.
std::optional<qint64> largestWithFreeNext(db::Database& db, const NumberedTable& table) {
    db::Statement select(db, QString("SELECT %1 FROM %2 WHERE %1 < :END ORDER BY %1 DESC")
                                 .arg(table.column, table.table));
    select.set("END", PadLeft15(QString::number(kLargestNumber))).execute();
    qint64 above = kLargestNumber;
    while (select.next()) {
        bool ok = false;
        const qint64 n = select.value(0).toString().trimmed().toLongLong(&ok);
        if (!ok || n <= 0 || n >= above) continue;
        if (n + 1 < above) {
            select.close();
            return n;
        }
        above = n;
    }
    select.close();
    return std::nullopt;
}

bool numberTaken(db::Database& db, const NumberedTable& table, const QString& padded) {
    db::Statement select(
        db, "SELECT COUNT(*) FROM " + table.table + " WHERE " + table.column + " = :NUMURS");
    return select.set("NUMURS", padded).scalar().toInt() > 0;
}

QString noNumberLeft(const NumberedTable& table) {
    return table.cannotNumber + "\nVisi numuri līdz " + QString::number(kLargestNumber) +
           " ir aizņemti: ievadiet brīvu numuru.";
}

// The number after `from` that fits the column, or nothing.
std::optional<qint64> following(qint64 from) {
    if (from >= kLargestNumber) return std::nullopt;
    return from + 1;
}

}  // namespace

std::optional<QString> NextNumber(db::Database& db, const NumberedTable& table) {
    const std::optional<qint64> largest = largestNumber(db, table);
    if (!largest) return QString();
    if (const std::optional<qint64> next = following(*largest)) return QString::number(*next);
    if (const std::optional<qint64> gap = largestWithFreeNext(db, table);
        gap && !numberTaken(db, table, PadLeft15(QString::number(*gap + 1))))
        return QString::number(*gap + 1);
    // Nothing below the end has a free next number: the first number is
    // the only one left to try.
    if (!numberTaken(db, table, PadLeft15("1"))) return QStringLiteral("1");
    return std::nullopt;
}

NumberResult ResolveNumber(db::Database& db, const NumberedTable& table, const QString& padded) {
    NumberResult r;
    QString number = padded;
    try {
        for (int tries = 0; numberTaken(db, table, number); ++tries) {
            if (tries == kMaxNumberTries) {
                r.error = table.cannotNumber;
                return r;
            }
            r.notices << TakenNumberNotice(table, number);
            const std::optional<QString> next = NextNumber(db, table);
            if (!next) {
                r.error = noNumberLeft(table);
                return r;
            }
            // Without any integer number there is no next one; a next number
            // that leads back to the taken one would never end the loop.
            const QString nextPadded = next->isEmpty() ? QString() : PadLeft15(*next);
            if (nextPadded.isEmpty() || nextPadded == number) {
                r.error = table.cannotNumber;
                return r;
            }
            number = nextPadded;
        }
    } catch (const db::DbError&) {
        r.error = table.cannotNumber;
        return r;
    }
    r.ok = true;
    r.number = number;
    return r;
}

NumberResult NumberAfterTaken(db::Database& db, const NumberedTable& table, const QString& padded) {
    NumberResult r;
    r.notices << TakenNumberNotice(table, padded);
    bool ok = false;
    const qint64 taken = padded.trimmed().toLongLong(&ok);
    std::optional<QString> next;
    try {
        next = NextNumber(db, table);
    } catch (const db::DbError&) {
        r.error = table.cannotNumber;
        return r;
    }
    // The other user's number may not be committed yet: the largest number
    // read here does not hold it, the taken number itself does.
    std::optional<qint64> candidate;
    if (ok) candidate = following(taken);
    if (next && !next->isEmpty()) candidate = std::max(candidate.value_or(0), next->toLongLong());
    if (!candidate) {
        r.error = next ? table.cannotNumber : noNumberLeft(table);
        return r;
    }
    NumberResult free = ResolveNumber(db, table, PadLeft15(QString::number(*candidate)));
    r.ok = free.ok;
    r.number = free.number;
    r.error = free.error;
    r.notices << free.notices;
    return r;
}

QString TakenNumberNotice(const NumberedTable& table, const QString& padded) {
    return table.takenNotice.arg(padded);
}

void TakeWriteTurn(db::Database& db) {
    // Another user's write holds the lock only until its commit: a few short
    // waits before the lock conflict is passed on.
    constexpr int kLockTries = 20;
    db::Statement lock(db, "UPDATE N_ISI2 SET ISN = ISN");
    for (int tries = 1;; ++tries) {
        try {
            lock.execute();
            return;
        } catch (const db::DbError& e) {
            if (tries == kLockTries || !IsNumberTakenMeanwhile(e)) throw;
            QThread::msleep(50);
        }
    }
}

void GuardNewNumber(db::Database& db, const NumberedTable& table, const QString& padded) {
    if (padded.trimmed().isEmpty()) return;
    TakeWriteTurn(db);
    // Only after the turn: a number another user wrote before it is
    // committed now and seen here.
    if (numberTaken(db, table, padded)) {
        constexpr long kNoDup = 335544349;
        throw db::DbError("number", TakenNumberNotice(table, padded), -803, kNoDup);
    }
}

bool IsNumberTakenMeanwhile(const db::DbError& e) {
    // The engine's codes: a duplicate in a unique index, one visible to
    // active transactions included (isc_no_dup), a unique key violation,
    // and the lock conflict of a key another transaction holds uncommitted.
    constexpr long kNoDup = 335544349;
    constexpr long kUniqueKeyViolation = 335544665;
    const long code = e.engineCode();
    return code == kNoDup || code == kUniqueKeyViolation || db::IsUpdateConflict(e);
}

}  // namespace dx::util
