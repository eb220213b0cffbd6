#pragma once

#include <QString>

class QWidget;

namespace dx::widgets {

/// A message box with caption "Kļūda", an error icon and one button,
/// showing the text as it is. Goes through widgets::Dialogs.
void ShowErrorBox(const QString& text, QWidget* parent = nullptr);

/// A Yes/No question with caption "Jautājums"; true when "Jā" is chosen.
/// Goes through widgets::Dialogs.
bool AskYesNo(const QString& text, QWidget* parent = nullptr);

}  // namespace dx::widgets
