#include "util/Stock.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "util/Numbers.h"

namespace dx::util {

void AdjustStock(qint64 goodsIsn, qint64 departmentIsn, bool add, db::Database& db,
                 const QString& unofficial, double quantity) {
    const QString flag = unofficial.isEmpty() ? QStringLiteral("F") : unofficial.left(1);
    const QString match = flag == QLatin1String("F")
                              ? QStringLiteral("(NELEGALIZ = :NELEGALIZ OR NELEGALIZ IS NULL)")
                              : QStringLiteral("NELEGALIZ = :NELEGALIZ");

    // One statement changes the balance of the first matching row: an
    // addition reads the balance where it writes it, so another user's
    // change committed meanwhile is never overwritten (a change not yet
    // committed makes this one fail with a lock conflict instead).
    db::Statement update(
        db, QStringLiteral("UPDATE O_TEKATLIK SET ATLIKUMS = %1 WHERE ISN = (SELECT MIN(ISN) FROM "
                           "O_TEKATLIK WHERE ISPRECE = :ISPRECE AND ISNODALA = :ISNODALA AND %2)")
                .arg(add ? QStringLiteral("COALESCE(ATLIKUMS, 0) + :ATLIKUMS")
                         : QStringLiteral(":ATLIKUMS"),
                     match));
    update.set(QStringLiteral("ISPRECE"), goodsIsn)
        .set(QStringLiteral("ISNODALA"), departmentIsn)
        .set(QStringLiteral("NELEGALIZ"), flag)
        .set(QStringLiteral("ATLIKUMS"), quantity);
    update.execute();
    if (update.affectedRows() > 0) return;
    // No row yet: another user may be making it at this moment. Behind the
    // write turn, that user's row is committed and the update finds it, so
    // a goods item never gets a second row in a department.
    TakeWriteTurn(db);
    update.execute();
    if (update.affectedRows() > 0) return;

    db::Statement insert(
        db, QStringLiteral("INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) "
                           "VALUES (:ISN, :ISPRECE, :ISNODALA, :NELEGALIZ, :ATLIKUMS)"));
    insert.set(QStringLiteral("ISN"), db::NewKey(db, QStringLiteral("O_TEKATLIK")))
        .set(QStringLiteral("ISPRECE"), goodsIsn)
        .set(QStringLiteral("ISNODALA"), departmentIsn)
        .set(QStringLiteral("NELEGALIZ"), flag)
        .set(QStringLiteral("ATLIKUMS"), quantity);
    insert.execute();
}

}  // namespace dx::util
