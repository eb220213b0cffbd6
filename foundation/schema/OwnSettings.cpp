/*
 * Keeps the program's per-database key/value settings in DX_IESTATIJUMI. Both calls first check
 * that the table exists: reading returns an empty map without it, and writing throws the
 * prepare-command text.
 */
#include "schema/OwnSettings.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "schema/OwnObjects.h"

namespace dx::schema {

bool OwnSettingsPrepared(db::Database& db) { return OwnTableExists(db, "DX_IESTATIJUMI"); }

QMap<QString, QString> ReadOwnSettings(db::Database& db) {
    QMap<QString, QString> values;
    if (!OwnSettingsPrepared(db)) return values;
    db::Statement select(db, db.readTransaction(), "SELECT ATSLEGA, VERTIBA FROM DX_IESTATIJUMI");
    select.execute();
    while (select.next())
        values.insert(select.value(0).toString().trimmed(), select.value(1).toString());
    return values;
}

void WriteOwnSettings(db::Database& db, const QMap<QString, QString>& values) {
    if (!OwnSettingsPrepared(db)) throw db::DbError("settings", PrepareCommandText());
    // A single statement is reused for every key. MATCHING (ATSLEGA) updates an existing key's row
    // or inserts a new one, so keys never repeat.
    db::Statement write(db,
                        "UPDATE OR INSERT INTO DX_IESTATIJUMI (ATSLEGA, VERTIBA) "
                        "VALUES (:ATSLEGA, :VERTIBA) MATCHING (ATSLEGA)");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        write.set("ATSLEGA", it.key()).set("VERTIBA", it.value().left(kOwnSettingWidth)).execute();
}

}  // namespace dx::schema
