/*
 * Formats database values as display text and reads a single column of a single row by ISN. The
 * table and column names are checked, then joined into the SQL text. A lost connection gives empty
 * text quietly. Any other database error goes to ReportError and also gives empty text.
 */
#include "util/Lookup.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "util/SqlText.h"
#include "util/ErrorSink.h"

namespace dx::util {

QString ValueToText(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A stored time of exactly midnight is shown as a date alone.
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd.MM.yyyy"));
            return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        }
        case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        // 'g' with 15 digits drops binary noise: 0.1 shows as "0.1", not "0.10000000000000001".
        case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
        default: return value.toString();
    }
}

QString GetNotUseString(db::Database& db, const QString& table, qint64 isn, const QString& column) {
    // The names are checked before any SQL is built, because they are joined into its text.
    if (!IsPlainIdentifier(table))
        throw SqlTextError(QStringLiteral("Nederīgs tabulas nosaukums: \"%1\"").arg(table));
    if (!IsPlainIdentifier(column))
        throw SqlTextError(QStringLiteral("Nederīgs kolonnas nosaukums: \"%1\"").arg(column));
    try {
        db::Statement query(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                                    QStringLiteral(" WHERE ISN = :ISN"));
        query.set(QStringLiteral("ISN"), isn);
        query.execute();
        // Only the first row is read; no row gives empty text.
        return query.next() ? ValueToText(query.value(0)) : QString();
    } catch (const db::ConnectionLost&) {
        // Told once by the one path of lost connections (db::SetLossHook).
        return QString();
    } catch (const db::DbError& e) {
        ReportError(QStringLiteral("KĻŪDA FUNKCIJA :") + QStringLiteral(" PAZIŅOJUMS ") +
                                             QStringLiteral("GetNotUseString ") + e.message());
        return QString();
    }
}

}  // namespace dx::util
