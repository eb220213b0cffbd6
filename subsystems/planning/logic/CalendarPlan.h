#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::planning {

/// The day's half-hour rows "07:00" ... "22:00".
inline constexpr int kPlanRows = 31;
/// The time of a row, "07:00" + 30 minutes a row.
QString PlanRowTime(int row);

/// A request planned for the agent and day.
struct PlanEntry {
    int isn = 0;
    QString flag;   ///< "SP" service request, "RP" sales request
    QString start;  ///< the planned time as stored
    std::optional<double> duration;  ///< hours; service requests only
    QString client;
    QString notes;
};

/// What one row of the day shows.
struct PlanRow {
    int isn = 0;
    QString flag;
    QString text;
    bool occupied = false;      ///< a block starts or continues here
    bool continuation = false;  ///< the row continues a block begun above
};

using PlanDay = std::array<PlanRow, kPlanRows>;

/// Rows below the start row that a service request of `hours` covers: none
/// under an hour, else 2h - 1 for the whole hours h, one more for a rest
/// above 0.009 h and one more when the rest exceeds half an hour.
int ContinuationRows(double hours);

/// Places the entries in their order: each at the row of its start (07:00
/// to 21:59 in the first thirty rows, 22:00 to 22:30 in the last), service
/// requests with the rows their duration covers; a later entry replaces an
/// earlier one in a row they share. Blank or invalid times and times outside
/// the day's rows are not shown.
PlanDay PlaceEntries(const std::vector<PlanEntry>& entries);

/// The agent's service and sales requests planned on `day` (not rejected),
/// ordered by planned time (compared as times), service before sales at the
/// same time.
std::vector<PlanEntry> ReadPlan(db::Database& db, int agent, const QDate& day);

}  // namespace dx::planning
