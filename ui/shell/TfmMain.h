#pragma once

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <vector>

#include "kit/Navigation.h"
#include "shell/WindowRegistry.h"

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace dx::core {
struct Session;
class TData;
}

namespace dx::shell {

using core::Session;



/// The main window: a strip across the top of the screen with the menu bar
/// and toolbars that open every other window, the presence commands in its
/// context menu, and the lateness timer. Closing it ends the program.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "2.58.10.07";

    /// `data` is the program's connection and session, filled by the login.
    explicit TfmMain(core::TData& data, QWidget* parent = nullptr);
    ~TfmMain() override;

    /// Logs in over this window (LogIn) and then begins the session: false
    /// when no one logged in, which means the program ends.
    bool StartSession();
    /// After a login: the user's presence mark, the commands gated by the
    /// user's rights, old days locked, what the windows asked to run.
    void BeginSession();

    /// Shows or hides, enables or disables the commands by the session's
    /// rights (once, after login).
    void GateCommands(const Session& session);
    /// Disables every command whose window no subsystem has registered yet,
    /// so that no command is silently dead (after GateCommands).
    void DisableCommandsWithoutWindow();

    /// The windows opened from here; subsystems register their factories.
    WindowRegistry& Windows() { return m_windows; }
    /// The typed ways between the subsystems' windows; each subsystem sets
    /// its own when the program starts.
    kit::Navigation& Navigation() { return m_navigation; }
    core::TData& Data() { return m_data; }
    /// The window a menu item or toolbar button (by objectName) opens, or
    /// empty text when it opens none.
    QString WindowOfCommand(const QString& command) const { return m_commandWindows.value(command); }

    /// What Return in the "Meklēt" box runs with the typed text; without it
    /// the box is disabled (DisableCommandsWithoutWindow).
    void SetSearch(std::function<void(const QString&)> run) { m_search = std::move(run); }
    /// Work a subsystem runs once a session has started (after the rights
    /// gating and the locking of old days), e.g. a notice to the user.
    void AddAfterLogin(std::function<void()> run) { m_afterLogin.push_back(std::move(run)); }

    /// Runs `run` after each successful login, once the commands are gated.
    void AfterLogin(std::function<void()> run) { m_afterLogin.push_back(std::move(run)); }

    /// Runs a presence command ("UzVietas", "N0830".."N1800", "NN") for the
    /// session's agent.
    void PresenceCommand(const QString& command);
    /// The lateness timer's handler.
    void LatenessTimerFired();

    QTimer* NokBridTimer() const { return m_nokBridTimer; }

    /// "Logi" → "Sakārtot": the open windows cascaded below the strip, each
    /// within the screen.
    void ArrangeWindows();
    /// The windows "Logi" lists: the program's other windows now shown.
    QList<QWidget*> OpenWindows() const;

signals:
    /// A presence command recorded the user's new mark.
    void PresenceRecorded();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void CommandTriggered();
    void ShowPopupMenu(const QPoint& pos);

private:
    void BuildToolbars();
    void BuildMenus();
    void BuildPopupMenu();
    void BuildWindowsMenu();
    QToolButton* AddButton(QToolBar* bar, const QString& name, const QString& caption,
                           const QString& hint, const char* icon);
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption,
                     const char* icon = nullptr);
    QMenu* AddMenu(QWidget* parent, const QString& name, const QString& caption);
    void OpenCommandWindow(const QString& command);

    // Gating helpers: a button's or menu item's visibility and enabled state.
    void SetButtonState(const QString& name, bool granted, bool hideMode);
    void SetButtonVisible(const QString& name, bool visible);
    void SetItemState(const QString& name, bool granted, bool hideMode);
    bool ItemAvailable(const QString& name, bool hideMode) const;
    QAction* Item(const QString& name) const;

    core::TData& m_data;
    WindowRegistry m_windows;
    kit::Navigation m_navigation;
    QMap<QString, QString> m_commandWindows;
    QMap<QString, QAction*> m_buttonActions;  // toolbar widget actions by button name
    QMenu* PopupMenu1 = nullptr;
    QTimer* m_nokBridTimer = nullptr;
    std::function<void(const QString&)> m_search;
    std::vector<std::function<void()>> m_afterLogin;
};

}  // namespace dx::shell
