#include "kit/RegisterWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "data/Dataset.h"
#include "kit/CommandLooks.h"
#include "kit/Help.h"
#include "kit/LeaveEdited.h"
#include "settings/SettingsStore.h"
#include "widgets/DbGrid.h"
#include "widgets/Placement.h"
#include "widgets/ReadingOrder.h"
#include "widgets/WindowSettings.h"

namespace dx::kit {
namespace {

const QString kLeaveEditedQuestion = QStringLiteral("Ieraksts nav saglabāts. Saglabāt izmaiņas?");
// The settings section of what a window remembers of its layout beside its
// placement and grids: the chosen page and the splitters.
const QString kLayoutSection = QStringLiteral("WindowLayout");
// A first opening is never smaller than this, so a list shows some rows.
constexpr QSize kLeastFirstSize(720, 480);

}  // namespace

RegisterWindow::RegisterWindow(const QString& objectName, const QString& title,
                               CommandRights rights, QWidget* parent)
    : QMainWindow(parent), m_rights(rights) {
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlag(Qt::Window);
    // F1 and Ctrl+F work in every register window, with no toolbar button.
    auto* help = new QAction(QStringLiteral("Palīdzība"), this);
    help->setObjectName("acPalidziba");
    widgets::SetLook(*help, looks::Help());
    connect(help, &QAction::triggered, this, [this] { ShowHelp(this, this->objectName()); });
    addAction(help);
    auto* search = new QAction(QStringLiteral("Meklēt"), this);
    search->setObjectName("acMeklet");
    widgets::SetLook(*search, looks::MainSearch());
    connect(search, &QAction::triggered, this, &RegisterWindow::goToMainSearch);
    addAction(search);
}

RegisterWindow::~RegisterWindow() {
    // The lists belong to a data module that outlives the window.
    // (The pages' command objects may already be gone: only the lists are
    // touched here.)
    for (const QPointer<data::Dataset>& list : m_lists)
        if (list) list->disconnect(this);
    if (m_tabs) m_tabs->disconnect(this);
    for (widgets::DbGrid* grid : m_grids) grid->saveLayout();
    if (m_placementRestored) {
        widgets::SaveWindowPlacement(*this, true);
        const QString name = objectName();
        if (m_tabs)
            settings::WriteSettingInt(m_tabs->currentIndex(), name + "Page", kLayoutSection);
        const QList<QSplitter*> split = splitters();
        for (int i = 0; i < split.size(); ++i)
            settings::WriteSettingString(QString::fromLatin1(split[i]->saveState().toBase64()),
                                         name + "Splitter" + QString::number(i + 1),
                                         kLayoutSection);
    }
}

QList<QSplitter*> RegisterWindow::splitters() const {
    // In the order they were made, so each keeps its remembered state.
    return findChildren<QSplitter*>();
}

void RegisterWindow::BuildToolbar(const std::vector<CommandButton>& buttons) {
    m_toolbar = addToolBar("ToolBar1");
    m_toolbar->setObjectName("ToolBar1");
    // The captions stay beside the icons.
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const CommandButton& b : buttons) {
        QAction* action =
            AddToolbarAction(b.name, b.caption, b.hint, LookOf(b.command), b.separatorBefore);
        const Command command = b.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, action);
    }
}

QAction* RegisterWindow::AddToolbarAction(const QString& name, const QString& caption,
                                          const QString& hint, const widgets::Look& look,
                                          bool separatorBefore) {
    if (separatorBefore) m_toolbar->addSeparator();
    QAction* action = m_toolbar->addAction(caption);
    action->setObjectName(name);
    action->setToolTip(hint);
    widgets::SetLook(*action, look);
    return action;
}

void RegisterWindow::goToMainSearch() {
    QWidget* field = m_mainSearch;
    if (!field && parentWidget())
        field = parentWidget()->window()->findChild<QLineEdit*>("edMeklet");
    if (!field || !field->isEnabled()) return;
    field->window()->raise();
    field->window()->activateWindow();
    field->setFocus(Qt::ShortcutFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

void RegisterWindow::AddPage(QWidget* page, RegisterPage& commands, const QString& caption) {
    if (m_pages.empty()) {
        m_single = page;
        m_firstCaption = caption;
        setCentralWidget(page);
    } else {
        if (!m_tabs) {
            m_tabs = new QTabWidget(this);
            m_tabs->setObjectName("PageControl1");
            takeCentralWidget();
            m_tabs->addTab(m_single, m_firstCaption);
            setCentralWidget(m_tabs);
            connect(m_tabs, &QTabWidget::currentChanged, this, &RegisterWindow::pageChanged);
        }
        m_tabs->addTab(page, caption);
    }
    m_pages.push_back(&commands);
    data::Dataset& list = commands.List();
    m_lists.push_back(&list);
    connect(&list, &data::Dataset::stateChanged, this, &RegisterWindow::UpdateCommands);
    connect(&list, &data::Dataset::currentRowChanged, this, &RegisterWindow::UpdateCommands);
    connect(&list, &data::Dataset::resetDone, this, &RegisterWindow::UpdateCommands);
}

void RegisterWindow::BuildStatusBar(int count) {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    for (int i = 0; i < count; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("sbPanel%1").arg(i + 1));
        panel->setMinimumWidth(200);
        bar->addWidget(panel);
        m_panels << panel;
    }
}

void RegisterWindow::RememberLayout(widgets::DbGrid* grid) { m_grids.push_back(grid); }

void RegisterWindow::FinishSetup() {
    for (widgets::DbGrid* grid : m_grids) grid->restoreLayout();
    const QString name = objectName();
    // A remembered placement wins over the first use's.
    if (settings::ReadSettingInt(name + "Left", {}) == -1) {
        placeOnFirstUse();
    } else {
        widgets::RestoreWindowPlacement(*this, true);
        // A placement remembered on a larger screen still opens on this one.
        widgets::KeepOnScreen(*this);
    }
    m_placementRestored = true;
    const QList<QSplitter*> split = splitters();
    for (int i = 0; i < split.size(); ++i) {
        const QString state =
            settings::ReadSettingString(name + "Splitter" + QString::number(i + 1), kLayoutSection);
        if (!state.isEmpty()) split[i]->restoreState(QByteArray::fromBase64(state.toLatin1()));
    }
    // The Tab order follows the page a tab control shows.
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        if (tabs != m_tabs)
            connect(tabs, &QTabWidget::currentChanged, this,
                    [this] { widgets::SetReadingTabOrder(*this); });
    if (m_tabs) {
        const int page = settings::ReadSettingInt(name + "Page", kLayoutSection);
        if (page > 0 && page < m_tabs->count() && m_tabs->isTabEnabled(page)) ShowPage(page);
    }
    UpdateCommands();
}

void RegisterWindow::placeOnFirstUse() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The size the form asks for, wide enough for the lists' columns.
    QSize wanted = sizeHint().expandedTo(kLeastFirstSize);
    for (const widgets::DbGrid* grid : m_grids) {
        // The columns, the row header, the frame and a scroll bar, and the
        // window's margins beside them.
        const int columns = grid->horizontalHeader()->length() + grid->verticalHeader()->width() +
                            2 * grid->frameWidth() + 48;
        wanted.setWidth(std::max(wanted.width(), columns));
    }
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const bool ownerShown = owner && owner->isVisible();
    // A window made before it was given its owner goes below it when shown.
    m_placeAtShow = !ownerShown;
    setGeometry(widgets::FirstPlacement(screen->availableGeometry(),
                                        ownerShown ? owner->frameGeometry() : QRect(), wanted,
                                        widgets::FrameMargins(ownerShown ? owner : nullptr)));
}

RegisterPage& RegisterWindow::ActivePage() const { return *m_pages.at(ActivePageIndex()); }

int RegisterWindow::ActivePageIndex() const { return m_tabs ? m_tabs->currentIndex() : 0; }

void RegisterWindow::ShowPage(int index) {
    if (m_tabs) m_tabs->setCurrentIndex(index);
}

void RegisterWindow::UpdateCommands() {
    // (No page is current while the tab control is being taken down.)
    const int index = ActivePageIndex();
    if (index < 0 || index >= int(m_pages.size())) return;
    RegisterPage& page = ActivePage();
    data::Dataset& list = page.List();
    const bool rows = list.isOpen() && !list.isEmpty();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(page.Offers(it.key()) &&
                               CommandEnabled(it.key(), list.isEditing(), rows, m_rights));
    UpdateOwnCommands();
}

void RegisterWindow::runCommand(Command command) {
    // A shortcut may reach an action the state has just disabled.
    QAction* action = m_actions.value(command);
    if (action && !action->isEnabled()) return;
    ActivePage().Run(command);
    UpdateCommands();
}

void RegisterWindow::pageChanged(int index) {
    if (m_changingBack) return;
    widgets::SetReadingTabOrder(*this);
    const int previous = m_shownPage;
    // Pages over the same list (one record on several pages) leave nothing.
    if (previous != index && previous >= 0 && previous < int(m_pages.size()) && index >= 0 &&
        index < int(m_pages.size()) && &m_pages[previous]->List() != &m_pages[index]->List() &&
        !LeaveEditedRecord(*m_pages[previous])) {
        m_changingBack = true;
        m_tabs->setCurrentIndex(previous);
        m_changingBack = false;
        UpdateCommands();
        return;
    }
    m_shownPage = index;
    if (index >= 0 && index < int(m_pages.size())) m_pages[index]->Activated();
    UpdateCommands();
}

bool RegisterWindow::LeaveEditedRecord(RegisterPage& page) {
    data::Dataset& list = page.List();
    if (!list.isEditing()) return true;
    // A record being edited is asked about even before its first change (a
    // new one is a change of its own).
    const bool left = LeaveEdited(
        this, true, kLeaveEditedQuestion,
        [&] {
            page.Run(Command::Save);
            return !list.isEditing();
        },
        [&] { page.Run(Command::Cancel); });
    UpdateCommands();
    return left && !list.isEditing();
}

bool RegisterWindow::LeaveEditedRecords() {
    // The active page first: its record is the one on the screen.
    if (!m_pages.empty() && !LeaveEditedRecord(ActivePage())) return false;
    for (RegisterPage* page : m_pages)
        if (!LeaveEditedRecord(*page)) return false;
    return true;
}

void RegisterWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    if (m_placeAtShow && parentWidget()) placeOnFirstUse();
    m_placeAtShow = false;
    widgets::SetReadingTabOrder(*this);
    FormShow();
    for (RegisterPage* page : m_pages) page->WindowShown(page == &ActivePage());
    UpdateCommands();
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
    if (!LeaveEditedRecords()) {
        event->ignore();
        return;
    }
    for (RegisterPage* page : m_pages) page->WindowClosing();
    FormClose();
    QMainWindow::closeEvent(event);
}

}  // namespace dx::kit
