#pragma once

#include <QString>
#include <QVariant>

namespace dx::db {
class Database;
}

namespace dx::util {

/// One value of one row, read by key: the column `column` of the row of
/// `table` whose ISN is `isn`, as text; empty when there is no such row or
/// the value is NULL. Runs in the database's default transaction.
///
/// The table and column must be plain identifiers (they are the program's own
/// names); anything else throws SqlTextError before the database is asked.
/// A database error is shown to the user as "KĻŪDA FUNKCIJA : PAZIŅOJUMS
/// GetNotUseString " followed by the server's text, and empty text is returned
/// (a lost connection is told by its own path, db::SetLossHook).
QString GetNotUseString(db::Database& db, const QString& table, qint64 isn, const QString& column);

/// A database value as the program shows it in texts: NULL as empty text,
/// dates as "dd.mm.yyyy" (with " hh:mm:ss" when a time is stored), doubles
/// with "." and up to 15 significant digits, anything else as Qt gives it.
QString ValueToText(const QVariant& value);

}  // namespace dx::util
