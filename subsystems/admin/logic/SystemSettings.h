#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "schema/OwnObjects.h"
#include "util/Dates.h"
#include "util/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::admin {

/// The program's settings row of N_ISI2 as the settings window edits it:
/// five header and five footer lines with their bold marks ("1" bold, "0"
/// plain) and the two mail templates. The row's other columns (the locking
/// days, the service address) are not touched.
struct SystemSettings {
    int isn = 0;  ///< 0 while the database has no row
    QVariantMap values;
    /// The columns as read: the save refuses to write over another user's change.
    QVariantMap asRead;

    /// The edited columns, in the window's order.
    static QStringList Columns();
    /// A line's column ("DX_HEADER_3") and its bold mark's ("DX_HEADER_3_IZCELT").
    static QString Line(bool header, int number);
    static QString Mark(bool header, int number);

    bool Bold(bool header, int number) const { return values.value(Mark(header, number)) == "1"; }
};

/// The first row of N_ISI2 (an empty one, isn 0, when there is none).
SystemSettings ReadSystemSettings(db::Database& db);
/// Writes the settings and commits; a database without a row gets one (its
/// key from N_ISI2GEN, stored in `settings`). Settings another user
/// changed since they were read are not written (data::DataError with
/// data::kChangedByOthers); after a save `asRead` holds what was written.
/// Throws db::DbError.
void SaveSystemSettings(db::Database& db, SystemSettings& settings);

/// The organisation's details printouts show beside its row (N_ISI has no
/// column for them) and the currency printouts name, kept in the program's
/// own settings (schema/OwnSettings.h).
struct OrganisationDetails {
    QString currency;  ///< "Valūta"; shown as "EUR" while none is stored
    QString regNr, vatNr, bank, account;
    /// The years typed dates are taken in, for every user of the database.
    util::AcceptedYears years;
    bool operator==(const OrganisationDetails&) const = default;
};
OrganisationDetails ReadOrganisationDetails(db::Database& db);
/// The save's check: a currency is needed (focus "edValuta"), and years
/// that can be (focus "seGadiNo").
util::CheckResult CheckOrganisationDetails(const OrganisationDetails& details);
/// Writes the details and commits. On a database not prepared for them
/// throws db::DbError with the text that names the preparing command.
void SaveOrganisationDetails(db::Database& db, const OrganisationDetails& details);

/// What the administrator is told of the database's backups: the last one
/// proven to restore, and whether that is too old (more than two days, or
/// none at all).
struct BackupNotice {
    QString text;
    bool warning = false;
};
BackupNotice LastBackupNotice(const std::optional<schema::LastBackup>& last, const QDateTime& now);

}  // namespace dx::admin
