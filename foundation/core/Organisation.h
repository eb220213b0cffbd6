#pragma once

#include <QImage>
#include <QString>

namespace dx::db {
class Database;
}

namespace dx::core {

/// The currency's name printed when the settings name none.
inline const QString kDefaultCurrency = QStringLiteral("EUR");

/// The organisation as printouts and notices show it: its row (`N_ISI`) and
/// what "Sistēmas iestatījumi" keeps beside it in the program's own settings
/// (schema/OwnSettings.h): the currency's name and the details the shared row
/// has no column for.
struct Organisation {
    QString name, address, phone, fax;
    QImage logo;
    /// The currency amounts are printed in ("EUR" unless set).
    QString currency = kDefaultCurrency;
    /// Registration number, tax (VAT) number, bank and account; empty when not set.
    QString regNr, vatNr, bank, account;
};

/// Reads the row anew; empty when the database has none.
Organisation ReadOrganisation(db::Database& db);

/// The currency's name the settings give ("EUR" when none is set or the
/// database has no table for it). Throws db::DbError.
QString ReadCurrency(db::Database& db);

/// The keys of the own settings behind the organisation's values.
namespace setting {
inline const QString kCurrency = QStringLiteral("VALUTA");
inline const QString kRegNr = QStringLiteral("ORG_REGNR");
inline const QString kVatNr = QStringLiteral("ORG_PVNKODS");
inline const QString kBank = QStringLiteral("ORG_BANKA");
inline const QString kAccount = QStringLiteral("ORG_KONTS");
}  // namespace setting

}  // namespace dx::core
