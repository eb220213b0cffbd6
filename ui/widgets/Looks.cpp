#include "widgets/Looks.h"

#include <QAction>
#include <QIcon>
#include <QStringList>

namespace dx::widgets {
namespace {

constexpr char kFallbackTheme[] = "Adwaita";
// Where Debian's icon themes are installed.
constexpr char kSystemIcons[] = "/usr/share/icons";

}  // namespace

void UseIconTheme() {
    // The system's themes are searched even where the standard folders were
    // moved (a test's own folders).
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QLatin1String(kSystemIcons))) {
        paths << QLatin1String(kSystemIcons);
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setFallbackThemeName(kFallbackTheme);
    // Without a desktop (or on one that names no theme) Qt reports the bare
    // "hicolor", which holds no command icons.
    const QString desktop = QIcon::themeName();
    if (desktop.isEmpty() || desktop == QLatin1String("hicolor"))
        QIcon::setThemeName(kFallbackTheme);
}

QIcon ThemeIcon(const char* name, const char* fallback) {
    const QString first = QString::fromLatin1(name);
    if (!fallback || QIcon::hasThemeIcon(first)) return QIcon::fromTheme(first);
    return QIcon::fromTheme(QString::fromLatin1(fallback));
}

QString HintWithKey(const QString& hint, const QKeySequence& key) {
    if (key.isEmpty()) return hint;
    return QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText));
}

void SetLook(QAction& action, const Look& look) {
    if (look.icon) action.setIcon(ThemeIcon(look.icon, look.iconFallback));
    if (!look.key.isEmpty()) {
        action.setShortcut(look.key);
        action.setShortcutContext(Qt::WindowShortcut);
    }
    // A caption's "&" is no part of the tooltip.
    QString hint = action.toolTip();
    if (hint.isEmpty()) hint = action.text().remove(QLatin1Char('&')).trimmed();
    action.setToolTip(HintWithKey(hint, look.key));
}

}  // namespace dx::widgets
