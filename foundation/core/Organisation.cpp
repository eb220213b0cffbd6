/*
 * Reads the organisation's name, address, phones and logo from the first N_ISI row, and its
 * currency and bank details from the program's own settings.
 */
#include "core/Organisation.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "schema/OwnSettings.h"

namespace dx::core {
namespace {

// A blank or whitespace-only setting falls back to kDefaultCurrency.
QString CurrencyOf(const QMap<QString, QString>& settings) {
    const QString currency = settings.value(setting::kCurrency).trimmed();
    return currency.isEmpty() ? kDefaultCurrency : currency;
}

}  // namespace

Organisation ReadOrganisation(db::Database& db) {
    Organisation org;
    // Through the default transaction: a printout made in the middle of a
    // command sees the settings that command wrote.
    db::Statement st(
        db, "SELECT FIRST 1 ISIORGNOS, ISIORGADR, ISIORGTEL, ISIORGFAKSS, ISILOGO FROM N_ISI");
    st.execute();
    // Without a row, the N_ISI fields keep their default values.
    if (st.next()) {
        org.name = st.value(0).toString();
        org.address = st.value(1).toString();
        org.phone = st.value(2).toString();
        org.fax = st.value(3).toString();
        // Logo bytes QImage cannot decode give a null image.
        org.logo = QImage::fromData(st.value(4).toByteArray());
    }
    // The statement is closed before the settings are read through the same database.
    st.close();
    const QMap<QString, QString> settings = schema::ReadOwnSettings(db);
    org.currency = CurrencyOf(settings);
    org.regNr = settings.value(setting::kRegNr).trimmed();
    org.vatNr = settings.value(setting::kVatNr).trimmed();
    org.bank = settings.value(setting::kBank).trimmed();
    org.account = settings.value(setting::kAccount).trimmed();
    return org;
}

QString ReadCurrency(db::Database& db) { return CurrencyOf(schema::ReadOwnSettings(db)); }

}  // namespace dx::core
