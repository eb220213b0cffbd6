#include "clients/logic/UnitTree.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Win1257Text.h"
#include "util/Text.h"

namespace dx::clients {

namespace {

void SortNodes(std::vector<UnitNode>& nodes) {
    std::sort(nodes.begin(), nodes.end(), [](const UnitNode& a, const UnitNode& b) {
        const int c = util::LatvianCompare(a.name, b.name);
        return c != 0 ? c < 0 : a.isn < b.isn;
    });
    for (UnitNode& n : nodes) SortNodes(n.children);
}

}  // namespace

std::vector<UnitNode> BuildUnitTree(const QList<UnitRow>& rows) {
    QHash<int, int> indexOf;  // key -> first row with it
    for (int i = 0; i < rows.size(); ++i)
        if (!indexOf.contains(rows[i].isn)) indexOf.insert(rows[i].isn, i);

    // The parent row of each row, -1 for the top level.
    std::vector<int> parentOf(rows.size(), -1);
    for (int i = 0; i < rows.size(); ++i) {
        const UnitRow& r = rows[i];
        if (indexOf.value(r.isn) != i) continue;  // a repeated key stands at the top
        if (r.parent > 0 && r.parent != r.isn && indexOf.contains(r.parent))
            parentOf[i] = indexOf.value(r.parent);
    }
    // A unit whose chain of parents comes back to a unit of the chain stands
    // at the top: every loop is cut at the unit where it is found first.
    for (int i = 0; i < rows.size(); ++i) {
        QSet<int> seen{i};
        for (int p = parentOf[i]; p >= 0; p = parentOf[p]) {
            if (seen.contains(p)) {
                parentOf[i] = -1;
                break;
            }
            seen.insert(p);
        }
    }

    std::vector<std::vector<int>> childrenOf(rows.size());
    std::vector<int> top;
    for (int i = 0; i < rows.size(); ++i) {
        if (parentOf[i] < 0)
            top.push_back(i);
        else
            childrenOf[parentOf[i]].push_back(i);
    }
    std::function<UnitNode(int)> make = [&](int i) {
        UnitNode n{rows[i].isn, rows[i].name, {}};
        for (int c : childrenOf[i]) n.children.push_back(make(c));
        return n;
    };
    std::vector<UnitNode> tree;
    for (int i : top) tree.push_back(make(i));
    SortNodes(tree);
    return tree;
}

QList<UnitRow> ReadUnits(db::Database& db, int client) {
    db::Statement st(db,
                     "SELECT ISN, GNOS, ISPARENT FROM N_KL_STRV WHERE ISKLIENT = :ISKLIENT "
                     "ORDER BY ISPARENT, " +
                         db::LatvianOrder("GNOS"));
    st.set("ISKLIENT", client).execute();
    QList<UnitRow> rows;
    while (st.next())
        rows.append({st.value(0).toInt(), st.value(2).isNull() ? 0 : st.value(2).toInt(),
                     st.value(1).toString()});
    return rows;
}

QStringList ReadHobbies(db::Database& db) {
    QStringList parts;
    for (int n = 1; n <= 5; ++n)
        parts << QString("SELECT HOBIJS%1 HOBIJS FROM N_KL_STRV GROUP BY HOBIJS%1").arg(n);
    db::Statement st(db, "SELECT HOBIJS FROM (" + parts.join(" UNION ") + ") H ORDER BY " +
                             db::LatvianOrder("HOBIJS"));
    st.execute();
    QStringList hobbies;
    // A missing value and an empty text are the same empty item.
    while (st.next()) {
        const QString hobby = st.value(0).toString();
        if (hobbies.isEmpty() || hobbies.last() != hobby) hobbies << hobby;
    }
    return hobbies;
}

QStringList DecisionPowers() { return {"Ir", "Nav", "Daļēja"}; }

}  // namespace dx::clients
