/*
 * Reads the goods groups and arranges them as a tree whose shape stays sound despite bad parent
 * links. EffectiveParents decides once which parent each group is shown under. BuildGroupTree and
 * GroupPath both use that map, so the path GroupPath returns is the one the tree displays.
 */
#include "goods/logic/GroupTree.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

#include "db/Statement.h"
#include "util/Text.h"

namespace dx::goods {
namespace {

// The parent a group is shown under: 0 when it has none, when its parent is
// missing, or when following the parents leads back to the group.
QHash<int, int> EffectiveParents(const std::vector<GroupRow>& rows) {
    QHash<int, int> parentOf;
    for (const GroupRow& r : rows) parentOf.insert(r.isn, r.parent);
    QHash<int, int> shown;
    for (const GroupRow& r : rows) {
        int parent = r.parent;
        if (parent == r.isn || !parentOf.contains(parent)) {
            shown.insert(r.isn, 0);
            continue;
        }
        // The walk starts with the group itself in seen, so A under B and B under A both end at
        // the top: from A it visits B, then meets A again.
        QSet<int> seen{r.isn};
        int walk = parent;
        bool loop = false;
        // Reaching 0 or a missing key ends the walk without a loop, and the group keeps its
        // parent.
        while (walk != 0 && parentOf.contains(walk)) {
            if (seen.contains(walk)) {
                loop = true;
                break;
            }
            seen.insert(walk);
            walk = parentOf.value(walk);
        }
        shown.insert(r.isn, loop ? 0 : parent);
    }
    // A group whose parents lead into a loop goes to the top as well.
    return shown;
}

void SortLevel(std::vector<GroupNode>& level) {
    std::sort(level.begin(), level.end(), [](const GroupNode& a, const GroupNode& b) {
        const int byName = util::LatvianCompare(a.group.name, b.group.name);
        // Equal names fall back to the key, so the order is fixed whatever order the rows came in.
        return byName != 0 ? byName < 0 : a.group.isn < b.group.isn;
    });
    for (GroupNode& n : level) SortLevel(n.children);
}

}  // namespace

std::vector<GroupRow> ReadGroups(db::Database& db) {
    std::vector<GroupRow> rows;
    db::Statement s(db, QStringLiteral("SELECT ISN, ISPARENT, GNOS FROM N_PRGRUP"));
    s.execute();
    while (s.next())
        rows.push_back({s.value(0).toInt(), s.value(1).toInt(), s.value(2).toString()});
    return rows;
}

std::vector<GroupNode> BuildGroupTree(const std::vector<GroupRow>& rows) {
    const QHash<int, int> shown = EffectiveParents(rows);
    QHash<int, std::vector<const GroupRow*>> childrenOf;
    for (const GroupRow& r : rows) childrenOf[shown.value(r.isn)].push_back(&r);
    // std::function lets the lambda call itself; the recursion ends because the shown parents
    // contain no loop.
    std::function<std::vector<GroupNode>(int)> level = [&](int parent) {
        std::vector<GroupNode> nodes;
        for (const GroupRow* r : childrenOf.value(parent)) nodes.push_back({*r, level(r->isn)});
        return nodes;
    };
    std::vector<GroupNode> top = level(0);
    SortLevel(top);
    return top;
}

std::vector<int> GroupPath(const std::vector<GroupRow>& rows, int group) {
    const QHash<int, int> shown = EffectiveParents(rows);
    if (!shown.contains(group)) return {};
    std::vector<int> path;
    // Walking shown parents cannot cycle; each step inserts at the front, so C under B under A
    // gives A, B, C.
    for (int g = group; g != 0; g = shown.value(g)) path.insert(path.begin(), g);
    return path;
}

}  // namespace dx::goods
