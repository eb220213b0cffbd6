#pragma once

#include <QList>
#include <QString>

namespace dx::core {

/// The agents a user may see (`Session::AllowedAgents`: keys separated by
/// ","; empty or "0" for no limit): whether there is a limit, and the keys
/// (parts that are not whole numbers are skipped).
QList<int> AllowedAgentKeys(const QString& allowed, bool& limited);

/// " AND column IN (k1,k2)" for a limited list, " AND 1 = 0" for a limit
/// without a readable key, nothing without a limit. The keys are integers
/// written into the text.
QString AllowedAgentsCondition(const QString& allowed, const QString& column);

}  // namespace dx::core
