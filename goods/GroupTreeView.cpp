/*
 * Fills a QTreeWidget from group rows, with the nesting BuildGroupTree returns. Each item stores
 * its group key under Qt::UserRole and its parent under UserRole+1. GroupItem finds an item by a
 * path of group keys, and GroupOf reads the key back.
 */
#include "goods/GroupTreeView.h"

#include <QTreeWidget>

namespace dx::goods {
namespace {

void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<GroupNode>& nodes) {
    for (const GroupNode& n : nodes) {
        // Nodes without a parent item become top-level items of the tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.group.name);
        item->setData(0, Qt::UserRole, n.group.isn);
        item->setData(0, Qt::UserRole + 1, n.group.parent);
        AddNodes(item, tree, n.children);
    }
}

}  // namespace

void FillGroupTree(QTreeWidget* tree, const std::vector<GroupRow>& rows) {
    tree->clear();
    AddNodes(nullptr, tree, BuildGroupTree(rows));
    tree->collapseAll();
}

QTreeWidgetItem* GroupItem(QTreeWidget* tree, const std::vector<int>& path) {
    QTreeWidgetItem* found = nullptr;
    for (int group : path) {
        // Each step searches only the children of the item matched so far, and the first match
        // wins. A missing step, or an empty path, gives nullptr.
        const int count = found ? found->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* item = found ? found->child(i) : tree->topLevelItem(i);
            if (GroupOf(item) == group) next = item;
        }
        if (!next) return nullptr;
        found = next;
    }
    return found;
}

// A null item gives 0, the key used when no group is chosen.
int GroupOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

}  // namespace dx::goods
