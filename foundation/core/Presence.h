#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "db/Database.h"

namespace dx::core {

/// Agents' day marks: rows of O_SERVIS_IZP with the reserved kinds 0
/// (present), 1 (away, return time in TIME_END, "23:59" = not today) and 2
/// (away until a date; written elsewhere, only read here).
namespace presence {

/// The 22 command names: "UzVietas", "N0830" .. "N1800" every half hour, "NN".
QStringList CommandNames();
/// The caption of a command ("Būšu atpakaļ 09:30" for "N0930").
QString CommandCaption(const QString& command);
/// The return time a command announces ("09:30" for "N0930"), empty for
/// "UzVietas" and "NN".
QString ReturnTime(const QString& command);

/// What a presence command did.
struct Outcome {
    enum Kind { NoAgent, ReturnTimePassed, NothingToRecord, Recorded };
    Kind kind;
    QString message;     ///< the text to show the user, empty when none
    qint64 timerMs = -1; ///< the lateness timer's new interval; -1 leaves the timer alone
};

/// The agent message shown when the user has no agent.
QString NoAgentMessage();

/// Runs a presence command for `agentIsn` at the clock's current time:
/// refuses a return time already past, records nothing when the current mark
/// already says the same, otherwise inserts the new mark and commits
/// retaining. Throws db::DbError (nothing recorded, timer untouched).
Outcome Run(db::Database& db, int agentIsn, const QString& command);

/// True when the agent's newest present/away mark of today (kinds 0 and 1
/// only) is an away mark: the lateness question is due.
bool IsStillAway(db::Database& db, int agentIsn, const QDate& today);

}  // namespace presence
}  // namespace dx::core
