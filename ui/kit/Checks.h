#pragma once

#include <QString>

#include "util/CheckResult.h"

class QWidget;

namespace dx::kit {

/// Moves the focus to the control named `name`: looked for in `where` first,
/// then in its window. Nothing happens for an empty name or one not found.
void FocusControl(QWidget* where, const QString& name);

/// A save check that failed: its message as an error ("Kļūda") and the focus
/// on the control it names. True, showing nothing, when the check passed.
bool ShowCheck(QWidget* where, const util::CheckResult& check);

}  // namespace dx::kit
