#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "clients/logic/CheckResult.h"
#include "data/SqlFragment.h"

namespace dx::db {
class Database;
}

namespace dx::clients {

/// The checks of "Mainīt" in both agent change windows, in order: an agent
/// to move from, an agent to move to, and two different agents.
Check CheckAgentChange(int from, int to);

/// The clients of the attached-agents change: every client, or with `agent`
/// above 0 those whose attached agents hold its entry (HasAgentEntry), with
/// the date of each one's latest sales execution sheet (PED_KONTAKT), read in
/// the same statement; by name.
data::SqlFragment AttachedAgentClientsSql(int agent);
/// The clients of the primary agent change: every client, or with `agent`
/// above 0 those whose primary agent it is; by name.
data::SqlFragment PrimaryAgentClientsSql(int agent);

/// Replaces the entry of `from` by the entry of `to` in the attached agents
/// of each client (ReplaceAgentEntry on the text as stored now; a client
/// without an entry of `from` stays as it is), committed as one step.
/// Returns how many clients changed. Throws db::DbError, with nothing
/// changed.
int MoveAttachedAgents(db::Database& db, const QList<int>& clients, int from, int to);
/// Makes `to` the primary agent of each client, committed as one step.
/// Throws db::DbError, with nothing changed.
void MovePrimaryAgent(db::Database& db, const QList<int>& clients, int to);

/// The day before which a client counts as not contacted: `days` before
/// `today`.
QDate ContactLimit(const QDate& today, int days);
/// Whether a client's row is drawn red: no last contact, or one before the
/// limit day.
bool IsNeglected(const QVariant& lastContact, const QDate& limit);

}  // namespace dx::clients
