/*
 * Parses a user's comma-separated allowed agent keys and turns them into an SQL condition appended
 * to a WHERE clause.
 */
#include "core/AllowedAgents.h"

#include <QStringList>

namespace dx::core {

QList<int> AllowedAgentKeys(const QString& allowed, bool& limited) {
    const QString list = allowed.trimmed();
    // Blank text or "0" means no limit; any other text is a limit, even when it holds no readable
    // key.
    limited = !list.isEmpty() && list != "0";
    QList<int> keys;
    if (!limited) return keys;
    for (const QString& part : list.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int key = part.trimmed().toInt(&ok);
        if (ok) keys << key;
    }
    return keys;
}

QString AllowedAgentsCondition(const QString& allowed, const QString& column) {
    bool limited = false;
    const QList<int> keys = AllowedAgentKeys(allowed, limited);
    if (!limited) return {};
    // A limit without readable keys matches no rows.
    if (keys.isEmpty()) return QStringLiteral(" AND 1 = 0");
    QStringList texts;
    for (int k : keys) texts << QString::number(k);
    // For example "3, x,5" gives " AND col IN (3,5)".
    return " AND " + column + " IN (" + texts.join(',') + ")";
}

}  // namespace dx::core
