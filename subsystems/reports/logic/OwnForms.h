#pragma once

#include <utility>

#include "reports/logic/HoursReports.h"

namespace dx::reports {

// The maker's own report forms, offered when the organisation is the maker
// itself (Session::IsPelnaksOrg).

/// "Grevo ", "TALMOR ", "VESKO ", "BRUDIN ", "KASVIO " for each changed
/// system flag set to 1, in that order.
QString ChangedSystems(const QVariant& grevo, const QVariant& talmor, const QVariant& vesko,
                       const QVariant& brudin, const QVariant& kasvio);

/// The own expanded list: every work entry of the period with its work kind
/// and the systems changed, in client order.
QString OwnExpandedSql(const HoursInput& input);
/// Nr, KLIENTS, DATUMS, Stundas (normal interval), DARBINIEKS, LabotasSist,
/// PIEZIMES, DATU_VEIDS_GNOS.
report::Rows ReadOwnExpanded(db::Database& db, const HoursInput& input);
report::Definition OwnExpandedReport(const HoursInput& input);

/// The entries with their route-sheet numbers.
QString RouteSheetsTitle(const QDate& from, const QDate& to);
QString RouteSheetsSql(const HoursInput& input);
/// MARS_LAPAS_NUM, LAIKS ("start - end"), DARBINIEKS, KLIENTS, DATUMS, Nr.
report::Rows ReadRouteSheets(db::Database& db, const HoursInput& input);
report::Definition RouteSheetsReport(const HoursInput& input);

// --- Hours per client and month with the invoice sums ----------------------

/// Every client of the selection (also those without entries) with the
/// hours of its work entries (normal interval) and the sums of its outgoing
/// invoices (O_PAVOUT.KOPSUMMA) of the period, in one statement: the client
/// rows joined to their entries, followed by the client rows joined to their
/// invoices, in client order.
QString OwnClientMonthsSql(const HoursInput& input);
/// One row per client printed: Nr, ISN, NrKlients ("1. name"), ShKlients,
/// MEN_1 ... MEN_12, KOPA, PavMEN_1 ... PavMEN_12, PavKOPA. Without
/// `zeroHoursOnly` the clients with hours; with it only those without.
report::Rows ReadOwnClientMonths(db::Database& db, const HoursInput& input, bool zeroHoursOnly);
report::Definition OwnClientMonthsReport(const HoursInput& input);

// --- Hours per agent by week and month ---------------------------------------

/// "LAIKA PATĒRIŅŠ PA DARBINIEKIEM " and the period as "from - to".
QString AgentHoursTitle(const QDate& from, const QDate& to);
/// The work entries of the period in date order with their agents and each
/// agent's place in name order (AGENT_ORDER).
QString AgentHoursSql(const HoursInput& input);

/// The agents' columns: the first ten agents with entries, by name.
inline constexpr int kAgentColumns = 10;

/// An hours and a minutes sum printed as the footers print them: the
/// minutes brought into 0-59 (two digits), the carry added to the hours,
/// which print followed by " :". Sums of 7 and 95 give "8 :" and "35".
std::pair<QString, QString> ClockSum(int hours, int minutes);

/// The weekday as the agents report numbers it: 1 Sunday ... 7 Saturday.
int WeekDay(const QDate& date);

/// The agents report's running week (NEDELA) over entries in date order:
/// it grows with the first entry, when the day of the month has advanced
/// by 7 or more since the previous entry, or when the weekday is lower than
/// the previous entry's (a Sunday after the week's other days). The day and
/// the weekday compared are always those of the entry just before, so within
/// a month the weeks run from Sunday to Saturday.
class WeekCounter {
public:
    /// Counts an entry of `date`; true when it begins a week.
    bool Next(const QDate& date);
    int Week() const { return m_week; }

private:
    int m_week = 0;
    int m_day = 0;
    int m_weekDay = 0;
};

struct AgentHours {
    /// Column k's caption, "-    " when no agent has the column.
    QStringList captions;
    /// One row per entry: Nr, DATUMS, DIENA (1 Sunday ... 7 Saturday),
    /// NEDELA (the running week, WeekCounter), MENES, WEEK
    /// (the week's number within its month), REZk and REZkk (hours and
    /// minutes of column k, empty for the other columns and for an agent
    /// without a column) and the footers' texts so far: WHk/WMk of the week,
    /// MHk/MMk of the month, THk/TMk of the report (ClockSum).
    report::Rows rows;
};
/// Throws util::ConversionError for a time whose hours or minutes are no
/// number.
AgentHours ReadAgentHours(db::Database& db, const HoursInput& input);
report::Definition AgentHoursReport(const HoursInput& input, const QStringList& captions);

}  // namespace dx::reports
