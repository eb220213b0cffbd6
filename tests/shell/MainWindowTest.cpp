/*
 * These tests check that TfmMain's toolbar buttons and menu actions follow a session's rights.
 * Each parameter case builds a Session by hand, passes it to GateCommands, and reads back the
 * visibility and enabled state of controls named by object name. ShowDisabled picks whether a
 * control the rights deny stays visible but disabled or is hidden. Two more tests check that the
 * window registry reuses one window per registered class, and check the context menu's commands.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "core/Session.h"
#include "core/TData.h"
#include "shell/TfmMain.h"
#include "support/TestDatabase.h"

using dx::core::Session;
using dx::shell::TfmMain;

namespace {

// A control's state as the user sees it: shown, and usable.
struct State {
    // This is visibility as the toolbar or menu presents it. enabled is compared only when the
    // expected state is visible.
    bool visible;
    bool enabled;
    bool operator==(const State&) const = default;
};

// A toolbar button is looked up first, then a menu action of that name. A name with neither is
// recorded as a test failure and returns {false, false}.
State stateOf(TfmMain& window, const QString& name) {
    if (auto* button = window.findChild<QToolButton*>(name)) {
        // A toolbar shows or hides its buttons through their actions.
        auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
        // A toolbar shows or hides a button through the action bound to it, so the action whose
        // widget is this button is the one read. A button outside a toolbar falls back to
        // isHidden, not isVisible, because the window is never shown and every child would read as
        // not visible.
        for (QAction* action : bar ? bar->actions() : QList<QAction*>())
            if (bar->widgetForAction(action) == button) return {action->isVisible(), button->isEnabled()};
        return {!button->isHidden(), button->isEnabled()};
    }
    if (auto* action = window.findChild<QAction*>(name)) return {action->isVisible(), action->isEnabled()};
    ADD_FAILURE() << "no control " << name.toStdString();
    return {false, false};
}

// shown is visible and usable, disabled is visible but not usable, and hidden is not visible, so
// its enabled value is never compared.
const State shown{true, true};
const State disabled{true, false};
const State hidden{false, true};

// label names the case and, after cleaning, its test name. rights is the text given to
// ParseRights, and expected lists controls by object name with their states.
struct GatingCase {
    const char* label;
    const char* rights;
    bool showDisabled;
    bool admin;
    std::vector<std::pair<const char*, State>> expected;
};

class GatingTest : public ::testing::TestWithParam<GatingCase> {};

}  // namespace

TEST_P(GatingTest, ControlsFollowTheRightsInTheChosenMode) {
    const GatingCase& c = GetParam();
    dx::test::ScopedSettings store;
    Session s;
    s.IsAdmin = c.admin;
    s.ShowDisabled = c.showDisabled;
    // The admin flag is passed to ParseRights too, so the ADMIN case with an empty rights string
    // still gets full rights.
    s.RightsMatrix.ParseRights(c.rights, c.admin);
    dx::core::TData data;
    TfmMain window(data);
    window.GateCommands(s);
    for (const auto& [name, state] : c.expected) {
        const State actual = stateOf(window, name);
        EXPECT_EQ(actual.visible, state.visible) << c.label << ": " << name << " visible";
        // A hidden control's enabled state is not something the user sees, so it is checked only
        // when the control should be visible.
        if (state.visible) {
            EXPECT_EQ(actual.enabled, state.enabled) << c.label << ": " << name << " enabled";
        }
    }
}

// Some controls are not gated. For example, Beigtdarbu1 and PerioduBloe1 stay shown with no rights
// at all. In the two "only goods" cases, rights 03_FFFT show Saraksti1 and Preces1 while the other
// list commands are hidden or disabled, depending on the mode.
INSTANTIATE_TEST_SUITE_P(
    Users, GatingTest,
    ::testing::Values(GatingCase{"no rights, hidden mode",
                                 "",
                                 false,
                                 false,
                                 {{"PieteikumiIzpildtiedarbi1", shown},
                                  {"Beigtdarbu1", shown},
                                  {"Serviss2", shown},
                                  {"Dokumentutips1", shown},
                                  {"PerioduBloe1", shown},
                                  {"sbAgentuLaiki", shown},
                                  {"SpeedButton1", shown},
                                  {"Atskaites1", hidden},
                                  {"Serviss1", hidden},
                                  {"Saraksti1", hidden},
                                  {"PieteikumiIzpildtiedarbi2", hidden},
                                  {"Realizcijaspieteikumi1", hidden},
                                  {"Projekti1", hidden},
                                  {"Dokumenti1", hidden},
                                  {"Agentumaina1", hidden},
                                  {"m_pSBtnServiss", hidden},
                                  {"m_pSBtnRealiz", hidden},
                                  {"sbDetalas", hidden},
                                  {"sbDokReg", hidden},
                                  {"sbProjekti", hidden},
                                  {"sbDatuVadiba", hidden},
                                  {"sbKlienti", hidden},
                                  {"sbGaidamie", hidden},
                                  {"iGaidamieDarbi", hidden}}},
                      GatingCase{"no rights, disabled mode",
                                 "",
                                 true,
                                 false,
                                 {{"Atskaites1", disabled},
                                  {"Serviss1", disabled},
                                  {"Saraksti1", disabled},
                                  {"Klienti1", disabled},
                                  {"Agenti", disabled},
                                  {"Preces1", disabled},
                                  {"Konsultcijasveidi1", disabled},
                                  {"PieteikumiIzpildtiedarbi2", disabled},
                                  {"Realizcijaspieteikumi1", disabled},
                                  {"Agentumaina1", disabled},
                                  {"m_pSBtnServiss", disabled},
                                  {"m_pSBtnRealiz", disabled},
                                  {"sbDetalas", disabled},
                                  {"sbDatuVadiba", disabled},
                                  {"sbAgentuLaiki", shown},
                                  {"Serviss2", shown},
                                  {"sbKlienti", hidden},
                                  {"sbDokReg", hidden},
                                  {"Dokumenti1", hidden},
                                  {"sbProjekti", hidden},
                                  {"Projekti1", hidden}}},
                      GatingCase{"only goods, hidden mode",
                                 "03_FFFT",
                                 false,
                                 false,
                                 {{"Saraksti1", shown},
                                  {"Preces1", shown},
                                  {"Klienti1", hidden},
                                  {"Agenti", hidden},
                                  {"Konsultcijasveidi1", hidden},
                                  {"Atskaites1", hidden}}},
                      GatingCase{
                          "only goods, disabled mode",
                          "03_FFFT",
                          true,
                          false,
                          {{"Saraksti1", shown}, {"Preces1", shown}, {"Klienti1", disabled}}},
                      GatingCase{"service viewer with clients and documents",
                                 "00_TFFF04_TFFF06_TFFF07_TFFF",
                                 false,
                                 false,
                                 {{"m_pSBtnServiss", shown},
                                  {"PieteikumiIzpildtiedarbi2", shown},
                                  {"sbKlienti", shown},
                                  {"Klienti1", shown},
                                  {"Saraksti1", shown},
                                  {"sbDokReg", shown},
                                  {"Dokumenti1", shown},
                                  {"sbProjekti", shown},
                                  {"Projekti1", shown},
                                  {"m_pSBtnRealiz", hidden},
                                  {"Serviss1", hidden},
                                  {"sbGaidamie", shown},
                                  {"iGaidamieDarbi", shown}}},
                      GatingCase{"settings right",
                                 "03_FTFF",
                                 true,
                                 false,
                                 {{"Serviss1", shown}, {"Lietotjutiesbas", shown}}},
                      GatingCase{"ADMIN",
                                 "",
                                 false,
                                 true,
                                 {{"Atskaites1", shown},
                                  {"Serviss1", shown},
                                  {"Saraksti1", shown},
                                  {"sbKlienti", shown},
                                  {"sbDokReg", shown},
                                  {"sbProjekti", shown},
                                  {"m_pSBtnServiss", shown},
                                  {"Agentumaina1", shown},
                                  {"Convert1", hidden}}}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so every non-letter
        // becomes _. For example, "no rights, hidden mode" becomes "no_rights__hidden_mode".
        QString name = QString(info.param.label).replace(QRegularExpression("[^A-Za-z]"), "_");
        return name.toStdString();
    });

// The factory registered as TServisaPiet counts its calls. A button click, a hide, the menu action
// and a second click must all reach one window, shown again and owned by the main window, created
// only once.
TEST(MainWindow, ChoosingACommandTwiceBringsTheSameWindow) {
    dx::test::ScopedSettings store;
    dx::core::TData data;
    TfmMain window(data);
    int created = 0;
    window.Windows().Register("TServisaPiet", [&](QWidget* owner) {
        ++created;
        auto* w = new QWidget(owner, Qt::Window);
        w->setObjectName("ServisaPiet");
        return w;
    });
    window.findChild<QToolButton*>("m_pSBtnServiss")->click();
    QWidget* first = window.Windows().Existing("TServisaPiet");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->hide();
    // The menu action and the toolbar button open the same registered window.
    window.findChild<QAction*>("PieteikumiIzpildtiedarbi2")->trigger();
    window.findChild<QToolButton*>("m_pSBtnServiss")->click();
    EXPECT_EQ(window.Windows().Existing("TServisaPiet"), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &window);
    EXPECT_EQ(created, 1);
    // A command whose window is not part of the program yet does nothing.
    window.findChild<QAction*>("iLgumi")->trigger();
    EXPECT_EQ(window.Windows().Existing("TfmLigAtlase"), nullptr);
}

TEST(MainWindow, ContextMenuHoldsCloseAndTheTwentyTwoPresenceCommands) {
    dx::test::ScopedSettings store;
    dx::core::TData data;
    TfmMain window(data);
    auto* popup = window.findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(popup, nullptr);
    QStringList names, captions;
    // Separators are skipped, leaving 23 entries: Aizv, UzVietas, twenty time commands from N0830
    // to N1800, and NN.
    for (QAction* a : popup->actions())
        if (!a->isSeparator()) {
            names << a->objectName();
            captions << a->text();
        }
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(names.first(), "Aizv");
    EXPECT_EQ(names[1], "UzVietas");
    EXPECT_EQ(names[2], "N0830");
    EXPECT_EQ(names[21], "N1800");
    EXPECT_EQ(names.last(), "NN");
    // Index 3 is the second time command, just after N0830.
    EXPECT_EQ(captions[3], QString::fromUtf8("Būšu atpakaļ 09:00"));
    EXPECT_EQ(captions.last(), QString::fromUtf8("Šodien nebūšu"));
    // With Qt::CustomContextMenu, Qt emits customContextMenuRequested for these buttons instead of
    // running its default context menu.
    for (const char* button : {"m_pSBtnServiss", "sbKlienti", "SpeedButton1"})
        EXPECT_EQ(window.findChild<QToolButton*>(button)->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(window.findChild<QToolButton*>("SpeedButton1")->text(), "Beigt darbu");
    EXPECT_EQ(window.findChild<QToolButton*>("m_pSBtnServiss")->toolTip(), "Servisa pieteikumi");
}
