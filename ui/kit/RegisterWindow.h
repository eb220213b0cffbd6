#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <vector>

#include "kit/RegisterPage.h"
#include "widgets/Looks.h"

class QAction;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::kit {

/// A toolbar button of a register window's standard command.
struct CommandButton {
    Command command;
    QString name;     ///< objectName, e.g. "tbSave"
    QString caption;  ///< e.g. "&Saglabāt"
    QString hint;
    bool separatorBefore = false;
};

/// The shared frame of the register windows: the toolbar "ToolBar1" with the
/// standard commands (each with its icon and key, the key in its tooltip),
/// the pages (a tab control "PageControl1" when there are several), the
/// status bar panels, F1 for the window's chapter of the guide, Ctrl+F for
/// its main search, the forms' Tab order in reading order, and the
/// remembered placement, grid layouts, splitters and chosen page. A window built on it adds its
/// pages and its own commands; the standard commands go to the active page (RegisterPage) and are
/// enabled from its list's state and the rights given.
///
/// A subclass builds its controls in its constructor, then calls
/// FinishSetup(). Showing calls FormShow() and each page's WindowShown();
/// closing calls each page's WindowClosing() and FormClose().
class RegisterWindow : public QMainWindow {
    Q_OBJECT
public:
    ~RegisterWindow() override;

    /// The active page's commands.
    RegisterPage& ActivePage() const;
    int ActivePageIndex() const;
    /// Makes page `index` active.
    void ShowPage(int index);
    /// The action of a standard command, or nullptr when not on the toolbar.
    QAction* CommandAction(Command command) const { return m_actions.value(command); }
    /// Before something leaves a record being edited (closing, another page,
    /// a command that moves the list): asks "Ieraksts nav saglabāts.
    /// Saglabāt izmaiņas?". "Jā" saves through the page's save command with
    /// all its checks, "Nē" cancels, "Atcelt" keeps the editing. True when
    /// no page is editing any more.
    bool LeaveEditedRecords();

public slots:
    /// Enables the commands for the active page's state (after every command
    /// and every change of its list's state or row).
    void UpdateCommands();

protected:
    RegisterWindow(const QString& objectName, const QString& title, CommandRights rights,
                   QWidget* parent);

    /// The toolbar with these standard commands, in order.
    void BuildToolbar(const std::vector<CommandButton>& buttons);
    /// A window command of its own at the end of the toolbar, with its icon
    /// and key (kit::looks for the meanings every window shares); the window
    /// connects and enables it.
    QAction* AddToolbarAction(const QString& name, const QString& caption, const QString& hint,
                              const widgets::Look& look, bool separatorBefore = false);
    /// The field Ctrl+F goes to; without one it goes to the main window's
    /// "Meklēt" box.
    void SetMainSearch(QWidget* field) { m_mainSearch = field; }
    /// Adds a page; with more than one page they sit on the tab control.
    void AddPage(QWidget* page, RegisterPage& commands, const QString& caption);
    /// `count` status bar panels "sbPanel1" ... at the bottom.
    void BuildStatusBar(int count);
    QLabel* Panel(int index) const { return m_panels.value(index); }
    /// A grid whose column layout is restored by FinishSetup() and saved
    /// when the window goes.
    void RememberLayout(widgets::DbGrid* grid);
    /// Ends the construction: restores placement (on first use: below the
    /// window it belongs to, within the screen, at a size fitting its form),
    /// grid layouts, splitters and the chosen page, and enables the commands.
    void FinishSetup();

    /// Extra enabling of the window's own controls; called by UpdateCommands.
    virtual void UpdateOwnCommands() {}
    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runCommand(Command command);
    void goToMainSearch();
    void placeOnFirstUse();
    QList<QSplitter*> splitters() const;
    void pageChanged(int index);
    bool LeaveEditedRecord(RegisterPage& page);

    CommandRights m_rights;
    QToolBar* m_toolbar = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_single = nullptr;
    QString m_firstCaption;
    std::vector<RegisterPage*> m_pages;
    std::vector<QPointer<data::Dataset>> m_lists;
    QMap<Command, QAction*> m_actions;
    QList<QLabel*> m_panels;
    std::vector<widgets::DbGrid*> m_grids;
    QWidget* m_mainSearch = nullptr;
    bool m_placementRestored = false;
    bool m_placeAtShow = false;   // placed on first use with no owner on the screen
    int m_shownPage = 0;          // the page last made active
    bool m_changingBack = false;  // going back to a page whose record stays edited
};

}  // namespace dx::kit
