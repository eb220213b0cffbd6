/*
 * Takes two snapshots of a database through db::Statement on the caller's connection, so tests can
 * compare them before and after a change. CatalogObjects returns the user objects from the system
 * catalog as one sorted list, so two snapshots compare with ==. TableFingerprints first collects
 * the user table names, then reads each table in a fixed order into a row count and a hex SHA-1 of
 * its values, and commits before returning.
 */
#pragma once

#include <QCryptographicHash>
#include <QStringList>
#include <map>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::test {

/// What the tests of an existing database compare before and after a change.

/// The database's own objects (tables, views, generators, indexes, triggers),
/// as "KIND NAME", sorted.
inline QStringList CatalogObjects(db::Database& db) {
    // Only rows whose system flag is null or 0 are kept. Views sit in the same relations catalog
    // as tables, so they come out under TABLE. ORDER BY 1 sorts the whole union, not just its last
    // part.
    db::Statement select(
        db,
        "SELECT 'TABLE ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
        "SELECT 'GENERATOR ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
        "SELECT 'INDEX ' || TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
        "SELECT 'TRIGGER ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    select.execute();
    QStringList objects;
    while (select.next()) objects << select.value(0).toString();
    return objects;
}

/// Every table's row count and a checksum of all its values in key order.
inline std::map<QString, std::pair<int, QByteArray>> TableFingerprints(db::Database& db) {
    db::Statement tables(db,
                         "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
    tables.execute();
    QStringList names;
    while (tables.next()) names << tables.value(0).toString();
    // All names are read and the cursor is closed before any per-table select runs on the same
    // connection.
    tables.close();
    std::map<QString, std::pair<int, QByteArray>> out;
    for (const QString& table : names) {
        // Ordering by the first two columns gives a fixed row order, so the hash does not depend
        // on how the server happens to return rows.
        db::Statement rows(db, "SELECT * FROM " + table + " ORDER BY 1, 2");
        rows.execute();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int count = 0;
        while (rows.next()) {
            ++count;
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant v = rows.value(c);
                // Byte arrays are hashed as their raw bytes; every other value is hashed as the
                // UTF-8 of its text form.
                hash.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                   : v.toString().toUtf8());
                // A null QVariant's text is empty, so without a marker that differs for null, NULL
                // and '' would hash the same. Ending each value with a marker also keeps the
                // values "AB","C" apart from "A","BC".
                hash.addData(QByteArray(v.isNull() ? "\x1eN" : "\x1f"));
            }
        }
        // A table with no rows still gets an entry: count 0 and the hex SHA-1 of no input.
        out[table] = {count, hash.result().toHex()};
    }
    // Ends the transaction the selects ran in before the map is returned.
    db.defaultTransaction().commit();
    return out;
}

}  // namespace dx::test
