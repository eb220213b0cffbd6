#pragma once

#include <QMap>
#include <QString>

namespace dx::db {
class Database;
}

namespace dx::schema {

/// The program's own settings of a whole database, one text value per key
/// in its own table DX_IESTATIJUMI (made by `prepare`): values the shared
/// tables have no column for, the same for every workstation. A key is the
/// program's own name (at most 60 characters), never typed text.
///
/// Keys in use: "VALUTA" (the currency's name on printouts) and the
/// organisation's details the shared organisation row lacks: "ORG_REGNR",
/// "ORG_PVNKODS", "ORG_BANKA", "ORG_KONTS".

/// Whether the database holds the table (a database not prepared by this
/// version has none), as committed. Throws db::DbError.
bool OwnSettingsPrepared(db::Database& db);

/// Every stored value by its key as committed (read through the read-only
/// transaction, so a reader that keeps its attachment holds no transaction
/// open); nothing on a database without the table. Throws db::DbError.
QMap<QString, QString> ReadOwnSettings(db::Database& db);

/// Writes the values by their keys (a key not given is left as it is).
/// Does not commit. On a database without the table throws db::DbError
/// with the text that names the preparing command. Throws db::DbError.
void WriteOwnSettings(db::Database& db, const QMap<QString, QString>& values);

/// Longest value the table holds.
inline constexpr int kOwnSettingWidth = 250;

}  // namespace dx::schema
