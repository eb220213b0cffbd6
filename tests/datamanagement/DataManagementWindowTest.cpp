// "Datu vadība" on the fixture, driven through its objectNames: opened on
// one record from another window, the title clicks, the boxes that list
// nothing, attaching and detaching through the buttons and the tree, and
// opening rows in their own windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "LinkFixture.h"
#include "data/DatasetModel.h"
#include "data/ListQuery.h"
#include "datamanagement/TDatVadData.h"
#include "datamanagement/TDatVadForm.h"
#include "datamanagement/logic/Links.h"
#include "db/Statement.h"
#include "kit/RegisterPage.h"
#include "settings/SettingsStore.h"
#include "widgets/DbGrid.h"

using namespace dx;
using namespace dx::datamanagement;

namespace {

// Builds on the fixture's firm, its session with every right and its fixed clock, then puts a
// TDatVadData over the fixture's database with a TDatVadForm on top. Each test drives the form
// only through child widgets found by objectName.
class DataManagementWindow : public test::LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // Each navigation callback only appends "flag:ISN" to opened, so a test can check which
        // rows went to which window without opening any window.
        navigation.serviceRequest = [this](int isn) { opened << "SP:" + QString::number(isn); };
        navigation.serviceSheet = [this](int isn) { opened << "SI:" + QString::number(isn); };
        navigation.registeredDocument = [this](int isn) {
            opened << "DR:" + QString::number(isn);
        };
        navigation.project = [this](int isn) { opened << "PR:" + QString::number(isn); };
        // The sales window does not exist here: salesRequest, salesSheet empty.
        data = std::make_unique<TDatVadData>(db());
        // The form is built over *data, the navigation and the session, so the data module has to
        // exist first.
        window = std::make_unique<TDatVadForm>(*data, navigation, app.session());
    }
    void TearDown() override {
        // The window goes before the data it was built over, the reverse of SetUp.
        window.reset();
        data.reset();
    }
    data::Dataset& list() { return data->ibqDatVad; }
    // Produces one "FLAG:ISN" string per listed row with the flag trimmed, for example "SP:701",
    // in the list's current order.
    QStringList listed() {
        // Fetches every row first, so rowCount counts the whole list and not only the rows read so
        // far.
        list().fetchAll();
        QStringList rows;
        for (int r = 0; r < list().rowCount(); ++r)
            rows << list().value(r, "FLAG").toString().trimmed() + ":" +
                        list().value(r, "ISN").toString();
        return rows;
    }
    // Moves the dataset cursor to the row with this ISN and flag. It returns false when no listed
    // row matches, which is why the tests assert on it.
    bool select(const RecordKey& key) { return list().locateKey({key.isn, key.flag}); }
    // child records a failed expectation for a missing widget and returns null.
    QCheckBox* box(const char* name) { return child<QCheckBox>(window.get(), name); }
    void click(const char* name) { child<QPushButton>(window.get(), name)->click(); }
    QTreeWidget* tree() { return child<QTreeWidget>(window.get(), "tvDokumenti"); }

    // Filled by the navigation callbacks in call order.
    QStringList opened;
    std::unique_ptr<TDatVadData> data;
    std::unique_ptr<TDatVadForm> window;
};

TEST_F(DataManagementWindow, OpenedOnAServiceRequestOfItsDay) {
    // The stored choices of a menu opening do not matter here.
    settings::WriteSettingInt(1, "projekti_check", "DatuVadiba");
    // Opened on SP 702 for a single day, the form sets the period to that day and ticks only the
    // box for the record's own kind. cbProjekti stays clear even though its stored setting is 1.
    window->ShowDocument({702, "SP"}, QDate(2024, 3, 5), QDate(2024, 3, 5));
    EXPECT_TRUE(box("cbPeriods")->isChecked());
    EXPECT_EQ(child<QDateEdit>(window.get(), "dePeriodsNo")->date(), QDate(2024, 3, 5));
    EXPECT_EQ(child<QDateEdit>(window.get(), "dePeriodsLidz")->date(), QDate(2024, 3, 5));
    for (const char* name : {"cbDokumenti", "cbServisaIzpLapas", "cbRealizPiet",
                             "cbRealizIzpLapas", "cbProjekti", "cbIzpTermins", "cbKlienti",
                             "cbIzpilditaji", "cbPieteiceji"})
        EXPECT_FALSE(box(name)->isChecked()) << name;
    EXPECT_TRUE(box("cbServisaPiet")->isChecked());
    // The cursor is left on the record the window was opened on.
    EXPECT_EQ(window->CurrentRow(), (RecordKey{702, "SP"}));
    const QStringList rows = listed();
    // Compared as sets because no order is set here. SP 703 is rejected and SP 704 is in April, so
    // of the fixture's requests only 701 and 702 are listed.
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()), (QSet<QString>{"SP:701", "SP:702"}));
}

TEST_F(DataManagementWindow, NoKindTickedKeepsTheList) {
    window->ShowDocument({701, "SP"}, QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QStringList before = listed();
    box("cbServisaPiet")->setChecked(false);
    // With no kind ticked, BitBtn1 keeps the previous list, still open and unchanged, instead of
    // emptying it.
    click("BitBtn1");
    EXPECT_EQ(listed(), before);
    EXPECT_TRUE(list().isOpen());
}

TEST_F(DataManagementWindow, TitleClicksSortAndAreStored) {
    window->ShowDocument({701, "SP"}, QDate(2024, 3, 1), QDate(2024, 3, 31));
    widgets::DbGrid* grid = child<widgets::DbGrid>(window.get(), "dbgDokumenti");
    // The first click on DATUMS sorts on column 3 ascending and makes that title bold.
    window->dbgDokumentiTitleClick("DATUMS");
    EXPECT_EQ(window->Sort().text, "3");
    EXPECT_EQ(grid->datasetModel()->boldTitle(), "DATUMS");
    EXPECT_EQ(listed(), (QStringList{"SP:701", "SP:702"}));
    // A second click on the same title turns the sort to descending and clears the bold title.
    window->dbgDokumentiTitleClick("DATUMS");
    EXPECT_EQ(window->Sort().text, "3 DESC");
    EXPECT_EQ(grid->datasetModel()->boldTitle(), "");
    EXPECT_EQ(listed(), (QStringList{"SP:702", "SP:701"}));
    // Still on the request it was opened on, and the grid shows that row.
    EXPECT_EQ(window->CurrentRow(), (RecordKey{701, "SP"}));
    EXPECT_EQ(grid->currentIndex().row(), list().currentRow());
    // Each click stores both the order text and the field under "DatuVadiba".
    EXPECT_EQ(settings::ReadSettingString("sql_order", "DatuVadiba"), "3 DESC");
    EXPECT_EQ(settings::ReadSettingString("sql_order_field", "DatuVadiba"), "DATUMS");
    // A click on LAIKS leaves the sort as it was.
    window->dbgDokumentiTitleClick("LAIKS");
    EXPECT_EQ(window->Sort().text, "3 DESC");
}

TEST_F(DataManagementWindow, ATitleClickKeepsTheCurrentRowOnlyWhenItIsNearTheTop) {
    // 3 000 more requests in March whose numbers fall as their times rise:
    // "Numurs" lists them the other way round from "Datums".
    db::Statement insert(
        db(),
        "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS,"
        " DATUMS) VALUES (:ISN, :NUMURS, 10, 2, 3, :DATUMS)");
    // This loop creates ISN 10001 to 13000, with NUMURS from 49999 down to 47000 padded to 15
    // characters like the fixture's numbers, and DATUMS at 10.03 00:00 plus i minutes. By number
    // the padded "101" and "102" sort first, then ISN 13000 (47000). So 12990 (47010) is at index
    // 12, and 10010 (49990) is at index 2992.
    for (int i = 1; i <= 3000; ++i)
        insert.set("ISN", 10000 + i)
            .set("NUMURS", QString::number(50000 - i).rightJustified(15, ' '))
            .set("DATUMS", QDateTime(QDate(2024, 3, 10), QTime(0, 0)).addSecs(60 * i))
            .execute();
    commit();
    window->ShowDocument({701, "SP"}, QDate(2024, 3, 1), QDate(2024, 3, 31));
    const struct {
        int current;  // the request current before the click on "Numurs"
        bool kept;    // current after it; otherwise the list is at its top
    } cases[] = {
        {12990, true},   // about the 12th by number
        {10010, false},  // about the 2 990th by number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // Each case first returns to date order; the sort text "3" shows it is ascending again
        // rather than toggled.
        window->dbgDokumentiTitleClick("DATUMS");
        ASSERT_EQ(window->Sort().text, "3");
        ASSERT_TRUE(select({c.current, "SP"}));
        window->dbgDokumentiTitleClick("NUMURS");
        ASSERT_EQ(window->Sort().text, "2");
        if (c.kept) {
            EXPECT_EQ(window->CurrentRow(), (RecordKey{c.current, "SP"}));
        } else {
            // When the row is not kept, the cursor is on row 0, which by number is SP 701 with its
            // padded "101".
            EXPECT_EQ(list().currentRow(), 0);
            EXPECT_EQ(window->CurrentRow(), (RecordKey{701, "SP"}));
        }
        // Never more read than the near rows and a page.
        EXPECT_LE(list().rowCount(), data::kNearRows + list().pageSize());
    }
}

TEST_F(DataManagementWindow, AttachUnderTheFocusAndDetachFromTheTree) {
    // Opened on project 501 with nothing attached yet, so its tree is empty.
    window->ShowDocument({501, "PR"}, QDate(2024, 3, 5), QDate(2024, 3, 5));
    EXPECT_EQ(window->CurrentRow(), (RecordKey{501, "PR"}));
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    // The user ticks the documents and service requests and lists again.
    box("cbDokumenti")->setChecked(true);
    box("cbServisaPiet")->setChecked(true);
    click("BitBtn1");
    ASSERT_TRUE(select({702, "SP"}));
    // BitBtn2 attaches the selected row under the record the window was opened on, not under
    // another listed row.
    click("BitBtn2");
    ASSERT_TRUE(select({601, "DR"}));
    click("BitBtn2");
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    // committed reads through a second connection, so this shows that the attach was committed.
    // ISPARENT and the flag join into "501PR".
    EXPECT_EQ(committed("SELECT ISPARENT || ISPARENT_FLAG FROM O_SERVIS_PIET WHERE ISN = 702")
                  .toString(),
              "501PR");
    // Back on the project: its tree shows both.
    EXPECT_EQ(window->CurrentRow(), (RecordKey{501, "PR"}));
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    // Each tree item's text starts with the number, date, client and flag of the child, with the
    // service request first.
    EXPECT_TRUE(tree()->topLevelItem(0)->text(0).startsWith("102 05.03.2024 Bērziņa skola SP"));
    EXPECT_TRUE(tree()->topLevelItem(1)->text(0).startsWith("17 05.03.2024 SIA Ābols DR"));

    // Attaching the same again is refused with the message.
    ASSERT_TRUE(select({702, "SP"}));
    click("BitBtn2");
    // The attach is refused with kHasParent even though the parent would be the same one.
    EXPECT_EQ(dialogs.lastText(), kHasParent);

    // Detach: nothing chosen first, then the document.
    ASSERT_TRUE(select({501, "PR"}));
    // With no tree item current, BitBtn3 only reports kNothingChosen.
    click("BitBtn3");
    EXPECT_EQ(dialogs.lastText(), kNothingChosen);
    // Item 1 is DR 601. Detaching it removes that node alone and clears its ISPARENT in the
    // committed data.
    tree()->setCurrentItem(tree()->topLevelItem(1));
    click("BitBtn3");
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(committed("SELECT ISPARENT FROM O_DOKREG_HEAD WHERE ISN = 601").isNull());
}

TEST_F(DataManagementWindow, LinksChangeOnlyWithTheEditRightOfTheChildsRegister) {
    // A user who may see everything and change only service requests.
    core::Rights viewOnly;
    // Right 0 is set in every group and every other right stays off.
    for (int group = 0; group < core::Rights::kGroups; ++group) viewOnly.setRight(group, 0, true);
    app.session().RightsMatrix = viewOnly;
    // Links::Attach is called straight on the database, without the window's rights check, to set
    // up a link that the user will later fail to detach.
    ASSERT_EQ(Attach(db(), {601, "DR"}, {501, "PR"}), "");
    window->ShowDocument({501, "PR"}, QDate(2024, 3, 5), QDate(2024, 3, 5));
    box("cbDokumenti")->setChecked(true);
    box("cbServisaPiet")->setChecked(true);
    click("BitBtn1");
    for (const RecordKey& row : {RecordKey{702, "SP"}, RecordKey{601, "DR"}}) {
        SCOPED_TRACE(qPrintable(row.flag));
        ASSERT_TRUE(select(row));
        // The attach button is disabled for both kinds of child.
        EXPECT_FALSE(child<QPushButton>(window.get(), "BitBtn2")->isEnabled());
        window->BitBtn2Click();  // a key or a stale button: the command checks itself
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    }
    EXPECT_TRUE(committed("SELECT ISPARENT FROM O_SERVIS_PIET WHERE ISN = 702").isNull());
    ASSERT_TRUE(select({501, "PR"}));
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    tree()->setCurrentItem(tree()->topLevelItem(0));
    // The messages are cleared so that lastText can only come from the detach.
    dialogs.messages.clear();
    window->BitBtn3Click();
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    // DR 601 is still under project 501.
    EXPECT_EQ(committed("SELECT ISPARENT FROM O_DOKREG_HEAD WHERE ISN = 601").toInt(), 501);

    // The service right lets a service request be attached, not a document.
    app.session().RightsMatrix.setRight(0, 1, true);
    ASSERT_TRUE(select({702, "SP"}));
    // With that right the button is enabled for the service request. DR 601 was refused above and
    // is not tried again.
    EXPECT_TRUE(child<QPushButton>(window.get(), "BitBtn2")->isEnabled());
    dialogs.messages.clear();
    window->BitBtn2Click();
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(committed("SELECT ISPARENT FROM O_SERVIS_PIET WHERE ISN = 702").toInt(), 501);
}

TEST_F(DataManagementWindow, DetachingADeeperNodeUsesItsTreeParent) {
    // SP 701 already has SI 801 under it, so the project's single top item holds SI 801 as its
    // child.
    ASSERT_EQ(Attach(db(), {701, "SP"}, {501, "PR"}), "");
    window->ShowDocument({501, "PR"}, QDate(2024, 3, 5), QDate(2024, 3, 5));
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* sheet = tree()->topLevelItem(0)->child(0);
    ASSERT_NE(sheet, nullptr);
    tree()->setCurrentItem(sheet);
    // The detach passes the node's tree parent, SP 701, so only SI 801's link is cleared and SP
    // 701 stays under 501.
    click("BitBtn3");
    EXPECT_TRUE(committed("SELECT ISPARENT FROM O_SERVIS_IZP WHERE ISN = 801").isNull());
    EXPECT_EQ(committed("SELECT ISPARENT FROM O_SERVIS_PIET WHERE ISN = 701").toInt(), 501);
}

TEST_F(DataManagementWindow, FromTheMenuThereIsNothingToAttachTo) {
    // ShowManual opens on no record, so there is no record to attach to.
    window->ShowManual();
    box("cbServisaPiet")->setChecked(true);
    click("BitBtn1");
    ASSERT_TRUE(select({702, "SP"}));
    click("BitBtn2");
    EXPECT_EQ(dialogs.lastText(), kNoFocus);
    // The refusal leaves the committed link empty.
    EXPECT_TRUE(committed("SELECT ISPARENT FROM O_SERVIS_PIET WHERE ISN = 702").isNull());
}

TEST_F(DataManagementWindow, MenuChoicesAreStoredOnCloseOnly) {
    window->ShowManual();
    box("cbRealizPiet")->setChecked(true);
    click("BitBtn1");
    // Closing a window opened from the menu stores its tick boxes.
    window->close();
    EXPECT_EQ(settings::ReadSettingInt("realiz_piet_check", "DatuVadiba"), 1);
    // Opened on a record, nothing is stored.
    window->ShowDocument({701, "SP"}, QDate(2024, 3, 5), QDate(2024, 3, 5));
    // Closing a window opened on a record writes nothing: cbServisaPiet was ticked by
    // ShowDocument, yet its setting stays 0.
    window->close();
    EXPECT_EQ(settings::ReadSettingInt("realiz_piet_check", "DatuVadiba"), 1);
    EXPECT_EQ(settings::ReadSettingInt("servisa_piet_check", "DatuVadiba"), 0);
    // The next menu opening takes them back.
    window->ShowManual();
    // ShowManual restores the stored boxes and lists at once, without BitBtn1, so only RP 901 is
    // shown.
    EXPECT_TRUE(box("cbRealizPiet")->isChecked());
    EXPECT_FALSE(box("cbServisaPiet")->isChecked());
    EXPECT_EQ(listed(), (QStringList{"RP:901"}));
}

TEST_F(DataManagementWindow, RowsOpenInTheirOwnWindowsWhereTheyExist) {
    window->ShowManual();
    for (const char* name : {"cbDokumenti", "cbServisaPiet", "cbServisaIzpLapas",
                             "cbRealizPiet", "cbRealizIzpLapas", "cbProjekti"})
        box(name)->setChecked(true);
    click("BitBtn1");
    // btnAtvert is enabled for rows whose flag has a navigation callback set. A double click sends
    // the row's ISN to the callback that matches its flag.
    QPushButton* open = child<QPushButton>(window.get(), "btnAtvert");
    for (const RecordKey& key : {RecordKey{601, "DR"}, RecordKey{701, "SP"},
                                 RecordKey{801, "SI"}, RecordKey{501, "PR"}}) {
        ASSERT_TRUE(select(key)) << key.flag.toStdString();
        EXPECT_TRUE(open->isEnabled());
        window->dbgDokumentiDblClick();
    }
    EXPECT_EQ(opened, (QStringList{"DR:601", "SP:701", "SI:801", "PR:501"}));
    // The sales window is missing: its rows cannot be opened.
    for (const RecordKey& key : {RecordKey{901, "RP"}, RecordKey{951, "RI"}}) {
        ASSERT_TRUE(select(key));
        // RP and RI have no callbacks set in SetUp, so the button is disabled and a double click
        // adds nothing to opened.
        EXPECT_FALSE(open->isEnabled());
        window->dbgDokumentiDblClick();
    }
    EXPECT_EQ(opened.size(), 4);
}

}  // namespace
