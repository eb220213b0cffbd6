#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "planning/logic/GanttLayout.h"

namespace dx::db {
class Database;
class Statement;
}

namespace dx::planning {

/// What the chart dialog chose: the period (its last day whole), an
/// optional client and executor (-1: any), and planned or real time.
struct GanttSelection {
    QDate from;
    QDate to;
    int client = -1;
    int agent = -1;
    TimeMode mode = TimeMode::Planned;
};

/// The chart's statement: the service requests planned in the period
/// (planned time) or the execution entries of the period (real time), with
/// the agent's and the client's names; rejected requests and entries, and
/// the agents' day marks, are left out. Every chosen value is a bound
/// parameter (:DATE_FROM, :DATE_NEXT, :CLIENT, :AGENT).
QString GanttSql(const GanttSelection& selection);
/// Binds the selection's values to a statement made from GanttSql.
void BindGanttSelection(db::Statement& statement, const GanttSelection& selection);

/// The records of the selection in the chart's order: newest day first,
/// within a day by start time (compared as times), then by key.
std::vector<GanttRecord> ReadGanttRecords(db::Database& db, const GanttSelection& selection);

/// "Atskaite par plānoto laiku" or "Atskaite par izlietoto laiku".
QString GanttTitle(TimeMode mode);
/// "Periods: dd.mm.yyyy - dd.mm.yyyy"
QString GanttPeriodText(const QDate& from, const QDate& to);

}  // namespace dx::planning
