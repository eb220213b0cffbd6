#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QIcon;

namespace dx::widgets {

/// The icon theme the program draws from: the desktop's, with Adwaita (the
/// Debian package adwaita-icon-theme) as the fallback, and as the theme when
/// the desktop names none. Called once the application object exists.
void UseIconTheme();

/// An icon of the theme by its freedesktop name; `fallback` (another name)
/// when the theme has no icon of the first.
QIcon ThemeIcon(const char* name, const char* fallback = nullptr);

/// How a command shows: its icon (a freedesktop name) and its key.
struct Look {
    const char* icon = nullptr;
    const char* iconFallback = nullptr;
    QKeySequence key;
};

/// The hint a command's tooltip shows: "Saglabāt ierakstu (Ctrl+S)".
QString HintWithKey(const QString& hint, const QKeySequence& key);

/// Gives `action` its icon and key (working while its window is active and
/// written beside it in menus) and adds the key to its tooltip. A disabled
/// action's key does nothing.
void SetLook(QAction& action, const Look& look);

}  // namespace dx::widgets
