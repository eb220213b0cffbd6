#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dx::db {
class Database;
class DbError;
}  // namespace dx::db

namespace dx::util {

/// The numbers users see on rows (a request's, a document's internal one):
/// text columns of 15 characters, right-aligned, proposed at "new", resolved
/// at the save and kept one row's under concurrency.

/// A table whose rows carry such a number, and the texts of its numbering.
struct NumberedTable {
    QString table;         ///< e.g. "O_SERVIS_PIET"; a fixed name, never typed text
    QString cannotNumber;  ///< the error of a numbering that cannot go on
    QString column = QStringLiteral("NUMURS");  ///< a fixed name, never typed text
    /// The information shown when a number is taken; %1 is the padded number.
    QString takenNotice = QStringLiteral(
        "Pieteikuma numurs '%1' datu bazē jau eksistē!\nTiks paņemts nakošais numurs!");
};

/// The largest number the column holds: 15 nines.
inline constexpr qint64 kLargestNumber = 999999999999999LL;

/// The outcome of ResolveNumber and NumberAfterTaken.
struct NumberResult {
    bool ok = false;
    QString number;       ///< the free number, padded to 15 characters
    QStringList notices;  ///< one information text per taken number
    QString error;        ///< the table's cannotNumber (or why) when not ok
};

/// The number a new row is offered: the largest integer number plus one.
/// When that does not fit the column (a number of 15 nines is stored), the
/// number after the largest one below it whose next number is free. Empty
/// text when the table holds no integer number; nothing (std::nullopt) when
/// no number fits any more. Numbers that are not integers are ignored.
/// Throws db::DbError.
std::optional<QString> NextNumber(db::Database& db, const NumberedTable& table);

/// The first free number starting from `padded`: while the number is taken,
/// the next one is NextNumber's. No integer number at all, a database
/// failure, a next number that does not move past the taken one, or too
/// many taken numbers in a row end with the table's error instead of
/// looping; no number left ends with an error naming the largest number.
NumberResult ResolveNumber(db::Database& db, const NumberedTable& table, const QString& padded);

/// The number for a new row whose post met another user's `padded`: the
/// larger of `padded` + 1 and NextNumber (the other user's number may be
/// uncommitted, so the largest stored one does not show it), then the first
/// free one from there as ResolveNumber finds it. The notices start with the
/// one for `padded`.
NumberResult NumberAfterTaken(db::Database& db, const NumberedTable& table, const QString& padded);

/// The table's taken-number information for `padded`.
QString TakenNumberNotice(const NumberedTable& table, const QString& padded);

/// Inside a write: waits its turn behind the other users' numbered and
/// stock writes (a lock on the program's settings row of N_ISI2, held until
/// the write commits), so that what such a write finds free is still free
/// when it commits. A few short waits; then the server's lock conflict is
/// thrown. Throws db::DbError.
void TakeWriteTurn(db::Database& db);

/// Inside the write of a new numbered row (before its insert): takes the
/// write turn, then refuses the write when another row holds `padded`
/// already, with an error IsNumberTakenMeanwhile recognises. So a new number
/// stays one row's without a unique index on the shared table, whose older
/// rows may repeat numbers. An empty number is not guarded. Throws
/// db::DbError.
void GuardNewNumber(db::Database& db, const NumberedTable& table, const QString& padded);

/// Whether the database refused a new row's post because its number is
/// another row's: one saved meanwhile, or one another user is saving at this
/// moment (a unique index, or GuardNewNumber).
bool IsNumberTakenMeanwhile(const db::DbError& e);

}  // namespace dx::util
