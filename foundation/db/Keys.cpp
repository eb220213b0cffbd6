#include "db/Keys.h"

#include <QRegularExpression>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace dx::db {
namespace {

// Table names are the program's own; a name of another shape never reaches
// the SQL text.
const QString& checkedName(const QString& table) {
    static const QRegularExpression plain("^[A-Z][A-Z0-9_]*$");
    if (!plain.match(table).hasMatch())
        throw DbError("key", QString("Tabulas nosaukums nav derīgs: %1").arg(table));
    return table;
}

qint64 maxKey(Database& db, const QString& table) {
    Statement max(db, "SELECT COALESCE(MAX(ISN), 0) FROM " + checkedName(table));
    return max.scalar().toLongLong();
}

// The generator moved by `step` (0 reads it).
qint64 moveBy(Database& db, const QString& generator, qint64 step) {
    Statement gen(db, QString("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                          .arg(checkedName(generator))
                          .arg(step));
    return gen.scalar().toLongLong();
}

}  // namespace

QString KeyGenerator(Database& db, const QString& table) {
    const QString own = checkedName(table) + "GEN";
    const QString program = "DX_" + table + "GEN";
    Statement find(db,
                   "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                   "WHERE RDB$GENERATOR_NAME IN (:OWN, :PROGRAM) ORDER BY 1 DESC");
    find.set("OWN", own).set("PROGRAM", program).execute();
    // The table's own generator sorts after the program's "DX_" one.
    QString found;
    while (find.next()) {
        found = find.value(0).toString();
        if (found == own) break;
    }
    find.close();
    return found;
}

int NewKey(Database& db, const QString& table) {
    const QString generator = KeyGenerator(db, table);
    if (generator.isEmpty()) return int(maxKey(db, table) + 1);
    qint64 key = moveBy(db, generator, 1);
    const qint64 max = maxKey(db, table);
    if (key <= max) key = moveBy(db, generator, max + 1 - key);
    return int(key);
}

void MoveKeyGeneratorPastKeys(Database& db, const QString& table) {
    const QString generator = KeyGenerator(db, table);
    if (generator.isEmpty()) return;
    const qint64 current = moveBy(db, generator, 0);
    const qint64 max = maxKey(db, table);
    if (current < max) moveBy(db, generator, max - current);
}

}  // namespace dx::db
