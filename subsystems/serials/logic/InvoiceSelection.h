#pragma once

#include <QDate>
#include <QString>

#include "data/SqlFragment.h"

namespace dx::serials {

/// Which invoices "Atlase" selects: outgoing ones (buyers, settings section
/// "SanAtlase") or receipt ones (suppliers, "PiegAtlase").
enum class InvoiceKind { Outgoing = 0, Receipt = 1 };

/// One set of "Atlase" values.
struct InvoiceSelection {
    QDate from, to;
    QString number;
    int client = -1;
    bool byNumber = false;
    bool byClient = false;
    bool operator==(const InvoiceSelection&) const = default;
};

QString SelectionSection(InvoiceKind kind);
/// The stored set; missing dates give `today`, a missing client -1 with its
/// flag off, a missing number an empty text with its flag off. The client
/// and its flag are kept for the database logged into, the rest per user.
InvoiceSelection RestoreInvoiceSelection(InvoiceKind kind, const QDate& today);
/// Stores the set (dates as whole day numbers).
void StoreInvoiceSelection(InvoiceKind kind, const InvoiceSelection& selection);

/// The receipt invoices of the selection with their supplier's name, the
/// whole last day included, by the day received and number.
data::SqlFragment ReceiptInvoiceListSql(const InvoiceSelection& selection);

}  // namespace dx::serials
