/*
 * Finds, creates on first use, and opens the main window's child windows by name. Window caches
 * each factory's result as a QPointer, so a deleted window reads as null and is created again;
 * Open runs the registered opening hook, then the caller's prepare, then shows the window.
 */
#include "shell/WindowRegistry.h"

#include "widgets/Dialogs.h"

#include <QDialog>

namespace dx::shell {


QWidget* WindowRegistry::Existing(const QString& name) const {
    const auto found = m_windows.find(name);
    return found == m_windows.end() ? nullptr : found->data();
}

QWidget* WindowRegistry::Window(const QString& name) {
    if (QWidget* existing = Existing(name)) return existing;
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end()) return nullptr;
    QWidget* window = (*factory)(m_owner);
    if (!window) return nullptr;
    // Keeps the window top-level and owned by m_owner even when the factory gave it another parent
    // or none.
    if (window->parentWidget() != m_owner) window->setParent(m_owner, window->windowFlags() | Qt::Window);
    m_windows[name] = window;
    return window;
}

QWidget* WindowRegistry::Open(const QString& name, const std::function<void(QWidget*)>& prepare) {
    QWidget* window = Window(name);
    if (!window) return nullptr;
    if (const auto opening = m_openings.find(name); opening != m_openings.end()) (*opening)(window);
    if (prepare) prepare(window);
    // A modal dialog runs until it closes, so the show and raise steps are skipped.
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal()) {
        widgets::Dialogs::exec(*dialog);
        return window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace dx::shell
