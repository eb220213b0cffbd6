#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace dx::db {
class Database;
}

namespace dx::clients {

/// One structural unit as the units tree reads it.
struct UnitRow {
    int isn = 0;
    int parent = 0;  ///< ISPARENT; 0 or less: the top of the client's tree
    QString name;
};

/// A node of the units tree with its children, sorted by name.
struct UnitNode {
    int isn = 0;
    QString name;
    std::vector<UnitNode> children;
};

/// The units of one client as a tree of any depth, whatever the order of
/// `rows`: a unit stands beneath its parent when the parent is one of these
/// rows; a unit whose parent is missing, or whose parent chain comes back to
/// it, stands at the top level. Every unit appears exactly once; siblings are
/// sorted by name (then key).
std::vector<UnitNode> BuildUnitTree(const QList<UnitRow>& rows);

/// The units of a client (key, parent, name). Throws db::DbError.
QList<UnitRow> ReadUnits(db::Database& db, int client);

/// The hobbies the person editor offers: the distinct values of the five
/// hobby columns of every unit, sorted, a missing value as an empty item.
/// Throws db::DbError.
QStringList ReadHobbies(db::Database& db);

/// The decision-making powers the person editor offers.
QStringList DecisionPowers();

}  // namespace dx::clients
