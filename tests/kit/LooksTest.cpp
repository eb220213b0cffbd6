// What every window built on the kit shares: the commands' icons and keys, a
// disabled command's key doing nothing, the Tab order in reading order, the
// first placement below the window's owner, the remembered page and splitter,
// and the user guide's chapters.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Help.h"
#include "kit/RegisterWindow.h"
#include "kit/TestToolbar.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"
#include "widgets/Looks.h"
#include "widgets/Placement.h"
#include "widgets/ReadingOrder.h"

namespace dx::kit {
namespace {

// A register page over a dataset it does not own; it records every command it is run with, and
// turns Edit into the dataset's edit and both Cancel and Save into its cancel, so no key press in
// these tests writes to the database.
class RecordingPage : public QWidget, public RegisterPage {
public:
    // The vertical splitter with two line edits gives the page sizes to remember, which the test
    // of the remembered splitter sets and reads back.
    explicit RecordingPage(data::Dataset& list) : m_list(list) {
        auto* layout = new QVBoxLayout(this);
        auto* split = new QSplitter(Qt::Vertical, this);
        split->addWidget(new QLineEdit(split));
        split->addWidget(new QLineEdit(split));
        layout->addWidget(split);
    }
    // Returns the dataset passed in, so the dataset must outlive the page.
    data::Dataset& List() override { return m_list; }
    // Commands are appended in the order they arrive, so a test can compare the whole sequence,
    // such as Edit then Cancel.
    void Run(Command c) override {
        ran.push_back(c);
        if (c == Command::Edit) m_list.edit();
        if (c == Command::Cancel || c == Command::Save) m_list.cancel();
    }
    std::vector<Command> ran;

private:
    data::Dataset& m_list;
};

// A register window with two recording pages over the datasets a and b, captioned "Pirmā" and
// "Otrā", and the kit tests' toolbar.
class KeyedWindow : public RegisterWindow {
public:
    // The toolbar is built before the pages are added, and FinishSetup runs only once both pages
    // are in; each page is handed over both as the widget to show and as the page that runs
    // commands.
    KeyedWindow(data::Dataset& a, data::Dataset& b, CommandRights rights, QWidget* owner = nullptr)
        : RegisterWindow("TAtslegas", "Atslēgas", rights, owner),
          first(*new RecordingPage(a)),
          second(*new RecordingPage(b)) {
        BuildToolbar(test::TestToolbar());
        AddPage(&first, first, "Pirmā");
        AddPage(&second, second, "Otrā");
        FinishSetup();
    }
    // The page at index 0, which is the page the key tests reach; ShowPage(1) selects the second
    // one.
    RecordingPage& first;
    RecordingPage& second;
};

class Looks : public ::testing::Test {
protected:
    // Each test starts with one department, ISN 2 "Serviss", which the selection's ISN > 1
    // condition lets through while leaving out any rows at 1 or below.
    void SetUp() override {
        // The icon theme is set before any window is built, so the actions' icons come from it
        // when the toolbar is made.
        widgets::UseIconTheme();
        db = file.connect();
        db::Statement(*db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')").execute();
        // commitRetaining makes the insert visible while keeping the transaction open for the
        // dataset's reads.
        db->defaultTransaction().commitRetaining();
        departments = std::make_unique<data::Dataset>(*db, "list");
        departments->setSelectSql("SELECT ISN, GNOS FROM N_DEPART WHERE ISN > 1");
        // The modify SQL lets the dataset go into editing when F2 runs Edit.
        departments->setModifySql("UPDATE N_DEPART SET GNOS = :GNOS WHERE ISN = :OLD_ISN");
        departments->open();
    }
    // Shortcut keys sent with QTest reach the window's actions only once it is active; a failed
    // wait returns from this helper only, and the test then goes on.
    static void Show(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Declared first, so it is destroyed after every other member of the fixture.
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<data::Dataset> departments;
    // Collects the messages the window would show, so a disabled key can be checked to have shown
    // none.
    widgets::DialogRecorder dialogs;
};

TEST_F(Looks, EveryStandardCommandHasItsIconAndKeyShownInItsTooltip) {
    // All three rights are granted, so every toolbar command exists and can be found by its object
    // name.
    KeyedWindow w(*departments, *departments, {true, true, true});
    const struct {
        const char* action;
        QKeySequence key;
        const char* tooltip;
    } cases[] = {
        {"tbNew", QKeySequence("Ctrl+N"), "Izveidot ierakstu (Ctrl+N)"},
        {"tbEdit", QKeySequence("F2"), "Labot ierakstu (F2)"},
        {"tbSave", QKeySequence("Ctrl+S"), "Saglabāt ierakstu (Ctrl+S)"},
        {"tbCancel", QKeySequence("Esc"), "Atcelt izmaiņas (Esc)"},
        {"tbReject", QKeySequence("Ctrl+Del"), "Noraidīt (Ctrl+Del)"},
        {"tbPrint", QKeySequence("Ctrl+P"), "Izdrukāt (Ctrl+P)"},
        {"tbFilter", QKeySequence("Ctrl+L"), "Atlasīt ierakstus (Ctrl+L)"},
        {"tbRefresh", QKeySequence("F5"), "Atjaunot sarakstu (F5)"},
    };
    // Each tooltip is the hint text from the toolbar table followed by the key in parentheses,
    // e.g. "Labot ierakstu" and F2 give "Labot ierakstu (F2)".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QAction* action = w.findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), c.key);
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_FALSE(action->icon().isNull());
        // A non-null icon can still have no sizes to draw; the message names that case as a
        // missing theme icon.
        EXPECT_FALSE(action->icon().availableSizes().isEmpty()) << "no themed icon";
    }
}

TEST_F(Looks, AKeyRunsItsCommandOnlyWhileTheCommandIsEnabled) {
    // No reject right: Ctrl+Delete stays disabled.
    KeyedWindow w(*departments, *departments, {true, true, false});
    // Both pages share the fixture's one dataset, and keys go to the shown first page.
    Show(w);
    // Browsing: saving, cancelling and rejecting are disabled.
    for (QKeySequence key : {QKeySequence("Ctrl+S"), QKeySequence("Esc"), QKeySequence("Ctrl+Del")})
        QTest::keySequence(&w, key);
    // None of the three disabled keys reached the page.
    EXPECT_TRUE(w.first.ran.empty());
    // A disabled key also shows no message in place of running.
    EXPECT_TRUE(dialogs.messages.empty());

    // F2 runs Edit, which puts the shared dataset into editing and so switches which commands are
    // enabled.
    QTest::keySequence(&w, QKeySequence("F2"));
    ASSERT_TRUE(departments->isEditing());
    // Editing: new, edit and print are disabled; Esc cancels.
    for (QKeySequence key : {QKeySequence("Ctrl+N"), QKeySequence("F2"), QKeySequence("Ctrl+P")})
        QTest::keySequence(&w, key);
    // Esc is enabled while editing; it runs Cancel, which leaves editing.
    QTest::keySequence(&w, QKeySequence("Esc"));
    // The exact sequence proves the three keys pressed while editing added nothing.
    EXPECT_EQ(w.first.ran, (std::vector<Command>{Command::Edit, Command::Cancel}));
    EXPECT_FALSE(departments->isEditing());
    w.close();
}

// The controls are made from last to first and placed in a grid: name and number on row 0, address
// across row 1, and the group box across row 2 with phone above mail.
TEST(ReadingOrder, TabGoesTopToBottomAndLeftToRightWhateverTheOrderTheControlsWereMade) {
    QWidget form;
    auto* grid = new QGridLayout(&form);
    // Made last to first: the default Tab order would run backwards.
    auto* box = new QGroupBox("Kontakts");
    auto* boxLayout = new QVBoxLayout(box);
    QLineEdit* phone = new QLineEdit;
    QLineEdit* mail = new QLineEdit;
    boxLayout->addWidget(mail);
    // Inserted at index 0, so phone stands above mail although mail was added first.
    boxLayout->insertWidget(0, phone);
    QLineEdit* address = new QLineEdit;
    QLineEdit* number = new QLineEdit;
    QLineEdit* name = new QLineEdit;
    grid->addWidget(box, 2, 0, 1, 2);
    grid->addWidget(address, 1, 0, 1, 2);
    grid->addWidget(number, 0, 1);
    grid->addWidget(name, 0, 0);
    for (QLineEdit* e : {phone, mail, address, number, name}) e->setMinimumHeight(24);
    form.show();
    // Geometry exists only after the form is shown and laid out, and the reading order is taken
    // from positions, not from creation order.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    widgets::SetReadingTabOrder(form);
    const QList<QWidget*> expected = {name, number, address, phone, mail};
    // The group box itself is not listed; its edits follow the address with phone before mail.
    EXPECT_EQ(widgets::ReadingOrder(form), expected);
    // The chain is walked from name the way Tab moves, skipping widgets that do not take Tab
    // focus, such as the form and the group box.
    QWidget* at = name;
    for (int i = 1; i < expected.size(); ++i) {
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
        EXPECT_EQ(at, expected[i]) << i;
    }
}

// With a 1600 × 1000 screen, an owner strip whose bottom is at 79 and a frame of 30 at the top and
// 4 elsewhere, the frame's top lands at 80, so the client area starts at 110.
TEST(Placement, AFirstOpeningStandsBelowTheOwnerWithinTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect strip(0, 0, 1600, 80);  // the main window's frame
    const QMargins frame(4, 30, 4, 4);
    const struct {
        const char* what;
        QSize wanted;
        QRect owner;
        QRect expected;
    } cases[] = {
        {"fits: centred below the strip", QSize(800, 500), strip, QRect(400, 110, 800, 500)},
        {"too high: shortened to the screen's bottom", QSize(900, 2000), strip,
         QRect(350, 110, 900, 886)},
        {"too wide: as wide as the screen", QSize(3000, 400), strip, QRect(4, 110, 1592, 400)},
        {"no owner: at the screen's top", QSize(800, 500), QRect(), QRect(400, 30, 800, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = widgets::FirstPlacement(screen, c.owner, c.wanted, frame);
        EXPECT_EQ(placed, c.expected);
        // The window with its frame added stays wholly on the screen in every case.
        EXPECT_TRUE(screen.contains(placed.marginsAdded(frame)));
        if (!c.owner.isEmpty()) {
            // The frame's top, 80 in these cases, is below the owner's bottom at 79.
            EXPECT_GT(placed.marginsAdded(frame).top(), c.owner.bottom());
        }
    }
    // "Sakārtot": every window below the strip and on the screen, however many.
    const QList<QRect> cascade = widgets::Cascade(
        screen, strip, QList<QSize>(30, QSize(1000, 700)) << QSize(5000, 5000), frame);
    for (const QRect& r : cascade) {
        EXPECT_TRUE(screen.contains(r.marginsAdded(frame))) << r.x() << "," << r.y();
        EXPECT_GT(r.marginsAdded(frame).top(), strip.bottom());
    }
    // The first two windows do not share a corner, so the cascade does stagger them.
    EXPECT_NE(cascade[0].topLeft(), cascade[1].topLeft());
}

// The inner window is destroyed at the end of its block; a second window of the same name then
// comes up on the page and splitter sizes the first one left.
TEST_F(Looks, TheChosenPageAndTheSplittersAreRemembered) {
    QList<int> sizes;
    {
        KeyedWindow w(*departments, *departments, {});
        w.resize(800, 600);
        w.show();
        w.ShowPage(1);
        // Lets the shown window lay out before the splitter sizes are set.
        QApplication::processEvents();
        auto* splitter = w.second.findChild<QSplitter*>();
        splitter->setSizes({100, 300});
        // The sizes are read back after setting, since a splitter may adjust what it is given, and
        // these are the values expected after the restore.
        sizes = splitter->sizes();
    }
    KeyedWindow again(*departments, *departments, {});
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.ActivePageIndex(), 1);
    EXPECT_EQ(again.second.findChild<QSplitter*>()->sizes(), sizes);
}

TEST(Dialogs, ASmallDialogIsWideEnoughForItsTitle) {
    QDialog dialog;
    dialog.setWindowTitle("Pievienot konsultācijas veidu");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLineEdit(&dialog));
    widgets::DialogRecorder recorder;
    int shownWidth = 0;
    // Stands in for running the dialog: it shows the dialog, takes its width and answers Rejected,
    // so exec returns at once.
    recorder.onDialog = [&](QDialog& shown) {
        shown.show();
        shownWidth = shown.width();
        return int(QDialog::Rejected);
    };
    widgets::Dialogs::exec(dialog);
    // The title's width is measured in the bold application font.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(shownWidth, QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
}

TEST(Guide, ChaptersNameTheirWindowsAndSearchFindsThem) {
    // Chapter 0 is the text before the first "##" heading, titled "Par rokasgrāmatu" whatever the
    // "#" heading says; each "##" heading starts a chapter, and its "logi:" comment lists the
    // windows it covers.
    const std::vector<GuideChapter> guide = ReadGuide(
        "# Rokasgrāmata\nIevads.\n"
        "## Pieslēgšanās\n<!-- logi: TInitialForm -->\nParole un Enter.\n"
        "## Pieteikumi\n<!-- logi: TServisaPiet TRealizPiet -->\nCtrl+S saglabā.\n");
    ASSERT_EQ(guide.size(), 3u);
    EXPECT_EQ(guide[0].title, "Par rokasgrāmatu");
    EXPECT_EQ(guide[2].title, "Pieteikumi");
    // The window list is taken out of the chapter text.
    EXPECT_FALSE(guide[2].text.contains("logi:"));
    // ChapterOf gives the index of the chapter naming the window, or -1 for none.
    EXPECT_EQ(ChapterOf(guide, "TRealizPiet"), 2);
    EXPECT_EQ(ChapterOf(guide, "TNavTada"), -1);
    // The search ignores case: "PAROLE" finds "Parole" in chapter 1 and nowhere else.
    EXPECT_EQ(ChaptersHolding(guide, "PAROLE"), (std::vector<int>{1}));
    EXPECT_EQ(ChaptersHolding(guide, "nav tāda teksta"), (std::vector<int>{}));

    // The guide shipped with the program.
    ASSERT_GT(Guide().size(), 8u);
    for (const char* window : {"TServisaPiet", "TfmClientEd", "fmMain", "InitialForm"})
        EXPECT_GE(ChapterOf(Guide(), window), 0) << window;
}

// F1 opens a help window, child of the register window and named "THelp".
TEST_F(Looks, F1OpensTheWindowsChapterAndTheSearchNarrowsTheContents) {
    KeyedWindow w(*departments, *departments, {});
    Show(w);
    QTest::keySequence(&w, QKeySequence("F1"));
    auto* help = w.findChild<HelpWindow*>("THelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // A window the guide does not name opens on its start.
    EXPECT_EQ(help->CurrentChapter(), 0);
    help->Search("Ctrl+Shift+L");
    // Each row of the contents list holds its chapter's index in the shipped guide under
    // Qt::UserRole.
    auto* contents = help->findChild<QListWidget*>("lbSaturs");
    ASSERT_GT(contents->count(), 0);
    // Fewer rows than chapters shows that the search narrowed the list.
    EXPECT_LT(contents->count(), int(Guide().size()));
    for (int row = 0; row < contents->count(); ++row)
        EXPECT_TRUE(
            Guide()[contents->item(row)->data(Qt::UserRole).toInt()].text.contains("Ctrl+Shift+L"));
    help->close();
    w.close();
}

}  // namespace
}  // namespace dx::kit
