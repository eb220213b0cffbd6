/*
 * Reads and writes the one settings row of N_ISI2 that the settings window edits, writes the
 * organisation details kept in the program's own settings, and builds the backup notice. Columns()
 * is the single list that both the SELECT and the UPDATE are built from, so a read and a save
 * cover the same 22 columns. A save checks the row against `asRead`, writes inside
 * data::WriteAndCommit, then reads the row again so the next save compares against what was
 * stored. CheckOrganisationDetails is separate: SaveOrganisationDetails does not call it.
 */
#include "admin/logic/SystemSettings.h"

#include "core/Organisation.h"
#include "data/ConflictCheck.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/Statement.h"
#include "core/TypedYears.h"
#include "schema/OwnSettings.h"

namespace dx::admin {

QString SystemSettings::Line(bool header, int number) {
    // For example, Line(false, 3) gives "DX_FOOTER_3".
    return QString(header ? "DX_HEADER_%1" : "DX_FOOTER_%1").arg(number);
}

// Mark(true, 2) gives "DX_HEADER_2_IZCELT". SaveSystemSettings tests for this suffix to tell mark
// columns from line columns.
QString SystemSettings::Mark(bool header, int number) { return Line(header, number) + "_IZCELT"; }

QStringList SystemSettings::Columns() {
    QStringList out;
    // Header columns come first, each line followed by its mark, then the footers: 20 columns,
    // plus the two mail templates, makes 22.
    for (bool header : {true, false})
        for (int i = 1; i <= 5; ++i) out << Line(header, i) << Mark(header, i);
    out << "MAIL_TEXT_APKALP_KLIENTAM" << "MAIL_TEXT_UZTUR_KLIENTAM";
    return out;
}

SystemSettings ReadSystemSettings(db::Database& db) {
    SystemSettings settings;
    // With several rows, the lowest ISN is taken. With none, `isn` stays 0 and `values` stays
    // empty.
    db::Statement select(db, "SELECT FIRST 1 ISN, " + SystemSettings::Columns().join(", ") +
                                 " FROM N_ISI2 ORDER BY ISN");
    select.execute();
    if (select.next()) {
        settings.isn = select.value("ISN").toInt();
        for (const QString& column : SystemSettings::Columns())
            settings.values[column] = select.value(column);
        // This copy is the baseline that ConflictCheck::VerifyUnchanged compares the stored row
        // with on the next save.
        settings.asRead = settings.values;
    }
    select.close();
    return settings;
}

void SaveSystemSettings(db::Database& db, SystemSettings& settings) {
    const QStringList columns = SystemSettings::Columns();
    // A local copy, so a key made inside the transaction does not touch `settings` until the read
    // that follows the commit replaces it.
    int isn = settings.isn;
    data::WriteAndCommit(db, [&] {
        if (isn == 0) {
            // A new row gets only its key here. The same UPDATE below then fills every column, so
            // a new row and an existing one take one path. Only an existing row is checked for
            // conflicts.
            isn = db::NewKey(db, "N_ISI2");
            db::Statement(db, "INSERT INTO N_ISI2 (ISN) VALUES (:ISN)").set("ISN", isn).execute();
        } else {
            data::ConflictCheck::VerifyUnchanged(db, "N_ISI2", "ISN", isn, settings.asRead);
        }
        QStringList assignments;
        for (const QString& column : columns) assignments << column + " = :" + column;
        db::Statement update(db, "UPDATE N_ISI2 SET " + assignments.join(", ") + " WHERE ISN = :ISN");
        for (const QString& column : columns) {
            QVariant value = settings.values.value(column);
            // Any mark value other than "1" (null, empty or other text) is stored as "0", so a
            // saved mark is never null.
            if (column.endsWith("_IZCELT")) value = value == "1" ? "1" : "0";
            update.set(column, value);
        }
        update.set("ISN", isn).execute();
    });
    // The read after the commit gives the new row's key and a fresh `asRead`.
    settings = ReadSystemSettings(db);
}

OrganisationDetails ReadOrganisationDetails(db::Database& db) {
    const core::Organisation o = core::ReadOrganisation(db);
    return {o.currency, o.regNr, o.vatNr, o.bank, o.account, core::ReadTypedYears(db)};
}

util::CheckResult CheckOrganisationDetails(const OrganisationDetails& details) {
    if (details.currency.trimmed().isEmpty())
        return util::CheckResult::Error("Laukam \"Valūta\" jābūt vērtībai.", "edValuta");
    // An empty refusal text means the years are acceptable. Otherwise focus goes to the first year
    // field.
    if (const QString refusal = core::TypedYearsRefusal(details.years); !refusal.isEmpty())
        return util::CheckResult::Error(refusal, "seGadiNo");
    return util::CheckResult::Ok();
}

void SaveOrganisationDetails(db::Database& db, const OrganisationDetails& details) {
    data::WriteAndCommit(db, [&] {
        // Every text is trimmed, and the years are stored as decimal text.
        schema::WriteOwnSettings(db, {{core::setting::kCurrency, details.currency.trimmed()},
                                      {core::setting::kRegNr, details.regNr.trimmed()},
                                      {core::setting::kVatNr, details.vatNr.trimmed()},
                                      {core::setting::kBank, details.bank.trimmed()},
                                      {core::setting::kAccount, details.account.trimmed()},
                                      {core::setting::kFirstYear,
                                       QString::number(details.years.first)},
                                      {core::setting::kLastYear,
                                       QString::number(details.years.last)}});
    });
    // This session takes them at once; every other one at its next login.
    util::SetTypedYears(details.years);
}

BackupNotice LastBackupNotice(const std::optional<schema::LastBackup>& last, const QDateTime& now) {
    if (!last)
        return {
            "Pārbaudītu rezerves kopiju nav: ieslēdziet nakts kopijas (dorvinex-db serve) vai "
            "izveidojiet kopiju ar \"dorvinex-db backup\".",
            true};
    // Whole hours, truncated: 48 h 59 min gives 48, which is not old. 49 hours warns. A time in
    // the future gives negative hours, which never warns.
    const qint64 hours = last->time.secsTo(now) / 3600;
    const bool old = hours > 48;
    QString text = QString("Pēdējā pārbaudītā rezerves kopija: %1 (%2)")
                       .arg(last->time.toString("dd.MM.yyyy HH:mm"), last->file);
    if (old) text += QString(" - vecāka par divām dienām! Pārbaudiet nakts kopijas.");
    return {text, old};
}

}  // namespace dx::admin
