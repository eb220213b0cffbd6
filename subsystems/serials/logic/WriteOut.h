#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "data/SqlFragment.h"
#include "serials/logic/InvoiceSelection.h"

namespace dx::db {
class Database;
}

namespace dx::serials {

/// "S/N '<serial>' ir jau izvēlēts!": the item was chosen already for this line.
QString AlreadyChosenText(const QString& serial);

/// Why serial item `item` may not be assigned to a line of outgoing invoice
/// `lineInvoice` (numbered `lineInvoiceNumber`): it is written out already
/// ("Prece(s) '<goods>' ir jau izrakstīta pavadzimē '<its invoice>'"), or its
/// goods are not on that invoice ("Prece(s) '<goods>' nav izrastīšanas
/// pavadzīmē '<number>'"). With `lineGoods` other than 0 the item must be of
/// the line's own goods (said with the second message): taking an item back
/// opens the line of the item's goods, so an item of other goods would leave
/// its line closed for good. Nothing when it may.
std::optional<QString> AssignmentRefusal(db::Database& db, int item, int lineInvoice,
                                         const QString& lineInvoiceNumber, int lineGoods = 0);

/// Assigns `items` to outgoing invoice line `line` of invoice `lineInvoice`
/// under the write-out of invoice `parentInvoice` with buyer `buyer`: the
/// items get the invoice and the buyer, the line the parent invoice; one
/// commit, all or nothing. False, with nothing written, when meanwhile
/// another user wrote out one of the items or assigned the line.
bool AssignItems(db::Database& db, int line, int lineInvoice, int parentInvoice,
                 const QVariant& buyer, const QList<int>& items);

/// Said when AssignItems found the items or the line taken meanwhile.
inline constexpr const char* kTakenMeanwhile =
    "Pa to laiku cits lietotājs ir izrakstījis šīs preces vai piesaistījis šo rindu."
    " Saraksti ir nolasīti no jauna.";

/// Takes item `item` back from its invoice: its line is open again (for the
/// item's goods on the item's invoice), the item has no invoice and no buyer;
/// one commit.
void UnassignItem(db::Database& db, int item);

/// The outgoing invoices of the selection with their buyer's name, address,
/// registration and tax numbers, the whole last day included. `order` is one
/// of OutgoingInvoiceOrders() (by date and number otherwise).
data::SqlFragment OutgoingInvoiceListSql(const InvoiceSelection& selection,
                                         const QString& order = {});
/// The list's columns that a title click orders by, and their ORDER BY.
QString OutgoingInvoiceOrder(const QString& field);

/// The items assigned under the write-out of invoice :ISPAVOUT_PARENT, with
/// goods, group and the invoice each was written out on.
extern const QString kAssignedItemsSql;
/// The lines still open for assignment: the warranty goods of invoice
/// :ISPAVOUT (the one chosen by date, null for none) and of the current
/// invoice :ISPAVOUT_PARENT.
extern const QString kOpenLinesSql;
/// The outgoing invoices with a number, all (kInvoicesWithNumberSql) or
/// those dated on one day (:PD1 up to :PD2, the next day's start).
extern const char* const kInvoicesWithNumberSql;
extern const char* const kInvoicesOfDaySql;

}  // namespace dx::serials
