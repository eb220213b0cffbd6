/*
 * Turns a selection page's chosen rows into SQL key lists and a names text, and turns those lists
 * into a condition on a column. CollectSelection picks the shorter form of the list, and Fragment
 * writes it out.
 */
#include "reports/logic/Selection.h"

namespace dx::reports {

QString SqlLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// With 10 rows, 3 chosen give those 3 keys in choosing order; 6 chosen (more than 10/2) give the
// other 4 keys, negated.
Collected CollectSelection(const std::vector<ListRow>& rows, const std::vector<int>& chosen,
                           bool quoted, bool listOpen) {
    Collected out;
    // A closed list yields empty values and names, so the page adds no condition.
    if (!listOpen) return out;
    const int n = int(rows.size());
    std::vector<bool> isChosen(rows.size(), false);
    std::vector<int> order;
    // Indexes out of range and repeated indexes are dropped, so s counts distinct valid rows only.
    for (int index : chosen) {
        if (index < 0 || index >= n || isChosen[index]) continue;
        isChosen[index] = true;
        order.push_back(index);
    }
    const int s = int(order.size());
    // Text keys pass through SqlLiteral, so O'Neil becomes 'O''Neil'; integer keys are used as
    // they stand.
    const auto key = [&](int i) { return quoted ? SqlLiteral(rows[i].key) : rows[i].key; };
    if (s == n) {
        out.names = QStringLiteral("Atlasīti visi");
        return out;
    }
    if (s > n / 2 && s > 1) {
        out.values.negated = true;
        out.names = QStringLiteral("Nav :");
        for (int i = 0; i < n; ++i) {
            if (isChosen[i]) continue;
            out.values.keys << key(i);
            out.names += QLatin1Char(',') + rows[i].name;
        }
        return out;
    }
    QStringList names;
    for (int i : order) {
        out.values.keys << key(i);
        names << rows[i].name;
    }
    out.names = names.join(QLatin1Char(','));
    return out;
}

QString Fragment(const QString& column, const PageValues& values) {
    if (values.keys.isEmpty()) {
        // Every row but none left out cannot happen (that is "all"); a
        // negated empty list excludes nothing.
        return {};
    }
    const QString list = values.keys.join(QLatin1Char(','));
    if (values.negated) return QStringLiteral(" %1 NOT IN(%2) ").arg(column, list);
    if (values.keys.size() > 1) return QStringLiteral(" %1 IN(%2) ").arg(column, list);
    return QStringLiteral(" %1=%2 ").arg(column, list);
}

}  // namespace dx::reports
