// The serial register on the fixture, driven through its objectNames: a new
// item's values and its key from the database, the serial number check, the
// delete question and its commit, a grid click while editing, the title
// clicks and the selection, the contract number carried to the client.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "SerialsFixture.h"
#include "goods/logic/GoodsCriteria.h"
#include "serials/SerialList.h"
#include "serials/SerialPage.h"
#include "serials/TSerialNr.h"
#include "serials/TSerialNrData.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbTextCombo.h"

using namespace dx;
using namespace dx::serials;
using widgets::Answer;

namespace {

// Opens the register window on the fixture and drives it through its actions, its grid and the
// fixture's dialogs.
class SerialRegister : public dx::serials::test::SerialsFixture {
protected:
    // Statements in more run after the fixture's rows and before the window loads, so the first
    // list shows them.
    void open(std::initializer_list<const char*> more = {}) {
        Fill(more);
        // The window is given a reference to data, so data has to be made first.
        data = std::make_unique<TSerialNrData>(db());
        window = std::make_unique<TSerialNr>(*data, app, &navigation);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        // The window goes before data, since it refers to it.
        window.reset();
        data.reset();
    }
    data::Dataset& list() { return data->O_SN; }
    void trigger(const char* name) { child<QAction>(window.get(), name)->trigger(); }
    // fetchAll first, so every row is counted, then the ISNs are read in list order.
    QList<int> listed() {
        list().fetchAll();
        QList<int> keys;
        for (int r = 0; r < list().rowCount(); ++r) keys << list().value(r, "ISN").toInt();
        return keys;
    }
    // Emits the grid's pressed signal for the row, the same path a mouse press takes.
    void clickRow(int row) {
        widgets::DbGrid* grid = window->Page().dbgSerNr;
        emit grid->pressed(grid->model()->index(row, 0));
    }

    std::unique_ptr<TSerialNrData> data;
    std::unique_ptr<TSerialNr> window;
};

TEST_F(SerialRegister, NewItemStartsTodayWithNoChoicesAndTakesItsKeyFromTheDatabase) {
    open();
    // With no sort chosen the list goes by serial number.
    EXPECT_EQ(listed(), (QList<int>{102, 100, 101}));
    // Another workstation's item takes the generator's next value meanwhile.
    dx::serials::test::Exec(*file.connect(), "INSERT INTO O_SN (ISN, ISPRECE) VALUES (NULL, 20)");
    trigger("tbNew");
    ASSERT_EQ(list().state(), data::DatasetState::Insert);
    // A new item's arrival and warranty start are today, 13 March 2024 on the fixture.
    EXPECT_EQ(list().value("IEN_DAT").toDate(), QDate(2024, 3, 13));
    EXPECT_EQ(list().value("GAR_SAK").toDate(), QDate(2024, 3, 13));
    // Each lookup field of a new item starts at 1, no choice made yet.
    for (const char* field : {"ISNODALA", "ISAGENTS", "ISPIRCEJS", "ISPRECE", "ISKLIENT"})
        EXPECT_EQ(list().value(field).toInt(), 1) << field;
    // While inserting, a second new item cannot be started but the save can run.
    EXPECT_FALSE(child<QAction>(window.get(), "tbNew")->isEnabled());
    EXPECT_TRUE(child<QAction>(window.get(), "tbSave")->isEnabled());

    list().setValue("ISPRECE", 21);
    list().setValue("IEN_SN", "P10-2");
    list().setValue("GAR_TERM", 0);
    trigger("tbSave");
    // If the save is refused, the message shown is printed with the failure.
    ASSERT_EQ(list().state(), data::DatasetState::Browse) << dialogs.lastText().toStdString();
    const int key = list().value("ISN").toInt();
    // The key is read back from the database and is above the one the other connection's insert
    // took.
    EXPECT_GT(key, 103);
    EXPECT_EQ(committed("SELECT IEN_SN FROM O_SN WHERE ISN = " + QString::number(key)).toString(),
              "P10-2");
    // A warranty of 0 months ends the day it starts.
    EXPECT_EQ(list().value("DarantLidzDat").toDate(), QDate(2024, 3, 13));
}

TEST_F(SerialRegister, DuplicateOrEmptySerialIsRefusedAndTheItemStaysInEditing) {
    open();
    trigger("tbNew");
    list().setValue("ISPRECE", 22);
    // An empty serial number and one of only spaces are refused alike.
    for (const char* blank : {"", "   "}) {
        list().setValue("IEN_SN", blank);
        trigger("tbSave");
        EXPECT_EQ(dialogs.lastText(), "Nav ievadīts ienākošais S/N!");
        EXPECT_EQ(list().state(), data::DatasetState::Insert);
        // After a refusal the focus is on the serial number field so the user can type straight
        // away.
        EXPECT_TRUE(window->Page().dbeIenSN->hasFocus());
    }
    list().setValue("IEN_SN", "K200-3");  // an item of other goods has it
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Dubultojas S/N!");
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_TRUE(window->Page().dbeIenSN->hasFocus());
    // The table still holds four rows: the three listed and one whose goods are unknown, which the
    // list leaves out.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN").toInt(), 4);
    // Rollback ends the insert so another item can be opened for editing.
    trigger("tbRollback");

    // An edited item keeping its own serial number is saved.
    ASSERT_TRUE(list().locate("ISN", 100));
    trigger("tbEdit");
    ASSERT_EQ(list().state(), data::DatasetState::Edit);
    list().setValue("ADRESE", "Rīga, Brīvības 1");
    trigger("tbSave");
    EXPECT_EQ(list().state(), data::DatasetState::Browse) << dialogs.lastText().toStdString();
    // committed reads through another connection, so the new address is already committed.
    EXPECT_EQ(committed("SELECT ADRESE FROM O_SN WHERE ISN = 100").toString(), "Rīga, Brīvības 1");
}

TEST_F(SerialRegister, EditingOffersTheBuyersAddresses) {
    open();
    ASSERT_TRUE(list().locate("ISN", 100));  // buyer 10
    trigger("tbEdit");
    // Opening buyer 10's item for editing fills the address list with that buyer's addresses.
    auto* addresses = window->Page().cmbAdrese;
    QStringList entries;
    for (int i = 0; i < addresses->count(); ++i) entries << addresses->itemText(i);
    EXPECT_TRUE(entries.contains("Jelgava, Ceļu 5"));
    EXPECT_TRUE(entries.contains("Rīga, Brīvības 1"));
}

TEST_F(SerialRegister, DeleteAsksAndCommitsItsOwnWork) {
    open();
    ASSERT_TRUE(list().locate("ISN", 101));
    // The first answer is No, so the item must stay in the database.
    dialogs.answers = {false};
    trigger("tbDelete");
    EXPECT_EQ(dialogs.lastText(), "Dzēst ierakstu?");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISN = 101").toInt(), 1);

    dialogs.answers = {true};
    trigger("tbDelete");
    // After Yes the deletion is committed by the window itself, seen through another connection.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISN = 101").toInt(), 0);
    EXPECT_EQ(listed(), (QList<int>{102, 100}));
}

TEST_F(SerialRegister, ClickingAnotherItemWhileEditingAsksFirst) {
    open();
    ASSERT_TRUE(list().locate("ISN", 102));
    trigger("tbEdit");
    list().setValue("ADRESE", "Cēsis");

    // "Atcelt": the edit stays, on the same item.
    dialogs.choices = {Answer::Cancel};
    clickRow(1);
    EXPECT_EQ(dialogs.lastText(), "Ieraksts nav saglabāts. Saglabāt izmaiņas?");
    EXPECT_EQ(list().state(), data::DatasetState::Edit);
    EXPECT_EQ(list().value("ADRESE").toString(), "Cēsis");

    // "Nē": the edit is dropped and the clicked item becomes current.
    dialogs.choices = {Answer::No};
    clickRow(1);
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    EXPECT_EQ(list().value("ISN").toInt(), 100);
    EXPECT_TRUE(scalar("SELECT ADRESE FROM O_SN WHERE ISN = 102").isNull());

    // "Jā": saved, then moved.
    trigger("tbEdit");
    list().setValue("ADRESE", "Valmiera");
    // Yes saves item 100 first, then moves to row 2, item 101.
    dialogs.choices = {Answer::Yes};
    clickRow(2);
    EXPECT_EQ(committed("SELECT ADRESE FROM O_SN WHERE ISN = 100").toString(), "Valmiera");
    EXPECT_EQ(list().value("ISN").toInt(), 101);
}

TEST_F(SerialRegister, TitleClicksAndTheSelectionShareTheList) {
    open();
    ASSERT_TRUE(list().locate("ISN", 101));
    // A click on the goods name title sorts by it; the item that was current stays current.
    emit window->Page().dbgSerNr->titleClicked("PRECE", 0);
    EXPECT_EQ(listed(), (QList<int>{100, 101, 102}));
    EXPECT_EQ(list().value("ISN").toInt(), 101);  // the item stays current

    // The selection by contract type keeps the order clicked.
    goods::GoodsCriteria c = goods::RestoreGoodsCriteria();
    c.groupChecked = true;
    c.group = 2;
    goods::StoreGoodsCriteria(c);
    dialogs.onDialog = [](QDialog& dialog) {
        dialog.findChild<QPushButton*>("btnAtlasit")->click();
        return dialog.result();
    };
    trigger("tbFilter");
    // The filtered list keeps the goods name order the title click chose.
    EXPECT_EQ(listed(), (QList<int>{101, 102}));

    // The warranty end column goes back to the order by serial number.
    emit window->Page().dbgSerNr->titleClicked("DarantLidzDat", 4);
    EXPECT_EQ(listed(), (QList<int>{102, 101}));
}

TEST_F(SerialRegister, ContractNumberGoesToTheSupplierAfterTheQuestionWhenItDiffers) {
    QList<std::pair<int, QString>> carried;
    // Records each number carried to a client instead of opening the client's window.
    navigation.clientContractNumber = [&](int client, const QString& number) {
        carried.append({client, number});
    };
    // Item 100 gets L-8, and item 104 has supplier 1, that is no supplier chosen.
    open({"UPDATE O_SN SET LIG_NUMURS = 'L-8' WHERE ISN = 100",
          "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISKLIENT, LIG_NUMURS) VALUES (104, 20, 'B-1', 1,"
          " 'L-9')"});
    auto* button = window->Page().btnKlientaLig;

    ASSERT_TRUE(list().locate("ISN", 101));  // supplier 10 has L-7 already
    ASSERT_TRUE(button->isEnabled());
    // The item's number already equals the client's, so it is carried without a question.
    button->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(carried, (QList<std::pair<int, QString>>{{10, "L-7"}}));

    ASSERT_TRUE(list().locate("ISN", 100));  // supplier 11 has none
    // No to the question carries nothing; Yes carries L-8 to client 11.
    dialogs.answers = {false};
    button->click();
    EXPECT_EQ(dialogs.lastText(), "Vai jūs patiešām velaties nomainīt klienta līg. numuru?");
    EXPECT_EQ(carried.size(), 1);
    dialogs.answers = {true};
    button->click();
    EXPECT_EQ(carried.last(), (std::pair<int, QString>{11, "L-8"}));

    ASSERT_TRUE(list().locate("ISN", 104));  // no supplier chosen
    // With no supplier the message is shown and nothing is carried.
    button->click();
    EXPECT_EQ(dialogs.lastText(), "Klients nav noteikts!");
    EXPECT_EQ(carried.size(), 2);

    // Without a contract number there is nothing to carry.
    run("UPDATE O_SN SET LIG_NUMURS = NULL WHERE ISN = 102");
    ASSERT_TRUE(list().locate("ISN", 102));
    // The record is read again so the button sees the number now cleared.
    list().refreshRecord();
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(SerialRegister, MeterReadingIsShownOnlyForItsFirm) {
    open();
    // The meter reading is hidden until the session's organisation name is set to that firm's name
    // and the window is shown again.
    EXPECT_FALSE(window->Page().dbeSkaititajs->isVisible());
    window->hide();
    app.session().OrgName = "SIA Morvela";
    window->show();
    EXPECT_TRUE(window->Page().dbeSkaititajs->isVisible());
}

}  // namespace
