/*
 * Turns a failed check into an error dialog and moves the focus to the control the check names.
 * The control is looked for among the given widget's children first, then across its whole window.
 */
#include "kit/Checks.h"

#include <QWidget>

#include "widgets/Dialogs.h"

namespace dx::kit {

void FocusControl(QWidget* where, const QString& name) {
    if (name.isEmpty() || !where) return;
    QWidget* control = where->findChild<QWidget*>(name);
    if (!control) control = where->window()->findChild<QWidget*>(name);
    if (control) control->setFocus();
}

bool ShowCheck(QWidget* where, const util::CheckResult& check) {
    if (check.ok()) return true;
    widgets::Dialogs::error(where, check.message);
    FocusControl(where, check.focus);
    return false;
}

}  // namespace dx::kit
