#pragma once

#include <QString>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::goods {

/// One goods group (N_PRGRUP): its key, its parent's key (0 for none) and
/// its name.
struct GroupRow {
    int isn = 0;
    int parent = 0;
    QString name;
};

/// A group with the groups under it, each level sorted by name.
struct GroupNode {
    GroupRow group;
    std::vector<GroupNode> children;
};

/// Every goods group, in the database's order. Throws db::DbError.
std::vector<GroupRow> ReadGroups(db::Database& db);

/// The group tree from rows in any order: a group goes under its parent;
/// a group whose parent is missing, or that would end up under itself (a
/// loop of parents), stays at the top. Every level is sorted by name
/// (ignoring case), then by key.
std::vector<GroupNode> BuildGroupTree(const std::vector<GroupRow>& rows);

/// The keys from the top of the tree down to `group` (the group itself
/// last), as BuildGroupTree places it; empty when there is no such group.
std::vector<int> GroupPath(const std::vector<GroupRow>& rows, int group);

}  // namespace dx::goods
