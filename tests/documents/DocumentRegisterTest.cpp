// The document register on the fixture, driven through its objectNames:
// the proposed internal number stored padded with the key from the
// database, the remembered receiver and department, the save checks, the
// title clicks, the rejection, the selection, one document for data
// management.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DocumentFixture.h"
#include "data/DatasetModel.h"
#include "documents/DocumentList.h"
#include "documents/TDokRegData.h"
#include "documents/TDokRegForm.h"
#include "settings/SettingsStore.h"
#include "support/CommitRefusal.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"

using namespace dx;
using namespace dx::documents;

namespace {

// Builds the register's data and form over the fixture database, and releases them in reverse
// order after each test.
class DocumentRegister : public dx::documents::test::DocumentFixture {
protected:
    // Extra rows go to Fill through `more`, as the locked-day test does. The data is built first
    // because the form is constructed from it. Making the form the active window lets the focus,
    // mouse and key tests below reach its widgets.
    void open(bool documents = true, std::initializer_list<const char*> more = {}) {
        Fill(documents, more);
        data = std::make_unique<TDokRegData>(db());
        window = std::make_unique<TDokRegForm>(*data, app, &navigation);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        // The form is released before the data it was constructed from, the reverse of the order
        // in open.
        window.reset();
        data.reset();
    }
    // ibqDokumenti is the dataset behind the grid; every check in these tests reads it.
    data::Dataset& list() { return data->ibqDokumenti; }
    // Commands run by triggering the form's QAction with that objectName, so the tests depend on
    // those names staying as they are.
    void trigger(const char* name) { child<QAction>(window.get(), name)->trigger(); }
    QList<int> listed() {
        // Every row is fetched first so that rowCount covers the whole list. The keys come back in
        // the dataset's current order, which the sort test compares as is.
        list().fetchAll();
        QList<int> keys;
        for (int r = 0; r < list().rowCount(); ++r) keys << list().value(r, "ISN").toInt();
        return keys;
    }
    /// Everything a new document needs but the receipt and the number.
    void fillNew() {
        // Each value is checked later. Client 11 shows as its name after saving, the padded
        // lower-case type is stored trimmed and capitalised, receiver 2 and department 5 come back
        // on the next new document, and the refusal test matches "S-9".
        data::Dataset& d = list();
        d.setValue("ISAGENTS", 2);
        d.setValue("INOUT", 0);
        d.setValue("ISKLIENT", 11);
        d.setValue("KAMJAATBILD", "Juris");
        d.setValue("KAMJAATBILDMAIL", "juris@skola.lv");
        d.setValue("DOK_DATUMS", QDate(2024, 3, 12));
        d.setValue("NUMURS", "S-9");
        d.setValue("DOK_TIPS", "  iesniegums ");
        d.setValue("KASPARAKSTIJA", "Direktors");
        d.setValue("SATURS", "Lūgums");
        d.setValue("ISNODALA", 5);
        d.setValue("ISIZPILDITAJS", 3);
    }

    std::unique_ptr<TDokRegData> data;
    std::unique_ptr<TDokRegForm> window;
};

// Entering the document list while a document is edited, or pressing a key
// in it, runs "Atcelt": the change goes and a click lands on the document
// clicked. The focus coming back after a message leaves the edit alone.
TEST_F(DocumentRegister, EnteringTheGridOrAKeyInItCancelsTheEdit) {
    // Two documents are needed: the edit happens on row 0 and the click lands on row 1.
    open();
    list().fetchAll();
    ASSERT_GE(list().rowCount(), 2);
    auto* grid = child<widgets::DbGrid>(window.get(), "dbgDokumenti");
    // Selects the row, enters Edit through tbEdit and changes SATURS, so a cancel shows up as the
    // old text coming back.
    const auto edit = [&](int row) {
        list().setCurrentRow(row);
        trigger("tbEdit");
        ASSERT_EQ(list().state(), data::DatasetState::Edit);
        list().setValue("SATURS", "Mainīts");
    };
    // Key and text are captured before any edit, to prove later that the change was discarded and
    // not saved.
    const int first = list().value(0, "ISN").toInt(), second = list().value(1, "ISN").toInt();
    const QVariant firstText = list().value(0, "SATURS");

    edit(0);
    // Focus arriving with ActiveWindowFocusReason stands for the window regaining focus after a
    // message box; the edit must survive it.
    grid->setFocus(Qt::ActiveWindowFocusReason);  // back after a message
    EXPECT_EQ(list().state(), data::DatasetState::Edit);
    // Focus is moved out to the client lookup first, so the following click is a real entry into
    // the grid.
    child(window.get(), "dblcbKlients")->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    EXPECT_EQ(list().value("ISN").toInt(), second);
    // tbEdit being enabled again shows the commands were updated after the cancel.
    EXPECT_TRUE(child<QAction>(window.get(), "tbEdit")->isEnabled());
    EXPECT_EQ(list().value(0, "SATURS"), firstText);
    EXPECT_EQ(list().value(0, "ISN").toInt(), first);

    edit(0);
    // A Down key in the grid while editing cancels too, and row 0 keeps its original text.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    EXPECT_EQ(list().value(0, "SATURS"), firstText);
}

TEST_F(DocumentRegister, NewDocumentTakesTheNextNumberStoredPaddedAndItsKeyFromTheDatabase) {
    open();
    // Another workstation's document takes the generator's next values.
    run("INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR) VALUES (NULL, '            120')");
    // The generator gives the inserted row its key, and the new document's proposal must read this
    // committed "120", not a value cached when the form opened.
    commit();
    trigger("tbNew");
    ASSERT_EQ(list().state(), data::DatasetState::Insert);
    // The proposal shows unpadded, one above the highest stored number: 120 + 1 = 121.
    EXPECT_EQ(list().value("INTER_NR").toString(), "121");
    // Nothing stored yet: receiver and department stay unchosen.
    EXPECT_TRUE(list().value("ISAGENTS").isNull());
    EXPECT_TRUE(list().value("ISNODALA").isNull());
    // The receipt date and time are prefilled, and the time stays editable so that 08:45 below
    // replaces 10:00.
    EXPECT_EQ(child<QLineEdit>(window.get(), "meSanDatums")->text(), "13.03.2024");
    EXPECT_EQ(child<QLineEdit>(window.get(), "meSanLaiks")->text(), "10:00");
    EXPECT_FALSE(child<QLineEdit>(window.get(), "meSanLaiks")->isReadOnly());
    fillNew();
    child<QLineEdit>(window.get(), "meSanLaiks")->setText("08:45");
    trigger("tbSave");
    // No message at all means every save check passed.
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    ASSERT_FALSE(list().isEditing());
    const int isn = list().value("ISN").toInt();
    // The key is given by the database on save and read back into the dataset, so it equals the
    // table's highest ISN.
    EXPECT_EQ(isn, committed("SELECT MAX(ISN) FROM O_DOKREG_HEAD").toInt());
    const QString where = QStringLiteral(" FROM O_DOKREG_HEAD WHERE ISN = %1").arg(isn);
    // Stored padded to fifteen characters: 12 spaces + "121". With every number the same width,
    // ordering the text column orders the numbers numerically.
    EXPECT_EQ(committed("SELECT INTER_NR" + where).toString(), "            121");
    // The receipt date and the typed time are joined into one DAT_SANEM value.
    EXPECT_EQ(committed("SELECT DAT_SANEM" + where).toDateTime(),
              QDateTime(QDate(2024, 3, 13), QTime(8, 45)));
    EXPECT_EQ(committed("SELECT DOK_TIPS" + where).toString(), "Iesniegums");
    EXPECT_EQ(committed("SELECT IEVKODS" + where).toString(), "TESTS");
    // KLIENTS is the name looked up for ISKLIENT 11 once the row is saved.
    EXPECT_EQ(list().value("KLIENTS").toString(), "Bērziņa skola");
    EXPECT_EQ(child<QLabel>(window.get(), "lbStatuss")->text().contains("Aktuāls"), true);

    // The next new document starts with this receiver and department.
    trigger("tbNew");
    // The receiver and department of the last saved document are proposed again. The number goes
    // on from the one just stored: 121 + 1 = 122.
    EXPECT_EQ(list().value("ISAGENTS").toInt(), 2);
    EXPECT_EQ(list().value("ISNODALA").toInt(), 5);
    EXPECT_EQ(list().value("INTER_NR").toString(), "122");
    trigger("tbRollback");
    EXPECT_FALSE(list().isEditing());
}

TEST_F(DocumentRegister, EmptyRegisterLeavesTheNumberToTheUserAndSavingAsksForIt) {
    // With no documents there is no number to continue from. The proposal stays null, and the save
    // refuses with a message, keeps Insert and commits nothing.
    open(false);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(child<QLabel>(window.get(), "lbStatuss")->text().isEmpty());
    trigger("tbNew");
    EXPECT_TRUE(list().value("INTER_NR").isNull());
    fillNew();
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Vajag ievadīt inter. numuru!");
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_DOKREG_HEAD").toInt(), 0);
}

TEST_F(DocumentRegister, ReceiptOnALockedDayIsRefused) {
    // The extra row marks the prefilled receipt day with FLAG 'T'. Saving on it is refused and
    // focus goes to the receipt date field.
    open(true, {"INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (1, '13.03.2024', 'T')"});
    trigger("tbNew");
    fillNew();
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Saņ. datums nav atļauts!");
    EXPECT_EQ(QApplication::focusWidget(), window->findChild<QWidget*>("meSanDatums"));
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    // Another day is open.
    child<QLineEdit>(window.get(), "meSanDatums")->setText("12.03.2024");
    // The other day has no row in O_DIENAS_DX, so the same document now saves.
    trigger("tbSave");
    EXPECT_FALSE(list().isEditing()) << qPrintable(dialogs.lastText());
}

TEST_F(DocumentRegister, SaveTheDatabaseRefusesStaysInEditingWithTheTypedValues) {
    open();
    // A commit fails exactly when a row with NUMURS 'S-9' exists, that is, on this new document's
    // save. The test expects a "Sistēmas kļūda: " message, Insert kept, the typed number kept and
    // nothing committed.
    dx::test::RefuseCommitsWhen(db(), "EXISTS (SELECT 1 FROM O_DOKREG_HEAD WHERE NUMURS = 'S-9')");
    trigger("tbNew");
    fillNew();
    trigger("tbSave");
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: ")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_EQ(list().value("NUMURS").toString(), "S-9");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_DOKREG_HEAD WHERE NUMURS = 'S-9'").toInt(), 0);
}

TEST_F(DocumentRegister, TitleClicksSortAscendingThenTheOtherWayOnAnyColumn) {
    open();
    auto* grid = child<widgets::DbGrid>(window.get(), "dbgDokumenti");
    // titleClicked carries the field and the column index. The first click sorts ascending, stores
    // the ORDER BY clause under "order_by" in "DokRegistrs" and marks the title bold.
    emit grid->titleClicked("DOK_DATUMS", 2);
    EXPECT_EQ(listed(), (QList<int>{101, 103, 104, 102, 105}));
    EXPECT_EQ(settings::ReadSettingString("order_by", "DokRegistrs"),
              "ORDER BY O_D_H.DOK_DATUMS ASC");
    EXPECT_EQ(grid->datasetModel()->boldTitle(), "DOK_DATUMS");
    emit grid->titleClicked("INTER_NR", 0);
    EXPECT_EQ(listed(), (QList<int>{102, 103, 101, 104, 105}));
    emit grid->titleClicked("KLIENTS", 1);
    EXPECT_EQ(list().value(0, "KLIENTS").toString(), "Bērziņa skola");
    // The order stays for the next showing.
    window->close();
    // Closing and showing again lists in the stored order.
    window->show();
    EXPECT_EQ(list().value(0, "KLIENTS").toString(), "Bērziņa skola");
}

TEST_F(DocumentRegister, RejectedDocumentStaysListedAsRejected) {
    open();
    ASSERT_TRUE(list().locate("ISN", 103));
    // Deleting asks "Noraidīt ierakstu?" and then sets NOR_STATUS to 'T' instead of removing the
    // row. The document stays current and its status label reads "Noraidīts".
    trigger("tbDelete");
    EXPECT_EQ(dialogs.lastText(), "Noraidīt ierakstu?");
    EXPECT_EQ(committed("SELECT NOR_STATUS FROM O_DOKREG_HEAD WHERE ISN = 103").toString(), "T");
    EXPECT_EQ(list().value("ISN").toInt(), 103);
    EXPECT_TRUE(child<QLabel>(window.get(), "lbStatuss")->text().contains("Noraidīts"));
    trigger("tbEdit");
    // Editing and rolling back the rejected document, then reopening the form, still lists it.
    trigger("tbRollback");
    window->close();
    window->show();
    EXPECT_TRUE(listed().contains(103));
}

TEST_F(DocumentRegister, SelectionOfDirectionsWithAClientListsOnlyThose) {
    open();
    // The hook fills the selection dialog: client 10 and both the incoming and outgoing
    // directions. Only 101 and 102 must remain. Keys are sorted because the order does not matter
    // here.
    dialogs.onDialog = [&](QDialog& dialog) {
        dialog.show();
        child<QCheckBox>(&dialog, "cbKlients")->setChecked(true);
        child<widgets::DbLookupBox>(&dialog, "dblcbAtlKlients")->setKeyValue(10);
        child<QCheckBox>(&dialog, "cbVeids")->setChecked(true);
        child<QCheckBox>(&dialog, "cbIenakosais")->setChecked(true);
        child<QCheckBox>(&dialog, "cbIzejosais")->setChecked(true);
        child<QPushButton>(&dialog, "bbAtlasit")->click();
        return dialog.result();
    };
    trigger("tbFilter");
    QList<int> keys = listed();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<int>{101, 102}));
    // The chosen client is stored in the database's "DokAtlase" section.
    EXPECT_EQ(settings::ReadSettingInt("isklient", settings::DatabaseSection("DokAtlase")), 10);
    // The next showing lists with the stored choices.
    window->close();
    // After reopening, the same stored choices filter the list again.
    window->show();
    keys = listed();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<int>{101, 102}));
}

TEST_F(DocumentRegister, OneDocumentForDataManagement) {
    open();
    // OpenOnDocument narrows the list to the one document and shows its receipt date.
    window->OpenOnDocument(104);
    EXPECT_EQ(listed(), QList<int>{104});
    EXPECT_EQ(child<QLineEdit>(window.get(), "meSanDatums")->text(), "06.03.2024");
    // "Dok. saistība" goes to data management on this document.
    kit::RecordRef asked;
    // The callback captures the RecordRef sent to data management. It should carry key 104, kind
    // "DR" and the day the receipt field shows.
    navigation.dataManagement = [&](const kit::RecordRef& r) { asked = r; };
    window->UpdateCommands();
    trigger("ToolButton1");
    EXPECT_EQ(asked.isn, 104);
    EXPECT_EQ(asked.kind, "DR");
    EXPECT_EQ(asked.from, QDate(2024, 3, 6));
}

TEST_F(DocumentRegister, CommandsFollowTheRights) {
    // The form is built by hand because the rights must change between Fill and construction.
    Fill();
    app.session().IsAdmin = false;
    app.session().RightsMatrix.ParseRights({}, false);
    data = std::make_unique<TDokRegData>(db());
    window = std::make_unique<TDokRegForm>(*data, app, &navigation);
    window->show();
    EXPECT_FALSE(child<QAction>(window.get(), "tbNew")->isEnabled());
    EXPECT_FALSE(child<QAction>(window.get(), "tbPrint")->isEnabled());
    // Calling NewDocument directly is refused with a message too, so the rights check does not
    // rest only on the disabled action.
    window->Commands().NewDocument();
    EXPECT_FALSE(list().isEditing());
    EXPECT_FALSE(dialogs.messages.empty());
}

}  // namespace
