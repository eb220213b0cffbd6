#pragma once

#include <QDateTime>
#include <QString>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::test {

/// 1 500 more requests of `table` on 12.03.2024 and the minutes before it,
/// keys 1000 to 2499 numbered as their keys go and registered the other way
/// round, so that "Numurs" and "Datums" (newest first) list them in opposite
/// orders. `kindColumn` and `kind`: the table's own required column and its
/// value (the service's KONS_VEIDS, the sales' ISNODALA).
inline void AddRequestsInOppositeOrders(db::Database& db, const QString& table,
                                        const QString& kindColumn, int kind) {
    db::Statement insert(db, "INSERT INTO " + table +
                                 " (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, " +
                                 kindColumn + ", DATUMS) VALUES (:ISN, :NUMURS, 10, 2, 3, :KIND, "
                                              ":DATUMS)");
    for (int i = 0; i < 1500; ++i)
        insert.set("ISN", 1000 + i)
            .set("NUMURS", QString::number(1000 + i).rightJustified(15, ' '))
            .set("KIND", kind)
            .set("DATUMS", QDateTime(QDate(2024, 3, 12), QTime(0, 0)).addSecs(-20 * i))
            .execute();
    db.defaultTransaction().commitRetaining();
}

/// A title click on "Datums" after "Numurs", from the request current before
/// it: kept current when it is near the top of the new order, otherwise the
/// list shows its top.
struct TitleClickCase {
    int current;
    bool kept;
};
inline constexpr TitleClickCase kTitleClickCases[] = {
    {1005, true},   // 6th by date
    {2490, false},  // 1 491st by date
};

}  // namespace dx::test
