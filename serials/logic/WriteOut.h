#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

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
/// pavadzīmē '<number>'"). Nothing when it may.
std::optional<QString> AssignmentRefusal(db::Database& db, int item, int lineInvoice,
                                         const QString& lineInvoiceNumber);

/// Assigns `items` to outgoing invoice line `line` of invoice `lineInvoice`
/// under the write-out of invoice `parentInvoice` with buyer `buyer`: the
/// items get the invoice and the buyer, the line the parent invoice; one
/// commit, all or nothing.
void AssignItems(db::Database& db, int line, int lineInvoice, int parentInvoice,
                 const QVariant& buyer, const QList<int>& items);

/// Takes item `item` back from its invoice: its line is open again (for the
/// item's goods on the item's invoice), the item has no invoice and no buyer;
/// one commit.
void UnassignItem(db::Database& db, int item);

}  // namespace dx::serials
