/*
 * The main window: a strip of three toolbars, the menus, and the command map m_commandWindows,
 * which ties each button's or item's object name to a window name of the registry m_windows or to
 * kClose. Commands reach CommandTriggered, which looks up the sender's object name and opens that
 * window or closes this one. After a login, BeginSession records presence, hides or disables
 * commands the session may not use or has no window for, locks old days and runs m_afterLogin. A
 * single-shot timer reminds a late agent, and closing this window first closes every window it
 * owns.
 */
#include "shell/TfmMain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/PeriodLock.h"
#include "core/Presence.h"
#include "core/TData.h"
#include "db/DbError.h"
#include "kit/CommandLooks.h"
#include "kit/Help.h"
#include "shell/TAtlautasDienas.h"
#include "shell/TInitialForm.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/Looks.h"
#include "widgets/Placement.h"

namespace dx::shell {

using namespace dx::core;
namespace {

// A command map value that OpenCommandWindow answers by closing the main window instead of opening
// a window.
const char kClose[] = "__close__";
// How often the shared write transaction is ended when it holds nothing.
constexpr int kIdleReleaseMs = 30'000;

}  // namespace

TfmMain::TfmMain(TData& data, QWidget* parent)
    : QMainWindow(parent), m_data(data), m_windows(this) {
    setObjectName("fmMain");
    // Numbers use "." as the decimal separator throughout; dates are written
    // "dd.mm.yyyy" by the program's own helpers.
    QLocale::setDefault(QLocale::c());
    setWindowTitle(QString("Pieteikumu un Dorvinex ver.") + kVersion);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The toolbars' icons: the desktop's theme, or Adwaita without one.
    widgets::UseIconTheme();
    BuildToolbars();
    BuildMenus();
    BuildWindowsMenu();
    BuildPopupMenu();

    // Single-shot: PresenceCommand sets its interval and starts it, and LatenessTimerFired stops
    // it.
    m_nokBridTimer = new QTimer(this);
    m_nokBridTimer->setObjectName("NokBridTimer");
    // Reading between saves starts the shared write transaction; ended while
    // idle, it holds back none of the server's garbage collection.
    auto* idle = new QTimer(this);
    idle->setObjectName("IdleTransactionTimer");
    connect(idle, &QTimer::timeout, this, [this] { m_data.ReleaseIdleTransaction(); });
    idle->start(kIdleReleaseMs);
    m_nokBridTimer->setSingleShot(true);
    connect(m_nokBridTimer, &QTimer::timeout, this, &TfmMain::LatenessTimerFired);

    m_windows.Register("TAtlautasDienas", [this](QWidget* owner) -> QWidget* {
        // MayAdminister is read when the window is made, so the rights of the session logged in at
        // that moment apply.
        return new TAtlautasDienas(m_data.Database(), m_data.session().MayAdminister(), owner);
    });

    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // move() places the frame, so its title stays on the screen too.
        resize(available.width(), sizeHint().height());
        move(available.topLeft());
    }
    // Freezes the size just set (the full available width, with the height the toolbars and menu
    // need), so the window cannot be resized; without a screen, the default size is frozen.
    setFixedSize(size());
}

TfmMain::~TfmMain() = default;

// The button's object name is its command key. The toolbar action returned by addWidget is kept in
// m_buttonActions, because a widget on a toolbar is shown or hidden through that action, not
// through the widget itself.
QToolButton* TfmMain::AddButton(QToolBar* bar, const QString& name, const QString& caption,
                                const QString& hint, const char* icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(widgets::ThemeIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QToolButton::clicked, this, &TfmMain::CommandTriggered);
    // A right click on a button opens the same popup as a right click on the window.
    connect(button, &QWidget::customContextMenuRequested, this, &TfmMain::ShowPopupMenu);
    m_buttonActions[name] = bar->addWidget(button);
    return button;
}

QAction* TfmMain::AddItem(QMenu* menu, const QString& name, const QString& caption,
                          const char* icon) {
    QAction* action = menu->addAction(caption);
    // The object name is the key that CommandTriggered looks up in the command map.
    action->setObjectName(name);
    if (icon) action->setIcon(widgets::ThemeIcon(icon));
    connect(action, &QAction::triggered, this, &TfmMain::CommandTriggered);
    return action;
}

QMenu* TfmMain::AddMenu(QWidget* parent, const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    // Both the menu and its action get the name, so Item(name) finds the action, and hiding or
    // disabling it hides or disables the whole menu. Any parent that is not a menu bar is taken as
    // a QMenu.
    menu->menuAction()->setObjectName(name);
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
        bar->addMenu(menu);
    } else {
        static_cast<QMenu*>(parent)->addMenu(menu);
    }
    return menu;
}

void TfmMain::BuildToolbars() {
    auto* left = new QToolBar(this);
    left->setObjectName("m_pToolBarLeft");
    left->setMovable(false);
    auto* middle = new QToolBar(this);
    middle->setObjectName("m_pToolBarMiddle");
    middle->setMovable(false);
    // The middle bar is empty; its spacer pushes the exit button to the right.
    auto* spacer = new QWidget(middle);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    middle->addWidget(spacer);
    // "Meklēt": the text goes to whatever the search subsystem set.
    auto* search = new QLineEdit(middle);
    search->setObjectName("edMeklet");
    search->setPlaceholderText("Meklēt");
    search->setToolTip("Meklēt pieteikumos un izpildes lapās; S/N, klients vai tālrunis - "
                       "apkalpošanas kartei");
    search->setClearButtonEnabled(true);
    search->setMaxLength(60);  // as the search window's own field
    search->setFixedWidth(240);
    auto* goToSearch = new QAction(QStringLiteral("Meklēt"), this);
    goToSearch->setObjectName("acMeklet");
    // SetLook gives the action its shortcut, which the tooltip then shows; as an action of the
    // main window, the shortcut works while this window is active, focusing the field and
    // selecting its text.
    widgets::SetLook(*goToSearch, kit::looks::MainSearch());
    search->setToolTip(widgets::HintWithKey(search->toolTip(), goToSearch->shortcut()));
    connect(goToSearch, &QAction::triggered, search, [search] {
        search->setFocus(Qt::ShortcutFocusReason);
        search->selectAll();
    });
    addAction(goToSearch);
    connect(search, &QLineEdit::returnPressed, this, [this, search] {
        // Enter does nothing on blank text or when no search handler was set.
        if (m_search && !search->text().trimmed().isEmpty()) m_search(search->text());
    });
    middle->addWidget(search);
    auto* right = new QToolBar(this);
    right->setObjectName("m_pToolBarRight");
    right->setMovable(false);
    // The three bars share one strip: left, a middle that takes the free
    // width, and the exit button on the right.
    auto* strip = new QWidget(this);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(middle, 1);
    layout->addWidget(right);
    setCentralWidget(strip);

    struct ButtonDef {
        const char* name;
        const char* caption;
        const char* hint;
        const char* window;
        const char* icon;
    };
    // Each row holds the object name, caption, tooltip, registry window name and theme icon name.
    const ButtonDef buttons[] = {
        {"m_pSBtnServiss", "Serviss", "Servisa pieteikumi", "TServisaPiet", "applications-system"},
        {"m_pSBtnRealiz", "Realizācija", "Realizācijas pieteikumi", "TRealizPiet",
         "applications-office"},
        {"sbDetalas", "Detaļas", "Detaļas", "TSerialNr", "emblem-package"},
        {"sbDokReg", "Dokumenti", "Dokumenti", "TDokRegForm", "emblem-documents"},
        {"sbProjekti", "Projekti", "Projekti", "TfmProjects", "folder-visiting"},
        {"sbDatuVadiba", "Datu vadība", "Datu vadība", "TDatVadForm", "system-file-manager"},
        {"sbAgentuLaiki", "Aģentu laiki", "Aģentu laiki", "TfmSchedule", "appointment-soon"},
        {"sbGaidamie", "Gaidāmie darbi", "Apkopes, līgumu un garantiju beigas", "TGaidamieDarbi",
         "task-due"},
    };
    for (const ButtonDef& b : buttons) {
        AddButton(left, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint), b.icon);
        m_commandWindows[b.name] = b.window;
    }
    left->addSeparator();
    // The "&" gives the button an Alt+K mnemonic.
    AddButton(left, "sbKlienti", "&Klienti", "Klienti", "system-users");
    m_commandWindows["sbKlienti"] = "TfmClientEd";
    AddButton(left, "sbParskats", QString::fromUtf8("Pārskats"),
              QString::fromUtf8("Servisa un realizācijas stāvoklis attēlos"),
              "x-office-presentation");
    m_commandWindows["sbParskats"] = "TfmParskats";

    AddButton(right, "SpeedButton1", "Beigt darbu", "Beigt darbu ar Dorvinex programmu",
              "application-exit");
    m_commandWindows["SpeedButton1"] = kClose;
}

void TfmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    struct ItemDef {
        const char* name;
        const char* caption;
        const char* window;
    };
    // Items go into the same command map as the buttons, so a menu item and a button may name one
    // window, as Klienti1 and sbKlienti do.
    auto addItems = [this](QMenu* menu, std::initializer_list<ItemDef> items) {
        for (const ItemDef& i : items) {
            AddItem(menu, i.name, QString::fromUtf8(i.caption));
            m_commandWindows[i.name] = i.window;
        }
    };

    QMenu* dati = AddMenu(bar, "PieteikumiIzpildtiedarbi1", "Dati");
    QMenu* saraksti = AddMenu(dati, "Saraksti1", "Saraksti");
    addItems(saraksti, {{"Klienti1", "Klienti", "TfmClientEd"},
                        {"Agenti", "Aģenti", "TfmAgenti"},
                        {"Preces1", "Preces", "TfmIzvele"},
                        {"Konsultcijasveidi1", "Konsultācijas veidi", "TfmVeidi"}});
    addItems(dati, {{"PieteikumiIzpildtiedarbi2", "Servisa pieteikumi", "TServisaPiet"},
                    {"Realizcijaspieteikumi1", "Realizācijas pieteikumi", "TRealizPiet"},
                    {"Projekti1", "Projekti", "TfmProjects"},
                    {"Dokumenti1", "Dokumenti", "TDokRegForm"},
                    {"Agentumaina1", "Aģentu maiņa", "TAgentuMaina"}});
    dati->addSeparator();
    addItems(dati, {{"Beigtdarbu1", "Beigt darbu", kClose}});
    // Found through findChild, since it is a menu item: Ctrl+Q closes through kClose like the exit
    // button.
    if (QAction* quit = Item("Beigtdarbu1"))
        widgets::SetLook(*quit, {"application-exit", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* atskaites = AddMenu(bar, "Atskaites1", "Atskaites");
    addItems(
        atskaites,
        {{"Stunduizlietojums1", "Stundu izlietojums (Serviss)", "TAtskaites"},
         {"Kilometriizlietojums1", "Kilometru izlietojums(Serviss)", "TKMIzlietojumsAtskaiteForm"},
         {"Pieteikumuatskaite1", "Servisa/realizācijas pieteikumi", "TAtskPieteikumiForm"},
         {"iSalesReport", "Realizācijas pieteikumi", "TRealizPietAtsakite"},
         {"iGanttChart", "Laika grafiks (Serviss)", "TLaikaGrafiks"},
         {"iLgumi", "Līgumi", "TfmLigAtlase"},
         {"Realizetaspreces1", "Realizetas preces", "TRealiz_pr_form"},
         {"Pasivieklienti", "Pasīvie klienti", "TPasKlAtlaseForm"},
         {"Atskaiteparklientu1", "Atskaite par klientu", "TAtskKlients"},
         {"KlPersAtsk", "Klientu personu atskaite", "TKl_IntAtlAtsk"},
         {"Klientiunaenti1", "Klienti un aģenti", "TfmKlientiAgenti"},
         {"Datuvadba1", "Datu vadība", "TDatVadForm"},
         {"Dokumenti2", "Dokumentu atskaite", "TDokumentiAtlaseForm"},
         {"Kalendrplno1", "Kalendārā plānošana", "TKalendaraPlanosanaForm"}});

    QMenu* serviss = AddMenu(bar, "Serviss2", "Serviss");
    addItems(serviss, {{"iGaidamieDarbi", "Gaidāmie darbi", "TGaidamieDarbi"},
                       {"Dokumentutips1", "Dokumentu tipu maiņa", "TDokumentuTipuMainaForm"},
                       {"PerioduBloe1", "Periodu bloķēšana", "TAtlautasDienas"}});

    QMenu* iestadijumi = AddMenu(bar, "Serviss1", "Iestādījumi");
    addItems(iestadijumi,
             {{"Lietotjutiesbas", "Lietotāju tiesības", "TLietotajuTiesibas"},
              {"Sistmasiestatjumi1", "Sistēmas iestatījumi", "TSistemasIestatijumiForm"}});
    QMenu* system = AddMenu(iestadijumi, "Convert1", "System");
    // With its menu action invisible the submenu is never shown, though its item stays in the
    // command map.
    system->menuAction()->setVisible(false);
    addItems(system,
             {{"FillDokRegInterNumurs1", "Fill DokRegInterNumurs", "FillDokRegInterNumurs"}});
}

void TfmMain::BuildWindowsMenu() {
    QMenu* windows = AddMenu(menuBar(), "Logi1", QStringLiteral("Logi"));
    // Filled each time it opens: the windows shown now.
    connect(windows, &QMenu::aboutToShow, this, [this, windows] {
        // clear() drops the items of the last opening. Each new item is connected with its window
        // as context, so the connection ends if that window is destroyed.
        windows->clear();
        for (QWidget* window : OpenWindows()) {
            QAction* item = windows->addAction(window->windowTitle());
            item->setObjectName("Logs_" + window->objectName());
            connect(item, &QAction::triggered, window, [window] {
                if (window->isMinimized()) window->showNormal();
                window->raise();
                window->activateWindow();
            });
        }
        windows->addSeparator();
        QAction* arrange = windows->addAction(QStringLiteral("Sakārtot"));
        arrange->setObjectName("Sakartot");
        arrange->setIcon(widgets::ThemeIcon("view-restore"));
        // Sakārtot is disabled when no window is open.
        arrange->setEnabled(!OpenWindows().isEmpty());
        connect(arrange, &QAction::triggered, this, &TfmMain::ArrangeWindows);
    });

    QMenu* help = AddMenu(menuBar(), "Palidziba1", QStringLiteral("Palīdzība"));
    QAction* guide = AddItem(help, "Rokasgramata", QStringLiteral("Lietotāja rokasgrāmata"));
    widgets::SetLook(*guide, kit::looks::Help());
    // Not a window of the registry: the guide opens beside this window.
    disconnect(guide, &QAction::triggered, this, &TfmMain::CommandTriggered);
    // AddItem had connected the guide to CommandTriggered, which the disconnect above undoes; this
    // connection opens the guide instead.
    connect(guide, &QAction::triggered, this, [this] { kit::ShowHelp(this, objectName()); });
}

QList<QWidget*> TfmMain::OpenWindows() const {
    QList<QWidget*> open;
    // Only direct children count, so a window is listed only when it was made with this window as
    // parent; popups, menus such as PopupMenu1 and windows without a title are left out.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible() && w->windowType() != Qt::Popup &&
            !qobject_cast<QMenu*>(w) && !w->windowTitle().isEmpty())
            open << w;
    return open;
}

void TfmMain::ArrangeWindows() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QList<QWidget*> open = OpenWindows();
    QList<QSize> sizes;
    for (const QWidget* w : open) sizes << w->size();
    // Cascade is given the available screen area, this window's frame, the windows' sizes in order
    // and the first open window's frame margins; the i-th place is applied to the i-th window.
    const QList<QRect> places =
        widgets::Cascade(screen->availableGeometry(), frameGeometry(), sizes,
                         widgets::FrameMargins(open.isEmpty() ? nullptr : open.first()));
    for (int i = 0; i < open.size(); ++i) {
        // A maximized or minimized window is made normal first, so that the new geometry takes
        // effect.
        if (open[i]->isMaximized() || open[i]->isMinimized()) open[i]->showNormal();
        open[i]->setGeometry(places[i]);
        open[i]->raise();
    }
}

void TfmMain::BuildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* close = PopupMenu1->addAction(QString::fromUtf8("Aizvērt"));
    close->setObjectName("Aizv");
    // Aizvērt closes the main window, so it goes through closeEvent like Beigt darbu.
    connect(close, &QAction::triggered, this, &QWidget::close);
    PopupMenu1->addSeparator();
    for (const QString& command : presence::CommandNames()) {
        QAction* action = PopupMenu1->addAction(presence::CommandCaption(command));
        action->setObjectName(command);
        // Each presence command's object name is its name from presence::CommandNames, which is
        // passed to PresenceCommand when the command is chosen.
        connect(action, &QAction::triggered, this, [this, command] { PresenceCommand(command); });
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TfmMain::ShowPopupMenu);
}

void TfmMain::ShowPopupMenu(const QPoint& pos) {
    // The sender is a tool button, or this window for its own right clicks; pos is in the sender's
    // coordinates and is mapped from there. With no sender, it maps from this window.
    auto* source = qobject_cast<QWidget*>(sender());
    PopupMenu1->popup((source ? source : this)->mapToGlobal(pos));
}

void TfmMain::CommandTriggered() {
    if (QObject* source = sender()) OpenCommandWindow(source->objectName());
}

void TfmMain::OpenCommandWindow(const QString& command) {
    // A name missing from the map, or mapped to an empty name, opens nothing.
    const QString window = m_commandWindows.value(command);
    if (window == kClose) {
        close();
        return;
    }
    if (!window.isEmpty()) m_windows.Open(window);
}

void TfmMain::closeEvent(QCloseEvent* event) {
    // Every other window is owned by this one and closes with it. A window
    // with a record in editing asks first, and may keep the program open.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Each visible owned window is asked to close; the first that refuses stops the loop and
        // ignores the event, and the windows closed before it stay closed.
        if (!w->isWindow() || !w->isVisible() || w->close()) continue;
        event->ignore();
        return;
    }
    event->accept();
    // Reached only when every owned window has closed.
    QCoreApplication::quit();
}

bool TfmMain::StartSession() {
    // False when the login was cancelled or failed; no part of the session begins then.
    if (!LogIn(m_data, this)) return false;
    BeginSession();
    return true;
}

void TfmMain::BeginSession() {
    TData& data = m_data;
    // The order matters: DisableCommandsWithoutWindow runs after GateCommands, because gating may
    // enable a button or item again, and only the later call keeps a command without a registered
    // window disabled. Old days are locked only while connected, and the m_afterLogin callbacks
    // run last.
    PresenceCommand("UzVietas");
    GateCommands(data.session());
    DisableCommandsWithoutWindow();
    if (data.IsConnected()) periodlock::LockOldDays(data.Database(), util::Clock::today());
    for (const auto& run : m_afterLogin) run();
}

void TfmMain::DisableCommandsWithoutWindow() {
    // The search field is enabled only when a search handler has been set.
    if (auto* search = findChild<QLineEdit*>("edMeklet")) search->setEnabled(bool(m_search));
    for (auto it = m_commandWindows.cbegin(); it != m_commandWindows.cend(); ++it) {
        // Skipped: commands with no window, the close command, and windows the registry knows.
        if (it.value().isEmpty() || it.value() == kClose || m_windows.IsRegistered(it.value()))
            continue;
        if (QAction* action = Item(it.key())) action->setEnabled(false);
        if (auto* button = findChild<QToolButton*>(it.key())) button->setEnabled(false);
    }
}

QAction* TfmMain::Item(const QString& name) const {
    // A toolbar button's command resolves to its toolbar action; any other name resolves to the
    // first QAction child with that object name, which includes a submenu's own action.
    if (m_buttonActions.contains(name)) return m_buttonActions.value(name);
    return findChild<QAction*>(name);
}

void TfmMain::SetButtonState(const QString& name, bool granted, bool hideMode) {
    // In hide mode the button's toolbar action is shown or hidden; otherwise the button stays
    // visible and is enabled or disabled.
    if (hideMode) {
        SetButtonVisible(name, granted);
    } else if (auto* button = findChild<QToolButton*>(name)) {
        button->setEnabled(granted);
    }
}

void TfmMain::SetButtonVisible(const QString& name, bool visible) {
    if (QAction* action = m_buttonActions.value(name)) action->setVisible(visible);
}

void TfmMain::SetItemState(const QString& name, bool granted, bool hideMode) {
    QAction* action = Item(name);
    if (!action) return;
    if (hideMode) {
        action->setVisible(granted);
    } else {
        action->setEnabled(granted);
    }
}

bool TfmMain::ItemAvailable(const QString& name, bool hideMode) const {
    const QAction* action = Item(name);
    // An unknown name counts as not available.
    return action && (hideMode ? action->isVisible() : action->isEnabled());
}

void TfmMain::GateCommands(const Session& s) {
    // An administrator gets the Serviss1 menu enabled and nothing else changes: every command
    // stays as built.
    if (s.IsAdmin) {
        Item("Serviss1")->setEnabled(true);
        return;
    }
    // ShowDisabled chooses the mode: false hides what the session may not use, and true shows it
    // disabled. Serviss1 is first switched off and then set by RtIestadijumi.
    const bool hide = !s.ShowDisabled;
    SetItemState("Serviss1", false, hide);

    SetButtonState("m_pSBtnServiss", s.RtServissSkatit(), hide);
    SetItemState("PieteikumiIzpildtiedarbi2", s.RtServissSkatit(), hide);
    SetButtonState("sbGaidamie", s.RtServissSkatit(), hide);
    SetItemState("iGaidamieDarbi", s.RtServissSkatit(), hide);
    SetButtonState("m_pSBtnRealiz", s.RtRealizSkatit(), hide);
    SetItemState("Realizcijaspieteikumi1", s.RtRealizSkatit(), hide);
    SetButtonState("sbDetalas", s.RtSerNrSkatit(), hide);
    SetItemState("Atskaites1", s.RtAtskaites(), hide);
    SetButtonState("sbDatuVadiba", s.RtAtskaites(), hide);
    SetButtonState("sbParskats", s.RtAtskaites(), hide);
    SetItemState("Serviss1", s.RtIestadijumi(), hide);
    SetItemState("Agentumaina1", s.RtAgentuMaina(), hide);
    SetItemState("Klienti1", s.RtKlientiSkatit(), hide);
    SetItemState("Agenti", s.RtAgentiSkatit(), hide);
    SetItemState("Preces1", s.RtPreces(), hide);
    SetItemState("Konsultcijasveidi1", s.RtKonsVeidiSkatit(), hide);
    // Saraksti1 stays available while at least one of its four lists is; with all four off, it is
    // switched off too.
    const bool anyList = ItemAvailable("Klienti1", hide) || ItemAvailable("Agenti", hide) ||
                         ItemAvailable("Preces1", hide) ||
                         ItemAvailable("Konsultcijasveidi1", hide);
    SetItemState("Saraksti1", anyList, hide);

    // Shown or hidden in both modes, never disabled.
    SetButtonVisible("sbAgentuLaiki", true);
    SetButtonVisible("sbKlienti", s.RtKlientiSkatit());
    SetButtonVisible("sbDokReg", s.RtDokumentiSkatit());
    // The menu items follow the same rights as the buttons, by visibility only.
    Item("Dokumenti1")->setVisible(s.RtDokumentiSkatit());
    SetButtonVisible("sbProjekti", s.RtProjektiSkatit());
    Item("Projekti1")->setVisible(s.RtProjektiSkatit());
}

void TfmMain::PresenceCommand(const QString& command) {
    TData& data = m_data;
    try {
        const presence::Outcome outcome =
            presence::Run(data.Database(), data.session().AgentIsn, command);
        if (!outcome.message.isEmpty()) widgets::Dialogs::information(this, outcome.message);
        // For timerMs, a value below 0 leaves the reminder as it is, 0 stops it, and a positive
        // value, say 900000, restarts it to fire in 15 minutes.
        if (outcome.timerMs >= 0) {
            m_nokBridTimer->stop();
            m_nokBridTimer->setInterval(int(outcome.timerMs));
            // An interval of 0 means the return time is now: nothing to remind.
            if (outcome.timerMs > 0) m_nokBridTimer->start();
        }
        // PresenceRecorded is emitted only for a Recorded outcome.
        if (outcome.kind == presence::Outcome::Recorded) emit PresenceRecorded();
    } catch (const db::DbError& e) {
        // An error from Run leaves the timer as it was.
        widgets::Dialogs::databaseError(this, e);
    }
}

void TfmMain::LatenessTimerFired() {
    m_nokBridTimer->stop();
    TData& data = m_data;
    try {
        // The question is asked only when the agent is still away today; choosing "UzVietas" goes
        // through PresenceCommand, which may set the reminder again.
        if (!presence::IsStillAway(data.Database(), data.session().AgentIsn, util::Clock::today()))
            return;
    } catch (const db::DbError& e) {
        widgets::Dialogs::databaseError(this, e);
        return;
    }
    if (widgets::Dialogs::askYesNo(
            this,
            QString::fromUtf8("Jūs esat nokavējuši! Vai mainīt jūsu statusu - 'Esmu uz vietas'?")))
        PresenceCommand("UzVietas");
}

}  // namespace dx::shell
