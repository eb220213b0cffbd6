#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}

namespace dx::serials {

/// The seller as the organisation settings describe it: N_ISI, and the
/// registration and tax numbers, bank and account "Sistēmas iestatījumi"
/// keep beside it.
struct Seller {
    QString name, address, tradeAddress, country, phone, fax, mail;
    QString regNr, vatNr, bank, account;
    /// The lines printed under the name: the non-empty details, labelled.
    QStringList lines() const;
};

/// What the warranty card of one outgoing invoice prints.
struct WarrantyCard {
    Seller seller;
    QString invoiceNumber;
    QDate date;
    QString buyer, address, regNr, vatCode;
    /// One row per warranty goods of the invoice: ARTIKULS, GNOS, SN (the
    /// serial numbers of its items on the invoice, joined with ", "),
    /// GAR_TERM (that of its first item) and SK (how many items).
    report::Rows items;
};

/// Reads the card of outgoing invoice `invoice` (the seller anew from
/// N_ISI); nothing when the invoice is not there.
std::optional<WarrantyCard> ReadWarrantyCard(db::Database& db, int invoice);

/// The warranty conditions printed at the foot of the card.
QStringList WarrantyConditions();

/// The card as a report over its `items`.
report::Definition WarrantyCardReport(const WarrantyCard& card);

}  // namespace dx::serials
