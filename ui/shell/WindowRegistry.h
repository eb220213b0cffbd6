#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace dx::shell {

/// The windows opened from the main window: each is created on first use by
/// its factory (owned by the main window), kept, and brought to the front by
/// later commands. Subsystems register their factories at start-up.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* owner)>;

    explicit WindowRegistry(QWidget* owner) : m_owner(owner) {}

    void Register(const QString& name, Factory factory) { m_factories[name] = std::move(factory); }
    /// What the window does each time Open brings it up, before `prepare`
    /// and before it shows (its first page chosen, as every other way of
    /// opening it chooses it, also when it is open already).
    void OnOpen(const QString& name, std::function<void(QWidget*)> opening) {
        m_openings[name] = std::move(opening);
    }
    bool IsRegistered(const QString& name) const { return m_factories.contains(name); }
    /// Every name a factory is registered under.
    QStringList Names() const { return m_factories.keys(); }

    /// The window, created when it does not exist yet; nullptr when no
    /// factory is registered under `name`.
    QWidget* Window(const QString& name);
    /// The window when it was created already, else nullptr.
    QWidget* Existing(const QString& name) const;
    /// Creates (when needed), shows and raises the window; nullptr when none
    /// is registered. `prepare` runs before showing (a tab, a mode).
    QWidget* Open(const QString& name, const std::function<void(QWidget*)>& prepare = {});

private:
    QWidget* m_owner;
    QMap<QString, Factory> m_factories;
    QMap<QString, std::function<void(QWidget*)>> m_openings;
    QMap<QString, QPointer<QWidget>> m_windows;
};

}  // namespace dx::shell
