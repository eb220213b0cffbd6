// The sheet page's side dialogs ("Sistēmas", "Citi parametri") and the
// sheet's contact lists on the real window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "support/QStringPrinter.h"
#include "kit/Navigation.h"
#include "service/SheetPage.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"

using namespace dx;

namespace {

using dx::service::test::WindowFixture;

// Fixture for the sheet page. The seeded rows are department 2, agent 3, kind 3, client 10 with
// one address row holding two contact persons, request 103, and sheet 201 of that request with
// route-sheet number 77.
class SheetDialogs : public WindowFixture {
protected:
    void SetUp() override {
        // Later tests rely on these rows. Sheet 201 already holds route number 77, so typing 77 on
        // a new sheet is refused as taken. The address row gives client 10 its persons Pēteris and
        // Ilze with their telephones.
        OpenWindow({
            "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
            "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (3, 'Jānis', 2)",
            "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, LIGLIDZ) VALUES (10, 'SIA Alfa', 'T', "
            "'31.12.2030')",
            "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ATBILDPERSONA1, TELEFONS1, "
            "ATBILDPERSONA2, TELEFONS2) VALUES (1, 10, 'Rīga, Brīvības 1', 'Pēteris', "
            "'29111111', 'Ilze', '29222222')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS) VALUES (103, '             11', 10, 3, 3, 3, '07.03.2024')",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
            "DATUMS, DATU_VEIDS, MARS_LAPAS_NUM) VALUES (201, 103, 'SP', 3, 10, '12.03.2024', "
            "3, 77)",
        });
    }

    /// Sheet 202 of request 103 added while the window is closed, and the
    /// window shown again on its sheet page.
    void AddSecondSheetAndShowAgain() {
        // The sheet page is chosen before closing, so showing again starts from page 1, as
        // ShowingTheWindowAgainOnTheSheetPageReadsTheSheetsAnew checks.
        child<QTabWidget>("PageControl1")->setCurrentIndex(1);
        window->close();
        run("INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS, "
            "DATU_VEIDS, MARS_LAPAS_NUM) VALUES (202, 103, 'SP', 3, 10, '13.03.2024', 3, 78)");
        // The insert is committed before the window is shown again, so its rereading of the sheets
        // can find sheet 202.
        db->defaultTransaction().commitRetaining();
        window->show();
    }

    /// Shows the window again as the organisation `name`.
    void ShowAsOrganisation(const QString& name) {
        // The side buttons' visibility follows this name, as
        // TheSideButtonsShowOnlyForTheOrganisationThatHasThem shows. Hiding and showing makes the
        // window take the new name into account.
        app.session().OrgName = name;
        window->hide();
        window->show();
    }

    /// Clicks `button` and, in the dialog it opens, runs `fill`.
    void InDialog(const QString& button, const std::function<void(QDialog&)>& fill) {
        // The recorder calls this handler in place of running the dialog modally. The handler
        // shows the dialog, lets `fill` work on its widgets, then accepts it and reports Accepted.
        // It captures `fill` by reference.
        dialogs.onDialog = [&](QDialog& d) {
            d.show();
            fill(d);
            d.accept();
            return int(QDialog::Accepted);
        };
        child<QPushButton>(button)->click();
        // The handler is cleared before `fill` goes out of scope, so no later dialog reaches a
        // dangling reference.
        dialogs.onDialog = nullptr;
    }

    // Types `number` into the route-sheet field of the "Citi parametri" dialog.
    void TypeRouteSheetNumber(const QString& number) {
        InDialog("btnCitiParametri", [&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TServisaPietCitieParametriForm");
            EXPECT_EQ(d.windowTitle(), "Citie parametri");
            auto* edit = d.findChild<widgets::DbLineEdit*>("dbeMarsLapasNum");
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            // Selecting everything first makes the keystrokes replace the earlier number. For
            // example, "78" replaces "77" on the second call in the save test.
            edit->selectAll();
            QTest::keyClicks(edit, number);
            // Moving the focus to OK lets the edit lose focus before the accept. The save test
            // then finds the typed number in MARS_LAPAS_NUM.
            d.findChild<QPushButton*>("btnOk")->setFocus();
        });
    }

    /// A route sheet of request 103, kind 3, with every value but its
    /// route-sheet number.
    void StartRouteSheet() {
        // The request must be current so that the new route sheet belongs to request 103.
        ASSERT_TRUE(requests().locate("ISN", 103));
        child<QToolButton>("sbMarsrutaLapa")->click();
        data::Dataset& s = data->O_SERVIS_IZP;
        // The last message is printed in case the window refused to start the sheet.
        ASSERT_EQ(s.state(), data::DatasetState::Insert) << qPrintable(dialogs.lastText());
        // Every required value except MARS_LAPAS_NUM is set, so a save fails only on the missing
        // route-sheet number.
        s.setValue("ISNODALA", 2);
        s.setValue("DATU_VEIDS", 3);
        s.setValue("TIME_START", "09:00");
        s.setValue("TIME_END", "10:30");
        s.setValue("PIEZIMES", "Nomainīts barošanas bloks");
    }
};

TEST_F(SheetDialogs, TheSideButtonsShowOnlyForTheOrganisationThatHasThem) {
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    // Only "SIA Pelnaks" shows the two buttons. Their captions are checked for both organisations,
    // visible or not.
    for (const auto& [org, shown] :
         std::initializer_list<std::pair<const char*, bool>>{{"SIA Morvela", false},
                                                             {"SIA Pelnaks", true}}) {
        ShowAsOrganisation(org);
        EXPECT_EQ(child<QPushButton>("btnIzpSistemas")->isVisible(), shown) << org;
        EXPECT_EQ(child<QPushButton>("btnCitiParametri")->isVisible(), shown) << org;
        EXPECT_EQ(child<QPushButton>("btnIzpSistemas")->text(), "Sistēmas");
        EXPECT_EQ(child<QPushButton>("btnCitiParametri")->text(), "Citi parametri");
    }
}

// Three saves in order: with no number the sheet stays in Insert; with 77, the number sheet 201
// holds, it is refused and the typed value is kept; with 78 it is written.
TEST_F(SheetDialogs, TheRouteSheetNumberTypedInOtherParametersLetsTheKindThreeSheetSave) {
    ShowAsOrganisation("SIA Pelnaks");
    StartRouteSheet();
    data::Dataset& s = data->O_SERVIS_IZP;
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Nav ievadīta maršruta lapas numurs !!!");
    ASSERT_EQ(s.state(), data::DatasetState::Insert);

    // A number another sheet holds is refused, the sheet stays as typed.
    TypeRouteSheetNumber("77");
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Šāds maršruta lapas numurs jau ir ievadīts!");
    ASSERT_EQ(s.state(), data::DatasetState::Insert);
    EXPECT_EQ(s.value("MARS_LAPAS_NUM").toInt(), 77);

    TypeRouteSheetNumber("78");
    // Clearing the recorded messages keeps the failure report on the next assertion limited to
    // this save.
    dialogs.messages.clear();
    trigger("tbSave");
    ASSERT_EQ(s.state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    // A count of exactly 1 shows the sheet was written once, not twice.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP WHERE ISPARENT = 103 AND "
                     "MARS_LAPAS_NUM = 78")
                  .toInt(),
              1);
}

TEST_F(SheetDialogs, ChangedSystemsAndTheCheckResultAreWrittenWithTheSheet) {
    ShowAsOrganisation("SIA Pelnaks");
    StartRouteSheet();
    InDialog("btnIzpSistemas", [](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TServisaPietIzmSistemasForm");
        EXPECT_EQ(d.windowTitle(), "Izmainītās sistēmas");
        for (const char* name : {"dbcbIZMGREVO", "dbcbIZMKASVIO"}) {
            auto* box = d.findChild<QCheckBox*>(name);
            ASSERT_NE(box, nullptr) << name;
            box->click();
        }
    });
    InDialog("btnCitiParametri", [](QDialog& d) {
        auto* ok = d.findChild<QCheckBox*>("dbcbPARB_OK1");
        ASSERT_NE(ok, nullptr);
        // The check result is passed by the Tab key.
        EXPECT_EQ(ok->focusPolicy(), Qt::ClickFocus);
        ok->click();
        auto* route = d.findChild<widgets::DbLineEdit*>("dbeMarsLapasNum");
        route->setFocus();
        // A route number is typed so that the save does not stop on the missing number.
        QTest::keyClicks(route, "5");
    });
    trigger("tbSave");
    ASSERT_EQ(data->O_SERVIS_IZP.state(), data::DatasetState::Browse)
        << qPrintable(dialogs.lastText());
    // Four flags are packed into one number by weight: IZMGREVO 1, IZMKASVIO 10, PARB_OK1 100,
    // IZMTALMOR 1000, with null counted as 0. The expected 111 = 1 + 10 + 100 means both clicked
    // systems and the check result were written, and IZMTALMOR was left at 0 or null.
    EXPECT_EQ(scalar("SELECT IZMGREVO + 10 * IZMKASVIO + 100 * PARB_OK1 + 1000 * "
                     "COALESCE(IZMTALMOR, 0) FROM O_SERVIS_IZP WHERE MARS_LAPAS_NUM = 5")
                  .toInt(),
              111);
}

TEST_F(SheetDialogs, EditingASheetOffersItsClientsPersonsWithTheirTelephones) {
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    data::Dataset& s = data->O_SERVIS_IZP;
    ASSERT_TRUE(s.locate("ISN", 201));
    trigger("tbEdit");
    ASSERT_EQ(s.state(), data::DatasetState::Edit) << qPrintable(dialogs.lastText());
    auto* person = child<QComboBox>("cmbIzpPersona");
    // The two entries are the persons of client 10's address row, with Ilze at index 1.
    ASSERT_EQ(person->count(), 2);
    EXPECT_EQ(person->itemText(1), "Ilze");
    person->setCurrentIndex(1);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so it is emitted
    // by hand. That lets the window copy Ilze's telephone into TELEFONS.
    emit person->activated(1);
    EXPECT_EQ(s.value("TELEFONS").toString(), "29222222");
}

TEST_F(SheetDialogs, AValueItsColumnCannotHoldIsSaidByTheFieldAndKeptInEditing) {
    StartRouteSheet();
    data::Dataset& s = data->O_SERVIS_IZP;
    // A route number is set so that the only fault left for the later save is the address.
    s.setValue("MARS_LAPAS_NUM", 9);

    // A dot in the whole kilometres is refused with a message, not dropped.
    auto* km = child<widgets::DbLineEdit>("dbeIzpKm");
    km->setFocus();
    km->clear();
    dialogs.messages.clear();
    // The dot is refused with a message rather than dropped silently. The other keystrokes still
    // reach the edit, which leaves "125".
    QTest::keyClicks(km, "12.5");
    EXPECT_EQ(dialogs.lastText(), "Laukā \"Kilometri\" var ievadīt tikai veselu skaitli.");
    EXPECT_EQ(km->text(), "125");  // what the edit holds is plain to see and still refusable
    km->clear();
    // 99999 is more than the column can take. The message names the field, and the value does not
    // reach KM.
    QTest::keyClicks(km, "99999");
    EXPECT_TRUE(dialogs.lastText().contains("Kilometri")) << qPrintable(dialogs.lastText());
    EXPECT_NE(s.value("KM").toInt(), 99999);
    km->clear();
    QTest::keyClicks(km, "12");
    EXPECT_EQ(s.value("KM").toInt(), 12);

    // An address longer than its column, as a pick from a longer list gives.
    const QString longAddress = QString("Rīga, ") + QString(60, QChar('x'));
    s.setValue("ADRESE", longAddress);
    dialogs.messages.clear();
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Lauka \"Klienta adrese\" teksts ir garāks par 60 zīmēm.");
    // The refused save stays in Insert and keeps the long text, so the user can shorten it.
    ASSERT_EQ(s.state(), data::DatasetState::Insert);
    EXPECT_EQ(s.value("ADRESE").toString(), longAddress);
    s.setValue("ADRESE", "Rīga, Brīvības 1");
    trigger("tbSave");
    EXPECT_EQ(s.state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
}

TEST_F(SheetDialogs, TheSheetGridMenuRunsTheSheetCommandsAndUndoesARejection) {
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    data::Dataset& s = data->O_SERVIS_IZP;
    ASSERT_TRUE(s.locate("ISN", 201));
    auto* menu = child<QMenu>("pmIzp");
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    // The separator is an action with empty text, which is why "" appears in the expected list.
    for (QAction* a : menu->actions()) texts << a->text();
    // The sheet commands, then (after a separator) the warehouse documents.
    EXPECT_EQ(texts, (QStringList{"&Jauns", "&Labot", "&Saglabāt", "&Atcelt", "Ātri kopēt ",
                                  "&Noraidīt", "Noraidījuma atcelšana", "",
                                  "Veidot pasūtījumu no Lapām", "Veidot izrakstīšanu no Lapām"}));
    const auto item = [&](const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        // The cast gives both returns of the lambda the same type, QAction*, so its return type
        // can be deduced.
        return static_cast<QAction*>(nullptr);
    };
    const auto rejected = [&] {
        return scalar("SELECT NOR_STATUS FROM O_SERVIS_IZP WHERE ISN = 201").toString();
    };
    item("&Noraidīt")->trigger();
    EXPECT_EQ(dialogs.lastText(), "Noraidīt ierakstu?");
    // The status "T" shows that the recorded answer to the question let the rejection go through.
    EXPECT_EQ(rejected(), "T");
    // Sheet 201 is made current again before the undo, so the undo acts on it whichever record the
    // rejection left current.
    ASSERT_TRUE(s.locate("ISN", 201));
    ASSERT_TRUE(item("Noraidījuma atcelšana")->isEnabled());
    item("Noraidījuma atcelšana")->trigger();
    EXPECT_EQ(rejected(), "F");

    // Editing: save and cancel are offered, new and the undoing are not.
    item("&Labot")->trigger();
    ASSERT_EQ(s.state(), data::DatasetState::Edit);
    EXPECT_TRUE(item("&Saglabāt")->isEnabled());
    EXPECT_FALSE(item("&Jauns")->isEnabled());
    EXPECT_FALSE(item("Noraidījuma atcelšana")->isEnabled());
    item("&Atcelt")->trigger();
    EXPECT_EQ(s.state(), data::DatasetState::Browse);
}

TEST_F(SheetDialogs, ShowingTheWindowAgainOnTheSheetPageReadsTheSheetsAnew) {
    AddSecondSheetAndShowAgain();
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 1);
    EXPECT_TRUE(data->O_SERVIS_IZP.locate("ISN", 202));
}

// Entering the sheet list while a sheet is edited does all "Atcelt" does:
// the change goes and a click lands on the sheet clicked. The focus coming
// back to the list after a message leaves the edit alone.
TEST_F(SheetDialogs, EnteringTheSheetGridCancelsTheEditAndTheClickMovesOn) {
    AddSecondSheetAndShowAgain();
    // The window is made active again after being reshown, since focus reasons such as
    // ActiveWindowFocusReason concern the active window.
    QApplication::setActiveWindow(window.get());
    data::Dataset& s = data->O_SERVIS_IZP;
    // Fetching every row lets rowOf scan the whole sheet list. It returns -1 for an ISN that is
    // not there.
    s.fetchAll();
    auto* grid = child<widgets::DbGrid>("dbgIzpLapas");
    const auto rowOf = [&](int isn) {
        for (int r = 0; r < s.rowCount(); ++r)
            if (s.value(r, "ISN").toInt() == isn) return r;
        return -1;
    };
    ASSERT_GE(rowOf(202), 0);

    ASSERT_TRUE(s.locate("ISN", 201));
    trigger("tbEdit");
    ASSERT_EQ(s.state(), data::DatasetState::Edit);
    s.setValue("MARS_LAPAS_NUM", 99);
    // Focus that comes back with ActiveWindowFocusReason stands for the return after a message
    // box, and it must leave the edit running.
    grid->setFocus(Qt::ActiveWindowFocusReason);  // back after a message
    EXPECT_EQ(s.state(), data::DatasetState::Edit);

    // The focus is first put in a sheet field, so the click below is a real entry into the grid
    // from the edit.
    child("dbeIzpDatums")->setFocus();
    // The click lands at the centre of row 202's first cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(rowOf(202), 0)).center());
    EXPECT_EQ(s.state(), data::DatasetState::Browse);
    EXPECT_EQ(s.value("ISN").toInt(), 202);
    EXPECT_TRUE(child<QAction>("tbEdit")->isEnabled());
    EXPECT_FALSE(child<QAction>("tbSave")->isEnabled());
    // 77 in the table, and in the dataset again after locating, shows the typed 99 was dropped,
    // not saved.
    EXPECT_EQ(scalar("SELECT MARS_LAPAS_NUM FROM O_SERVIS_IZP WHERE ISN = 201").toInt(), 77);
    ASSERT_TRUE(s.locate("ISN", 201));
    EXPECT_EQ(s.value("MARS_LAPAS_NUM").toInt(), 77);
}

TEST_F(SheetDialogs, TheSheetPagesClientButtonOpensTheSheetsClientCard) {
    QList<int> shown;
    kit::Navigation navigation;
    // The navigation records each client id it is asked to open.
    navigation.clientCard = [&](int client) { shown << client; };
    // This replaces the fixture's window with one that has a navigation, over the same data.
    window = std::make_unique<service::TServisaPiet>(*data, app, &navigation);
    window->show();
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ASSERT_TRUE(data->O_SERVIS_IZP.locate("ISN", 201));
    auto* info = child<QToolButton>("btnIzpKlientaInfo");
    EXPECT_EQ(info->text(), "i");
    ASSERT_TRUE(info->isEnabled());
    info->click();
    // 10 is the client of sheet 201.
    EXPECT_EQ(shown, QList<int>{10});
    // Resetting first removes the old window before the new one is built on the same data.
    window.reset();

    // Without the client register the button is off.
    window = std::make_unique<service::TServisaPiet>(*data, app, nullptr);
    window->show();
    EXPECT_FALSE(child<QToolButton>("btnIzpKlientaInfo")->isEnabled());
}

TEST_F(SheetDialogs, TheSheetGridKeepsItsColumnWidths) {
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto* grid = child<widgets::DbGrid>("dbgIzpLapas");
    // Column 1 is given width 321, then the window is destroyed. A new window on the same data
    // must show 321 again, so the width outlives the window.
    grid->setColumnWidth(1, 321);
    window.reset();
    window = std::make_unique<service::TServisaPiet>(*data, app, nullptr);
    window->show();
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(child<widgets::DbGrid>("dbgIzpLapas")->columnWidth(1), 321);
}

TEST_F(SheetDialogs, ADayMarkListedWithTheSheetsIsNotEditedAsASheet) {
    // Jānis marked himself present on the sheet's day (kind 0, "Ir uz vietas").
    run("INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, ISNODALA, DATUMS, DATU_VEIDS, "
        "TIME_START, TIME_END) VALUES (301, 3, 1, 1, '12.03.2024', 0, '08:55', '23:59')");
    db->defaultTransaction().commitRetaining();
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    // In the filter dialog, "Rādīt" is chosen and "bbAtlasit" is clicked, so day marks are listed
    // among the sheets.
    dialogs.onDialog = [](QDialog& d) {
        d.findChild<QRadioButton*>("rbLaikaIeraksti0")->setChecked(true);  // "Rādīt"
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return int(QDialog::Accepted);
    };
    trigger("tbFilter");
    data::Dataset& s = data->O_SERVIS_IZP;
    ASSERT_TRUE(s.locate("ISN", 301));
    trigger("tbEdit");
    // The edit is refused with the page's own message, and the dataset stays in Browse.
    EXPECT_EQ(dialogs.lastText(), service::SheetPage::kDayMarkNotEditable);
    EXPECT_EQ(s.state(), data::DatasetState::Browse);
    // A null PASUT_NR shows nothing was written to the day mark's row.
    EXPECT_TRUE(scalar("SELECT PASUT_NR FROM O_SERVIS_IZP WHERE ISN = 301").isNull());
    // A sheet is edited as before.
    ASSERT_TRUE(s.locate("ISN", 201));
    trigger("tbEdit");
    EXPECT_EQ(s.state(), data::DatasetState::Edit);
}

}  // namespace
