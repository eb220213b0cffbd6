/*
 * Records a stock balance for a goods item in a department in O_TEKATLIK, split by a one-character
 * flag taken from `unofficial`. It first looks for a matching row. If one is found, its ATLIKUMS
 * is either increased by `quantity` or replaced by it; if none is found, a new row is inserted
 * holding `quantity`.
 */
#include "util/Stock.h"

#include "db/Database.h"
#include "db/Statement.h"

namespace dx::util {

void AdjustStock(qint64 goodsIsn, qint64 departmentIsn, bool add, db::Database& db,
                 const QString& unofficial, double quantity) {
    // An empty `unofficial` means "F"; otherwise only its first character is used, so "Yes"
    // becomes "Y".
    const QString flag = unofficial.isEmpty() ? QStringLiteral("F") : unofficial.left(1);

    // The key is read too, so that the update hits exactly the row found.
    const QString select =
        flag == QLatin1String("F")
            ? QStringLiteral(
                  "SELECT ISN, ATLIKUMS, ISPRECE, ISNODALA, NELEGALIZ FROM O_TEKATLIK "
                  "WHERE O_TEKATLIK.ISPRECE = :ISPRECE AND O_TEKATLIK.ISNODALA = :ISNODALA "
                  "AND (O_TEKATLIK.NELEGALIZ = :NELEGALIZ OR O_TEKATLIK.NELEGALIZ IS NULL)")
            : QStringLiteral(
                  "SELECT ISN, ATLIKUMS, ISPRECE, ISNODALA, NELEGALIZ FROM O_TEKATLIK "
                  "WHERE O_TEKATLIK.ISPRECE = :ISPRECE AND O_TEKATLIK.ISNODALA = :ISNODALA "
                  "AND O_TEKATLIK.NELEGALIZ = :NELEGALIZ");
    db::Statement find(db, select);
    find.set(QStringLiteral("ISPRECE"), goodsIsn)
        .set(QStringLiteral("ISNODALA"), departmentIsn)
        .set(QStringLiteral("NELEGALIZ"), flag);
    find.execute();

    // If several rows match, only the first one returned is changed.
    if (find.next()) {
        const QVariant rowKey = find.value(QStringLiteral("ISN"));
        const double old = find.value(QStringLiteral("ATLIKUMS")).toDouble();
        // The lookup is closed before the update runs on the same database.
        find.close();
        db::Statement update(db, QStringLiteral("UPDATE O_TEKATLIK SET ATLIKUMS = :ATLIKUMS WHERE ISN = :ISN"));
        // With `add`, an old balance of 5 and a quantity of 3 give 8, and a negative quantity
        // subtracts. Without `add`, the balance is overwritten.
        update.set(QStringLiteral("ATLIKUMS"), add ? old + quantity : quantity).set(QStringLiteral("ISN"), rowKey);
        update.execute();
        return;
    }
    find.close();
    // The insert stores `quantity` in both modes, since a missing row adds to nothing.
    db::Statement insert(db, QStringLiteral("INSERT INTO O_TEKATLIK (ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) "
                                            "VALUES (:ISPRECE, :ISNODALA, :NELEGALIZ, :ATLIKUMS)"));
    insert.set(QStringLiteral("ISPRECE"), goodsIsn)
        .set(QStringLiteral("ISNODALA"), departmentIsn)
        .set(QStringLiteral("NELEGALIZ"), flag)
        .set(QStringLiteral("ATLIKUMS"), quantity);
    insert.execute();
}

}  // namespace dx::util
