/*
 * Thin wrappers that pass an error message or a yes/no question to widgets::Dialogs, parent first.
 */
#include "widgets/Messages.h"

#include "widgets/Dialogs.h"

namespace dx::widgets {

void ShowErrorBox(const QString& text, QWidget* parent) { widgets::Dialogs::error(parent, text); }

bool AskYesNo(const QString& text, QWidget* parent) { return widgets::Dialogs::askYesNo(parent, text); }

}  // namespace dx::widgets
