#pragma once

#include <QDate>
#include <QList>
#include <QSet>

namespace dx::db {
class Database;
}

namespace dx::upcoming {

/// The workdays from `from` to `to` (both included) that have no entry: Monday
/// to Friday, neither in `entered` (days with a sheet or a day mark) nor in
/// `locked` (days the period locking's calendar closed: no entry can be made
/// there any more). Oldest first.
QList<QDate> MissingDays(const QDate& from, const QDate& to, const QSet<QDate>& entered,
                         const QSet<QDate>& locked);

/// The agent's workdays without an execution sheet (service or sales, not
/// rejected) or a day mark in the `days` days before `today` (today not
/// counted), read in one statement. Nothing for an agent key below 1.
/// Throws db::DbError.
QList<QDate> ReadMissingDays(db::Database& db, int agent, const QDate& today, int days);

}  // namespace dx::upcoming
