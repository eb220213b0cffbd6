// Every register window the main window opens, walked on our own database and
// on the firm's: each command with its icon and key (no key twice in one
// window), the Tab order of each page in reading order, the first opening
// below the main window's strip and within the screen, F1 on the window's
// chapter of the guide, and "Logi" with "Sakārtot".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "core/Login.h"
#include "core/TData.h"
#include "existing/AllWindows.h"
#include "kit/Help.h"
#include "kit/RegisterWindow.h"
#include "shell/TfmMain.h"
#include "support/FirmDatabase.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"
#include "widgets/Looks.h"

namespace dx {
namespace {

// The widgets Tab stops at, in the order Tab goes, from the first one.
QList<QWidget*> TabChain(QWidget& window) {
    QList<QWidget*> chain;
    QWidget* at = &window;
    for (int guard = 0; guard < 5000; ++guard) {
        at = at->nextInFocusChain();
        if (at == &window) break;
        // Tab passes a widget with a focus proxy (a tab control's tabs stand for it).
        if (!(at->focusPolicy() & Qt::TabFocus) || at->focusProxy() || !at->isVisibleTo(&window))
            continue;
        bool bar = false;
        for (QWidget* up = at; up && up != &window; up = up->parentWidget())
            bar = bar || qobject_cast<QToolBar*>(up) || up->inherits("QStatusBar") ||
                  up->inherits("QMenuBar");
        if (!bar) chain << at;
    }
    return chain;
}

// Two controls side by side in one container: the later one in the Tab
// order stands on a later row, or on the same row to the right.
QString OutOfReadingOrder(const QList<QWidget*>& chain) {
    QStringList wrong;
    for (int i = 1; i < chain.size(); ++i) {
        const QWidget* a = chain[i - 1];
        const QWidget* b = chain[i];
        if (a->parentWidget() != b->parentWidget()) continue;
        const QRect ra = a->geometry(), rb = b->geometry();
        const bool sameRow =
            std::abs(ra.top() - rb.top()) <= std::min(ra.height(), rb.height()) / 2;
        if (sameRow ? rb.left() < ra.left() : rb.top() < ra.top())
            wrong << a->objectName() + " → " + b->objectName();
    }
    return wrong.join(", ");
}

// Captions shown narrower than their text: cut.
QString CutCaptions(QWidget& window) {
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && label->pixmap().isNull())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w);
                 button && !qobject_cast<QToolButton*>(w))
            text = button->text();
        if (text.trimmed().isEmpty() || Qt::mightBeRichText(text)) continue;
        if (w->width() + 1 < w->sizeHint().width())
            cut << QString("%1 \"%2\" %3<%4")
                       .arg(w->objectName(), text)
                       .arg(w->width())
                       .arg(w->sizeHint().width());
    }
    return cut.join(", ");
}

class WindowLook : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        widgets::UseIconTheme();
        dialogs.defaultAnswer = false;
        test::RegisterAllWindows(data, main);
        if (GetParam())
            ASSERT_EQ(core::Login(data, firm.path(), "ILZE", "KALNS7").outcome,
                      core::LoginOutcome::LoggedIn);
        else
            ASSERT_EQ(core::Login(data, own.path(), "ADMIN", test::kAdminPassword).outcome,
                      core::LoginOutcome::LoggedIn);
        main.GateCommands(data.session());
        main.DisableCommandsWithoutWindow();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    test::ScopedSettings settings;
    test::TestDatabase own;
    test::TestDatabase firm{test::preparedFirmDatabasePath()};
    widgets::DialogRecorder dialogs;
    core::TData data;
    shell::TfmMain main{data};
};

TEST_P(WindowLook, EveryRegisterWindowHasKeysIconsReadingOrderAndAFirstPlacementBelowTheStrip) {
    const QRect screen = main.screen()->availableGeometry();
    int registers = 0;
    for (const QString& name : main.Windows().Names()) {
        auto* window = qobject_cast<kit::RegisterWindow*>(main.Windows().Window(name));
        if (!window) continue;
        SCOPED_TRACE(name.toStdString());
        ++registers;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // Every command on the toolbar: an icon of the theme and a key, the
        // key in its tooltip; no key twice in one window.
        auto* bar = window->findChild<QToolBar*>("ToolBar1");
        ASSERT_NE(bar, nullptr);
        QMap<QKeySequence, QString> keys;
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->shortcut().isEmpty()) continue;
            EXPECT_FALSE(keys.contains(action->shortcut()))
                << action->objectName().toStdString() << " and "
                << keys.value(action->shortcut()).toStdString();
            keys.insert(action->shortcut(), action->objectName());
        }
        for (QShortcut* shortcut : window->findChildren<QShortcut*>())
            EXPECT_FALSE(keys.contains(shortcut->key()))
                << shortcut->key().toString().toStdString();
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || bar->widgetForAction(action) == nullptr) continue;
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_FALSE(action->icon().availableSizes().isEmpty());
            EXPECT_FALSE(action->shortcut().isEmpty());
            EXPECT_TRUE(action->toolTip().endsWith(
                "(" + action->shortcut().toString(QKeySequence::NativeText) + ")"))
                << action->toolTip().toStdString();
        }

        // Each page's Tab order in reading order.
        auto* pages = window->findChild<QTabWidget*>("PageControl1");
        for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
            if (pages && !pages->isTabEnabled(page)) continue;
            window->ShowPage(page);
            QApplication::processEvents();
            if (window->ActivePageIndex() != page) continue;  // a page kept by an edit
            EXPECT_EQ(OutOfReadingOrder(TabChain(*window)).toStdString(), "") << "page " << page;
            EXPECT_EQ(CutCaptions(*window).toStdString(), "") << "page " << page;
        }

        // The first opening: below the strip, within the screen.
        const QRect frame = window->frameGeometry();
        EXPECT_GT(frame.top(), main.frameGeometry().bottom());
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // F1 has a chapter to open.
        EXPECT_GE(kit::ChapterOf(kit::Guide(), name), 0);
        window->close();
        QApplication::processEvents();
    }
    EXPECT_GE(registers, 9);
}

TEST_P(WindowLook, F1InTheServiceWindowOpensItsChapter) {
    QWidget* service = main.Windows().Open("TServisaPiet");
    ASSERT_NE(service, nullptr);
    // (The offscreen platform leaves the owner active.)
    QApplication::setActiveWindow(service);
    ASSERT_EQ(QApplication::activeWindow(), service);
    QTest::keySequence(service, QKeySequence("F1"));
    auto* help = main.findChild<kit::HelpWindow*>("THelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(kit::Guide()[help->CurrentChapter()].title, "Servisa pieteikuma reģistrēšana");
    // Ctrl+F in a window without a search of its own goes to "Meklēt".
    QApplication::setActiveWindow(service);
    ASSERT_EQ(QApplication::activeWindow(), service);
    QTest::keySequence(service, QKeySequence("Ctrl+F"));
    QWidget* search = main.findChild<QWidget*>("edMeklet");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == search; }, 2000));
}

TEST_P(WindowLook, LogiListsTheOpenWindowsAndSakartotKeepsThemClearOfTheStrip) {
    QWidget* service = main.Windows().Open("TServisaPiet");
    QWidget* clients = main.Windows().Open("TfmClientEd");
    ASSERT_TRUE(service && clients);
    service->setGeometry(0, 0, 500, 400);        // over the strip
    clients->setGeometry(3000, 3000, 600, 400);  // off the screen
    auto* menu = main.findChild<QMenu*>("Logi1");
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) titles << a->text();
    EXPECT_TRUE(titles.contains(service->windowTitle()));
    EXPECT_TRUE(titles.contains(clients->windowTitle()));
    QAction* arrange = menu->findChild<QAction*>("Sakartot");
    ASSERT_NE(arrange, nullptr);
    arrange->trigger();
    QApplication::processEvents();
    const QRect screen = main.screen()->availableGeometry();
    for (QWidget* w : {service, clients}) {
        EXPECT_GT(w->frameGeometry().top(), main.frameGeometry().bottom());
        EXPECT_TRUE(screen.contains(w->frameGeometry()));
    }
}

TEST_P(WindowLook, EveryDialogOfTheMainWindowHasADefaultButtonClosesOnEscAndShowsItsTitle) {
    QStringList faults;
    QString name;
    dialogs.onDialog = [&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        if (!buttons.isEmpty() && std::none_of(buttons.begin(), buttons.end(),
                                               [](QPushButton* b) { return b->isDefault(); }))
            faults << name + ": no default button";
        const QString cut = CutCaptions(dialog);
        if (!cut.isEmpty()) faults << name + ": cut " + cut;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        if (dialog.isVisible()) {
            faults << name + ": Esc does not close it";
            dialog.reject();
        }
        return int(QDialog::Rejected);
    };
    for (const QString& window : main.Windows().Names()) {
        if (!qobject_cast<QDialog*>(main.Windows().Window(window))) continue;
        name = window;
        main.Windows().Open(window);
        QApplication::processEvents();
    }
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join("\n"));
}

INSTANTIATE_TEST_SUITE_P(Databases, WindowLook, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Firm" : "Own"; });

}  // namespace
}  // namespace dx
