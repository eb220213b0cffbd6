#pragma once

#include <QString>
#include <QStringList>

namespace dx::db {
class Database;
}

namespace dx::serials {

/// The most units of one receipt line that are made into items.
inline constexpr int kMaxUnitsPerLine = 500;
inline const QString kTooManyUnits =
    QStringLiteral("Preču daudzums pārsnieds 500. Prece netiek paņemta.");
inline const QString kAlreadyDistributed = QStringLiteral("Preces jau sadalītas!");

/// What "Sadalīt pa precēm" did with one receipt invoice.
struct Distribution {
    bool alreadyDistributed = false;  ///< the invoice had items: nothing made
    int created = 0;                  ///< items made
    int skippedLines = 0;             ///< lines of more than 500 units, left out
};

/// Makes one serial item per unit received on receipt invoice `invoice`
/// (its quantity taken as a whole number): the goods, the invoice, the
/// warranty from the day received for 12 months, the supplier and the
/// department. A line of more than 500 units makes none. All items of the
/// invoice are written in one commit, all or none; an invoice that already
/// has items changes nothing.
Distribution DistributeReceipt(db::Database& db, int invoice);

}  // namespace dx::serials
