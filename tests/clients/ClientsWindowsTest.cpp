// The subsystem's windows as the main window opens them, the register's
// selection through "Klienta atlase", and its detail pages.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <utility>

#include "RegisterFixture.h"
#include "clients/ClientsWindows.h"
#include "clients/TClientData.h"
#include "clients/TfmClientEd.h"
#include "data/Dataset.h"
#include "shell/TfmMain.h"
#include "widgets/DbLookupBox.h"

namespace dx::clients::test {
namespace {

// The rows each test starts from. Alfa (10) and Cēsis (12) have agent 2, and Beta (11) has agent
// 3. There is one product group 5 and one product 7, a special price of client 10 for product 7
// with FLAG 2, and one service-number row of client 10 whose agent is 3. The selection test and
// the detail-page test rely on these keys.
const std::initializer_list<const char*> kRows = {
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS) VALUES (10, 'Alfa', 2)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS) VALUES (11, 'Beta', 3)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS) VALUES (12, 'Cēsis', 2)",
    "INSERT INTO N_PRGRUP (ISN, GNOS) VALUES (5, 'Kases')",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS) VALUES (7, 'Kases aparāts', 5, 'KA-1')",
    "INSERT INTO O_SPECCENAS (ISN, ISKLIENT, ISPRECE, FLAG, CENA_1) VALUES (1, 10, 7, 2, 15)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, ISAGENTS, LIG_SUM) VALUES "
    "(1, 7, 'SN-1', 10, 3, 120)",
};

using MainWindowCommands = RegisterFixture;

TEST_F(MainWindowCommands, TheListsAndTheAgentChangeOpenTheirWindows) {
    Start(kRows);
    shell::TfmMain main(app);
    RegisterClientsWindows(app, main.Windows(), main.Navigation());
    // Commands with no registered window are disabled. Preces1 shows this, while the four commands
    // below must stay enabled.
    main.DisableCommandsWithoutWindow();
    EXPECT_FALSE(main.findChild<QAction*>("Preces1")->isEnabled());  // not part of the program yet
    const struct {
        const char* command;
        const char* window;
    } commands[] = {
        {"Klienti1", "TfmClientEd"},
        {"Agenti", "TfmAgenti"},
        {"Konsultcijasveidi1", "TfmVeidi"},
        {"Agentumaina1", "TAgentuMaina"},
    };
    // Each command must open its window, which is then found by class name in the window registry
    // and must be visible. The window is closed before the next command is tried.
    for (const auto& c : commands) {
        QAction* item = main.findChild<QAction*>(c.command);
        ASSERT_NE(item, nullptr) << c.command;
        EXPECT_TRUE(item->isEnabled()) << c.command;
        item->trigger();
        QWidget* w = main.Windows().Existing(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_TRUE(w->isVisible()) << c.window;
        w->close();
    }
    // The toolbar button opens the same register as Klienti1. Afterwards the navigation must hold
    // callable entries for the register and the client card.
    auto* button = main.findChild<QToolButton*>("sbKlienti");
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(main.Windows().Existing("TfmClientEd")->isVisible());
    ASSERT_TRUE(bool(main.Navigation().clientRegister));
    ASSERT_TRUE(bool(main.Navigation().clientCard));
}

// Whichever way the register is opened while it is open on another page
// (the main window's button and menu item, another window's "Klienti"), it
// comes up on its client list.
TEST_F(MainWindowCommands, EveryOpeningOfTheOpenRegisterShowsTheClientList) {
    Start(kRows);
    shell::TfmMain main(app);
    RegisterClientsWindows(app, main.Windows(), main.Navigation());
    // Three ways to open the register, each labelled for failure messages. The third goes through
    // the navigation entry, as another window's button does.
    const std::pair<const char*, std::function<void()>> openings[] = {
        {"sbKlienti", [&] { main.findChild<QToolButton*>("sbKlienti")->click(); }},
        {"Klienti1", [&] { main.findChild<QAction*>("Klienti1")->trigger(); }},
        {"clientRegister", [&] { main.Navigation().clientRegister(); }},
    };
    // For each way: open the register, move it to the client-data page, then open it again the
    // same way. The same window must stay visible and come back on the list page.
    for (const auto& [how, open] : openings) {
        open();
        // qobject_cast gives null if the registered window is not a TfmClientEd; the ASSERT stops
        // the case before the pointer is used.
        auto* w = qobject_cast<TfmClientEd*>(main.Windows().Existing("TfmClientEd"));
        ASSERT_NE(w, nullptr) << how;
        auto* tabs = w->findChild<QTabWidget*>("PageControl1");
        tabs->setCurrentIndex(TfmClientEd::KlientaDati);
        ASSERT_EQ(tabs->currentIndex(), TfmClientEd::KlientaDati) << how;
        open();
        EXPECT_TRUE(w->isVisible()) << how;
        EXPECT_EQ(tabs->currentIndex(), TfmClientEd::Klienti) << how;
    }
}

// Opens a TfmClientEd directly on the fixture's navigation, with no main window, and makes it the
// active window before each test.
class RegisterPages : public RegisterFixture {
protected:
    void SetUp() override {
        Start(kRows);
        window = std::make_unique<TfmClientEd>(app, &navigation);
        showActive(window.get());
    }
    void TearDown() override { window.reset(); }
    // Fetches every row first, so the list holds the whole selection and not just the rows read so
    // far.
    QStringList names() {
        data::Dataset& k = window->Data().N_KLIENT;
        k.fetchAll();
        QStringList out;
        for (int r = 0; r < k.rowCount(); ++r) out << k.value(r, "GNOS").toString();
        return out;
    }
    std::unique_ptr<TfmClientEd> window;
};

// The primary-agent filter on agent 2 (Anna) leaves Alfa and Cēsis, the two clients kRows gives
// agent 2. The second dialog clears the check box but then cancels, so the earlier selection must
// still hold.
TEST_F(RegisterPages, SelectionDialogNarrowsTheListAndCancelKeepsIt) {
    dialogs.onDialog = [](QDialog& d) {
        d.findChild<QCheckBox*>("cbPrimaraisAgents")->setChecked(true);
        d.findChild<widgets::DbLookupBox*>("dblcbPrimaraisAgents")->setKeyValue(2);
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return d.result();
    };
    window->findChild<QAction*>("tbAtlase")->trigger();
    EXPECT_EQ(names(), (QStringList{"Alfa", "Cēsis"}));
    dialogs.onDialog = [](QDialog& d) {
        d.findChild<QCheckBox*>("cbPrimaraisAgents")->setChecked(false);
        d.findChild<QPushButton*>("bbAtcelt")->click();
        return d.result();
    };
    window->findChild<QAction*>("tbAtlase")->trigger();
    EXPECT_EQ(names(), (QStringList{"Alfa", "Cēsis"}));
}

// Client 10 (Alfa) is made current, and each detail page is opened by switching tabs. Its only
// special price has FLAG 2, shown as "Atlaide %", and its product's group is "Kases". The masters
// page shows Jānis, the agent 3 of its O_SN row.
TEST_F(RegisterPages, DetailPagesShowTheCurrentClientsRows) {
    ASSERT_TRUE(window->Data().N_KLIENT.locate("ISN", 10));
    auto* pages = window->findChild<QTabWidget*>("PageControl1");
    pages->setCurrentIndex(TfmClientEd::SpecCenas);
    data::Dataset& prices = window->Data().O_SPECCENAS;
    ASSERT_EQ(prices.rowCount(), 1);
    EXPECT_EQ(prices.value(0, "Apraksts").toString(), "Atlaide %");
    EXPECT_EQ(prices.value(0, "PR_GRUP").toString(), "Kases");
    pages->setCurrentIndex(TfmClientEd::LigumuSummas);
    EXPECT_EQ(window->Data().O_SN.value(0, "IEN_SN").toString(), "SN-1");
    pages->setCurrentIndex(TfmClientEd::Meistari);
    EXPECT_EQ(window->Data().Mestari.value(0, "MEISTARS").toString(), QString::fromUtf8("Jānis"));
    // The list page closes them again.
    pages->setCurrentIndex(TfmClientEd::Klienti);
    EXPECT_FALSE(prices.isOpen());
    EXPECT_FALSE(window->Data().Mestari.isOpen());
}

}  // namespace
}  // namespace dx::clients::test
