#include "db/Keys.h"

#include <QRegularExpression>
#include <algorithm>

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

// Whether `table` holds a key of `at` or more: one step along the primary
// key's index.
bool keyFrom(Statement& probe, qint64 at) {
    probe.set("AT", at).execute();
    const bool found = probe.next();
    probe.close();
    return found;
}

// The largest key of `table` when it holds one of `from` or more, else 0.
// Found through the primary key's index, by doubling and halving a bound:
// MAX(ISN) would read the whole table, as the index runs ascending, and
// that at every save.
qint64 maxKey(Database& db, const QString& table, qint64 from = 1) {
    constexpr qint64 kTop = 2147483647;  // the largest integer key
    Statement probe(db, "SELECT FIRST 1 ISN FROM " + checkedName(table) + " WHERE ISN >= :AT");
    qint64 low = std::clamp<qint64>(from, 1, kTop);
    if (!keyFrom(probe, low)) return 0;
    qint64 high = std::min(low * 2, kTop);
    while (keyFrom(probe, high)) {
        if (high == kTop) return kTop;
        low = high;
        high = std::min(high * 2, kTop);
    }
    // A key of `low` or more, none of `high` or more.
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        (keyFrom(probe, middle) ? low : high) = middle;
    }
    return low;
}

// The generator moved by `step` (0 reads it).
qint64 moveBy(Database& db, const QString& generator, qint64 step) {
    Statement gen(
        db,
        QString("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(checkedName(generator)).arg(step));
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
    // Usually no key stands at or past the generator's: one index step.
    const qint64 max = maxKey(db, table, key);
    if (key <= max) key = moveBy(db, generator, max + 1 - key);
    return int(key);
}

void MoveKeyGeneratorPastKeys(Database& db, const QString& table) {
    const QString generator = KeyGenerator(db, table);
    if (generator.isEmpty()) return;
    const qint64 current = moveBy(db, generator, 0);
    const qint64 max = maxKey(db, table, current + 1);
    if (current < max) moveBy(db, generator, max - current);
}

}  // namespace dx::db
