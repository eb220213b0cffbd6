#pragma once

#include <vector>

#include "goods/logic/GroupTree.h"

class QDialog;
class QLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx::widgets {
class DbGrid;
}

namespace dx::goods {

/// The frame both goods browsers share: the groups tree `tvGrupas` beside
/// the goods grid `dbgPreces` under `searchRow`, and "&Izvēlēties"
/// (`btnIzveleties`) and "Aizvērt" (`btnAizvert`) below. Enter or a double
/// click in the grid presses "&Izvēlēties".
struct GroupBrowser {
    QTreeWidget* groups;
    widgets::DbGrid* goods;
    QPushButton* choose;
    QPushButton* close;
};
GroupBrowser BuildGroupBrowser(QDialog* dialog, QLayout* searchRow);

/// Fills `tree` with the goods groups, sorted and collapsed; each item keeps
/// its group's key (Qt::UserRole) and parent's key (Qt::UserRole + 1).
void FillGroupTree(QTreeWidget* tree, const std::vector<GroupRow>& rows);

/// The item of the last group of `path` (from the top down), walking the
/// tree level by level; nullptr when the path leaves the tree.
QTreeWidgetItem* GroupItem(QTreeWidget* tree, const std::vector<int>& path);

/// The key of a group item (0 for none).
int GroupOf(const QTreeWidgetItem* item);

}  // namespace dx::goods
