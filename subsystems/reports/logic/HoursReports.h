#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "report/Definition.h"
#include "report/Rows.h"
#include "reports/logic/Selection.h"
#include "util/Times.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

/// What the report catalogue hands a time report: the period (whole days),
/// the builder's outputs, whether only entries to be invoiced count, the
/// title and the organisation's name printed in the page header (read on
/// the GUI thread before laying out).
struct HoursInput {
    QDate from;
    QDate to;
    SelectionOutputs selection;
    bool invoicedOnly = false;
    /// The expanded list in date order (client, agent within a day);
    /// otherwise by client, agent and date.
    bool byDate = false;
    QString title;
    QString organisation;
};

/// " AND (O_SERVIS_IZP.REK_DARBS = 1 OR O_SERVIS_IZP.REK_TRANSP = 1) " or
/// nothing.
QString InvoicedOnly(bool invoicedOnly);

/// Hours of one interval of an entry: 0 when the start is null or an empty
/// masked time, else the end less the start in hours; an end earlier than
/// the start lies on the next day (23:30-00:30 is one hour), as the sheet's
/// clash check counts it. Throws util::ConversionError for an end that is
/// not a time.
double IntervalHours(const QVariant& start, const QVariant& end);

/// Hours of the normal interval as the month tables count them: both texts
/// valid times of day, else 0; over midnight as IntervalHours.
double ValidIntervalHours(const QVariant& start, const QVariant& end);

/// A time of an entry that cannot be read, with the sheet that holds it.
class UnreadableTime : public util::ConversionError {
public:
    UnreadableTime(const QString& text, QString sheet)
        : util::ConversionError(text), m_sheet(std::move(sheet)) {}
    /// "darba lapa 20.01.2024, klients SIA Ābols, darbinieks Anna Kalniņa"
    const QString& sheet() const { return m_sheet; }

private:
    QString m_sheet;
};

/// Runs `read` over one entry's times; a time that cannot be read is thrown
/// again as UnreadableTime naming the entry's sheet (its date, client and
/// agent).
template <class Read>
auto ReadEntry(const QVariant& date, const QString& client, const QString& agent, Read read) {
    try {
        return read();
    } catch (const util::ConversionError& e) {
        const QDate day = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
        throw UnreadableTime(e.text(), QStringLiteral("darba lapa %1, klients %2, darbinieks %3")
                                           .arg(day.toString("dd.MM.yyyy"), client, agent));
    }
}

/// Captions of the twelve month columns of a period: each month of the
/// period from its first, "mm.yyyy" (`padMonth`) or "m.yyyy"; "-" for a
/// column past the period's end.
QStringList MonthCaptions(const QDate& from, const QDate& to, bool padMonth);
/// The column (0-11) of `date` in a period starting at `from`; nothing for a
/// month before the start or past the twelfth.
std::optional<int> MonthColumn(const QDate& from, const QDate& date);
/// True when the period covers more months than the twelve columns hold.
bool LongerThanTwelveMonths(const QDate& from, const QDate& to);

// --- Summary per client and agent -----------------------------------------

/// The summary's statement: every entry of the period that is work (no day
/// mark, not rejected) with its client and agent, in client and agent order.
/// Parameters DAT_NO and DAT_PEC (the day after the period).
QString HoursSummarySql(const HoursInput& input);
/// The summary's rows: KLIENTS, DARBINIEKS, the hours Stundas, StundasCela,
/// StundasVirs, StundasVirsCela and KM. Throws util::ConversionError for an
/// interval whose end cannot be read.
report::Rows ReadHoursSummary(db::Database& db, const HoursInput& input);
report::Definition HoursSummaryReport(const HoursInput& input);

// --- Expanded list of entries ----------------------------------------------

/// Every work entry of the period with its work kind; the equipment
/// condition tests the devices repaired on the entry.
QString ExpandedSql(const HoursInput& input);
/// One row per entry: Nr, KLIENTS, DARBINIEKS, DATUMS, the hours Stundas,
/// StundasCela, StundasVirs, StundasCelaVirs, PIEZIMES, LIG_VEIDS, KM,
/// DARBA_VEIDS, IEKARTA (the repaired devices and their serial numbers, read
/// for all entries in one statement), PASUT_NR, ADRESE.
report::Rows ReadExpanded(db::Database& db, const HoursInput& input);
report::Definition ExpandedReport(const HoursInput& input);
QString ExpandedTitle(const QDate& from, const QDate& to);

// --- Hours per client and month -------------------------------------------

/// One statement for every client's entries of the period (normal interval).
QString ClientMonthsSql(const HoursInput& input);
/// One row per client with hours: Nr, ISN, ShKlients, MEN_1 ... MEN_12, KOPA.
report::Rows ReadClientMonths(db::Database& db, const HoursInput& input);
report::Definition ClientMonthsReport(const HoursInput& input);

// --- Kilometres per client and month ---------------------------------------

struct KilometreInput {
    QDate from;
    QDate to;
    std::optional<int> client;  ///< one client only
    QString title;
    QString organisation;
};

/// "KILOMETRU PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ)  " and the period.
QString KilometreTitle(const QDate& from, const QDate& to);
/// Kilometres per client and month, summed by the database.
QString KilometreSql(const KilometreInput& input);
/// Every client (or the one chosen) with ShKlients, MEN_1 ... MEN_12, KOPA;
/// clients without kilometres print zeros.
report::Rows ReadKilometres(db::Database& db, const KilometreInput& input);
report::Definition KilometreReport(const KilometreInput& input);

/// The titles the catalogue gives its reports.
QString SummaryTitle(const QDate& from, const QDate& to);
QString MonthlyTitle(const QDate& from, const QDate& to);

}  // namespace dx::reports
