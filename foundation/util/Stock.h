#pragma once

#include <QString>

namespace dx::db {
class Database;
}

namespace dx::util {

/// Keeps the warehouse stock balance (`O_TEKATLIK`, one row per goods,
/// department and unofficial flag) in step with a movement of goods.
///
/// The flag is the first character of `unofficial`, "F" when empty; for "F"
/// a row whose NELEGALIZ is NULL also counts. When a row exists its
/// ATLIKUMS becomes the old balance plus `quantity` (with `add`, in one
/// statement, so that a change another user committed is kept; a NULL
/// balance counts as 0) or `quantity` itself (without); otherwise a row with
/// `quantity` as balance is inserted. Runs in the database's default
/// transaction and commits nothing: the caller commits with its own work.
/// Throws db::DbError.
void AdjustStock(qint64 goodsIsn, qint64 departmentIsn, bool add, db::Database& db,
                 const QString& unofficial, double quantity);

}  // namespace dx::util
