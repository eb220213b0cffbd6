#include "widgets/ReadingOrder.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace dx::widgets {
namespace {

bool TakesTab(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// A control Tab stops at as one: it may hold parts of its own (an editable
// combo box's line, a spin box's field, a grid's viewport).
bool IsControl(const QWidget& w) {
    if (qobject_cast<const QTabWidget*>(&w) || qobject_cast<const QScrollArea*>(&w)) return false;
    if (qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w))
        return true;
    return w.focusProxy() != nullptr || TakesTab(w);
}

bool Skipped(const QWidget& w) {
    return w.isWindow() || w.isHidden() || qobject_cast<const QToolBar*>(&w) ||
           qobject_cast<const QStatusBar*>(&w) || qobject_cast<const QMenuBar*>(&w);
}

// A container's child widgets top to bottom, left to right: a part whose top
// lies above the middle of a row's first part stands on that row.
QList<QWidget*> Parts(QWidget& container) {
    QList<QWidget*> parts;
    for (QObject* child : container.children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !Skipped(*w)) parts << w;
    std::stable_sort(parts.begin(), parts.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QWidget*> ordered;
    for (int first = 0; first < parts.size();) {
        const QRect head = parts[first]->geometry();
        int end = first + 1;
        while (end < parts.size() && parts[end]->geometry().top() <= head.top() + head.height() / 2)
            ++end;
        QList<QWidget*> row = parts.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        ordered << row;
        first = end;
    }
    return ordered;
}

void Collect(QWidget& container, QList<QWidget*>& out) {
    if (auto* tabs = qobject_cast<QTabWidget*>(&container)) {
        if (QWidget* bar = tabs->tabBar(); bar && TakesTab(*bar)) out << bar;
        if (QWidget* page = tabs->currentWidget()) Collect(*page, out);
        return;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(&container)) {
        if (QWidget* inner = scroll->widget()) Collect(*inner, out);
        return;
    }
    for (QWidget* part : Parts(container)) {
        if (IsControl(*part)) {
            if (TakesTab(*part) || part->focusProxy()) out << part;
        } else {
            Collect(*part, out);
        }
    }
}

}  // namespace

QList<QWidget*> ReadingOrder(QWidget& root) {
    QList<QWidget*> out;
    Collect(root, out);
    return out;
}

void SetReadingTabOrder(QWidget& root) {
    const QList<QWidget*> order = ReadingOrder(root);
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace dx::widgets
