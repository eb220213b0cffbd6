#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "data/SqlFragment.h"
#include "util/CheckResult.h"

namespace dx::db {
class Database;
}
namespace dx::goods {
struct GoodsSelection;
}

namespace dx::serials {

/// The serial number field; a failed save check puts the cursor there.
inline const QString kSerialField = QStringLiteral("dbeIenSN");

/// The item columns the register writes (every one but the key and the
/// outgoing invoice, which only the write-out sets).
const QStringList& SerialColumns();

/// The item statements of the register. The insert leaves the key to the
/// database and reads it back (two users saving at once get distinct keys).
QString SerialInsertSql();
QString SerialModifySql();
QString SerialDeleteSql();
/// One item with its goods name, by `:ISN`.
QString SerialRecordSql();

/// The list's ORDER BY column for a clicked column title (the grid's field
/// name); empty for a column the list is not sorted by (the warranty end).
QString SortColumnFor(const QString& field);

/// The item list for the selection of "Preču atlase", sorted by
/// `sortColumn` (ascending) or, when it is empty, by serial number and key so
/// that the order is the same each time. Every typed or picked value is a
/// bound parameter.
data::SqlFragment SerialListSql(const goods::GoodsSelection& selection,
                                const QString& sortColumn);

/// The warranty end: `months` months after `start`; null without a start.
QVariant WarrantyEnd(const QVariant& start, const QVariant& months);

/// The values of a new item on `today`: arrival and warranty start today,
/// and key 1 (no choice) in goods, supplier, buyer, department and engineer.
QVariantMap NewItemValues(const QDate& today);

/// The goods field; a save without goods puts the cursor there.
inline const QString kGoodsField = QStringLiteral("dblcbPrece");

/// The save checks: goods that are in the catalogue ("Prece nav norādīta!",
/// as an item of unknown goods would drop out of the list), and no other
/// item (of any goods) with the same serial number ("Dubultojas S/N!").
/// `isn` is the item's own key (none for a new item). A blank serial number
/// is not compared.
util::CheckResult CheckSerialSave(db::Database& db, std::optional<int> isn, int goods,
                                  const QString& serial);

/// The register's own check before CheckSerialSave: an item it saves has a
/// serial number ("Nav ievadīts ienākošais S/N!"); a receipt's items may
/// get theirs later.
util::CheckResult CheckSerialGiven(const QString& serial);

/// The buyer's own address and its units' addresses; nothing for key 0.
QStringList BuyerAddresses(db::Database& db, int buyer);

/// The client's stored contract number (LIGNR); none when there is no such
/// client.
std::optional<QString> ClientContractNumber(db::Database& db, int client);

/// What "uzst. klienta lig." does next.
enum class ContractCarry {
    NoClient,     ///< "Klients nav noteikts!"
    ClientGone,   ///< the client is not in the register: stop silently
    Ask,          ///< the numbers differ: ask before replacing
    Carry,        ///< the same number: carried over without a question
};
/// `supplier` is the item's supplier key (1 stands for no choice),
/// `supplierText` the supplier field's shown text, `clientNumber` the
/// client's stored number (none: no such client).
ContractCarry ContractCarryStep(int supplier, const QString& supplierText,
                                const std::optional<QString>& clientNumber,
                                const QString& itemNumber);

}  // namespace dx::serials
