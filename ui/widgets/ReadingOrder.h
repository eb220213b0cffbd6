#pragma once

#include <QList>

class QWidget;

namespace dx::widgets {

/// The controls under `root` that Tab reaches, in reading order: within each
/// container its parts top to bottom, left to right (parts whose tops are
/// within a row's height of each other stand on one row), a container's own
/// controls in the same order inside it. Hidden controls are left out; a
/// tab control's current page stands below its tabs.
QList<QWidget*> ReadingOrder(QWidget& root);

/// Sets the Tab order of the controls under `root` to their reading order.
void SetReadingTabOrder(QWidget& root);

}  // namespace dx::widgets
