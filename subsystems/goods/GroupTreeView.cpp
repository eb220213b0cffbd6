/*
 * Builds the frame shared by the goods browsers and fills and searches its group tree.
 * BuildGroupBrowser creates the tree, the grid and the buttons, and wires a double click or Enter
 * in the grid to "&Izvēlēties". FillGroupTree puts the rows from BuildGroupTree into items that
 * carry each group's key and its parent's key. GroupItem and GroupOf read those keys back to find
 * or identify a group.
 */
#include "goods/GroupTreeView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "widgets/DbGrid.h"

namespace dx::goods {
namespace {

/// Enter in the goods grid presses the browser's choose button.
class EnterChooses : public QObject {
public:
    // The button is not owned. The filter's parent is the grid, so the filter is deleted along
    // with the grid.
    EnterChooses(QPushButton* choose, QObject* parent) : QObject(parent), m_choose(choose) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Both Return and the keypad's Enter are consumed, so the grid never handles them
            // itself.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_choose->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_choose;
};

// The function calls itself for each node's children; a null parent makes the item top-level in
// `tree`.
void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<GroupNode>& nodes) {
    for (const GroupNode& n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.group.name);
        item->setData(0, Qt::UserRole, n.group.isn);
        item->setData(0, Qt::UserRole + 1, n.group.parent);
        AddNodes(item, tree, n.children);
    }
}

}  // namespace

GroupBrowser BuildGroupBrowser(QDialog* dialog, QLayout* searchRow) {
    GroupBrowser b;
    b.groups = new QTreeWidget(dialog);
    b.groups->setObjectName("tvGrupas");
    b.groups->setHeaderHidden(true);
    b.goods = new widgets::DbGrid(dialog);
    b.goods->setObjectName("dbgPreces");
    b.choose = new QPushButton("&Izvēlēties", dialog);
    b.choose->setObjectName("btnIzveleties");
    b.close = new QPushButton("Aizvērt", dialog);
    b.close->setObjectName("btnAizvert");
    // Neither button becomes the default, so Enter in the dialog presses no button on its own;
    // only the grid's filter maps Enter to "&Izvēlēties".
    for (QPushButton* button : {b.choose, b.close}) button->setAutoDefault(false);
    auto* split = new QSplitter(dialog);
    split->addWidget(b.groups);
    split->addWidget(b.goods);
    // Extra space goes to the grid three times as much as to the tree.
    split->setStretchFactor(1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b.choose);
    buttons->addWidget(b.close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(searchRow);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    QObject::connect(b.goods, &QAbstractItemView::doubleClicked, b.choose, &QPushButton::click);
    b.goods->installEventFilter(new EnterChooses(b.choose, b.goods));
    return b;
}

void FillGroupTree(QTreeWidget* tree, const std::vector<GroupRow>& rows) {
    tree->clear();
    AddNodes(nullptr, tree, BuildGroupTree(rows));
    // The tree is collapsed after each fill, so groups that were open before are closed again.
    tree->collapseAll();
}

// A path of {5, 12} finds the top-level item keyed 5 and then its child keyed 12. At each level
// the first match is taken. An empty path gives nullptr.
QTreeWidgetItem* GroupItem(QTreeWidget* tree, const std::vector<int>& path) {
    QTreeWidgetItem* found = nullptr;
    for (int group : path) {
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

// A null item, or one without a stored key, gives 0.
int GroupOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

}  // namespace dx::goods
