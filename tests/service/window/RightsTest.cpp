// A user who may only view service requests: no path to a command that
// creates, changes or rejects one works, whether a toolbar button, the
// list's context menu, a side dialog or typing into a sheet's field.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "WindowFixture.h"
#include "kit/RegisterPage.h"
#include "support/QStringPrinter.h"

namespace dx::service::test {
namespace {

// Seeds request 101 with NOR_STATUS 'T' and its sheet 201 with KM 12, and opens the window with
// the "00_TFFF" rights.
class ViewOnlyUser : public WindowFixture {
protected:
    void SetUp() override {
        OpenWindow(
            {
                "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
                "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'SIA Alfa', 'T')",
                "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                "KONS_VEIDS, DATUMS, PLAN_DAT, NOR_STATUS) VALUES (101, '              9', 10, 3, "
                "3, 3, '05.03.2024', '12.03.2024', 'T')",
                "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
                "DATUMS, DATU_VEIDS, KM) VALUES (201, 101, 'SP', 3, 10, '06.03.2024', 3, 12)",
            },
            "00_TFFF");
        // The rejected request is listed.
        dialogs.onDialog = [](QDialog& d) {
            // Ticks the sixth status choice and presses the select button, so that the filter
            // lists request 101.
            d.findChild<QWidget*>("StatusRadioGroup_6")->setProperty("checked", true);
            d.findChild<QPushButton*>("bbAtlasit")->click();
            return int(QDialog::Accepted);
        };
        trigger("tbFilter");
        ASSERT_TRUE(requests().locate("ISN", 101));
        // The handler and the messages are cleared so that each test starts with no handler and no
        // setup messages.
        dialogs.onDialog = nullptr;
        dialogs.messages.clear();
    }

    /// Runs a side dialog from its button and presses "Rediģēt" in it.
    void editThrough(const char* button) {
        // Rejecting the side dialog after pressing "Rediģēt" means that any edit must be started
        // by that button itself.
        dialogs.onDialog = [](QDialog& d) {
            d.findChild<QPushButton*>("btnRedigit")->click();
            return int(QDialog::Rejected);
        };
        child<QPushButton>(button)->click();
        dialogs.onDialog = nullptr;
    }
};

TEST_F(ViewOnlyUser, NoPathCreatesChangesOrRejectsARequest) {
    for (const char* action : {"tbNew", "tbEdit", "tbCopy", "tbQuickCopy", "tbReject"})
        EXPECT_FALSE(child<QAction>(action)->isEnabled()) << action;

    const struct {
        const char* path;
        std::function<void()> run;
    } paths[] = {
        {"Ātri kopēt", [&] { trigger("tbQuickCopy"); }},
        {"Plānots izpildīt -> Rediģēt", [&] { editThrough("btnPlanotsIzpildit"); }},
        {"Klienta apstiprinājums -> Rediģēt", [&] { editThrough("btnKlientaApst"); }},
        {"Noraidījuma atcelšana", [&] { trigger("miNoraidijumaAtcelsana"); }},
    };
    // Messages are cleared for each path so that lastText belongs to that path.
    for (const auto& p : paths) {
        dialogs.messages.clear();
        p.run();
        EXPECT_EQ(requests().state(), data::DatasetState::Browse) << p.path;
        // A path the toolbar already closes says nothing; any other says why.
        if (!dialogs.messages.empty())
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText)) << p.path;
    }
    // At least one path must have shown the no-right text.
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    // Still one request, and NOR_STATUS is still 'T': neither the copy nor the rejection's
    // cancelling reached the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt(), 1);
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_SERVIS_PIET WHERE ISN = 101").toString(), "T");
}

TEST_F(ViewOnlyUser, TypingIntoASheetStartsNoEdit) {
    // Index 1 is the sheet page; typing "99" over KM's selected text must leave both the dataset
    // state and the stored 12 unchanged.
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    data::Dataset& sheets = data->O_SERVIS_IZP;
    ASSERT_TRUE(sheets.locate("ISN", 201));
    auto* km = child<QLineEdit>(controls::IzpKm);
    km->setFocus();
    km->selectAll();
    QTest::keyClicks(km, "99");
    EXPECT_EQ(sheets.state(), data::DatasetState::Browse);
    for (const char* action : {"tbNew", "tbEdit", "tbQuickCopy", "tbReject"})
        EXPECT_FALSE(child<QAction>(action)->isEnabled()) << action;
    EXPECT_EQ(scalar("SELECT KM FROM O_SERVIS_IZP WHERE ISN = 201").toInt(), 12);
}

}  // namespace
}  // namespace dx::service::test
