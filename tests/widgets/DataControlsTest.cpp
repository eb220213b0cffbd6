// Data-aware controls on a real database under the offscreen platform,
// driven as a user would: typing, clicking, choosing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "data/Dataset.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbMemo.h"
#include "widgets/DbRadioGroup.h"
#include "widgets/DbTextCombo.h"
#include "widgets/Dialogs.h"

using dx::data::Dataset;
using dx::data::DatasetState;
using dx::db::Statement;
using namespace dx::widgets;

namespace {

// Types any text, Latvian letters included (QTest's key clicks know ASCII only).
void typeText(QWidget* widget, const QString& text) {
    // Each character is sent as a press and a release with key code 0 and the character as the
    // event text, so the widget acts on the text alone.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Each test gets its own database file with a client table T_KL and a record table T_REC, an open
// dataset over each, and a DialogRecorder whose messages the tests read.
class DataControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        // NAME VARCHAR(10) limits typing, and QTY's CHECK makes the server refuse a negative on
        // save. OBLIG SMALLINT and QTY INTEGER bound pasted numbers, and PIEZ is a text blob with
        // no width.
        Statement(*db, "CREATE TABLE T_KL (ISN INTEGER NOT NULL PRIMARY KEY, GNOS VARCHAR(30))").execute();
        Statement(*db, "CREATE TABLE T_REC (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), LAIKS VARCHAR(10), "
                       "D TIMESTAMP, NOR VARCHAR(1), OBLIG SMALLINT, ISKLIENT INTEGER, PIEZ BLOB SUB_TYPE 1, "
                       "QTY INTEGER CHECK (QTY >= 0), APST SMALLINT)")
            .execute();
        // The tables are committed before any rows are inserted into them.
        db->defaultTransaction().commit();
        // Row 1 fills every column, while row 2 leaves LAIKS, D, PIEZ and APST NULL, so tests
        // reach the empty cases by moving to it.
        for (const char* sql : {
                 "INSERT INTO T_KL VALUES (1, '-')",
                 "INSERT INTO T_KL VALUES (2, 'Alfa SIA')",
                 "INSERT INTO T_KL VALUES (3, 'Beta AS')",
                 "INSERT INTO T_REC VALUES (1, 'Viens', '08:15', '01.02.2024', 'T', 1, 2, 'Teksts', 1, 2)",
                 "INSERT INTO T_REC VALUES (2, 'Divi', NULL, NULL, 'F', 0, 3, NULL, 2, NULL)",
             })
            Statement(*db, sql).execute();
        // commitRetaining makes the rows permanent and keeps the default transaction in use for
        // the datasets opened next.
        db->defaultTransaction().commitRetaining();

        rec = std::make_unique<Dataset>(*db, "T_REC");
        rec->setSelectSql("SELECT * FROM T_REC ORDER BY ISN");
        // The update writes every bound column and finds the row by :OLD_ISN; ISN is declared the
        // key just below.
        rec->setModifySql(
            "UPDATE T_REC SET NAME = :NAME, LAIKS = :LAIKS, D = :D, NOR = :NOR, OBLIG = :OBLIG, "
            "ISKLIENT = :ISKLIENT, PIEZ = :PIEZ, QTY = :QTY, APST = :APST WHERE ISN = :OLD_ISN");
        rec->setKeyFields({"ISN"});
        // The select orders by ISN, so each test starts on row ISN 1, as the first expectations
        // show.
        rec->open();
        klienti = std::make_unique<Dataset>(*db, "T_KL");
        klienti->setSelectSql("SELECT ISN, GNOS FROM T_KL ORDER BY ISN");
        klienti->open();
    }

    // Reads the column with a fresh statement, so tests see what post wrote rather than the
    // dataset's values; column and isn go into the SQL text as given.
    QVariant stored(const QString& column, int isn = 1) {
        return Statement(*db, QString("SELECT %1 FROM T_REC WHERE ISN = %2").arg(column).arg(isn)).scalar();
    }

    dx::test::TestDatabase file;
    std::unique_ptr<dx::db::Database> db;
    std::unique_ptr<Dataset> rec;
    std::unique_ptr<Dataset> klienti;
    DialogRecorder dialogs;
};

}  // namespace

// Binding shows the field and takes the column's width, 10, as maxLength; the first typed key puts
// the dataset into Edit.
TEST_F(DataControlsTest, TypingIntoABoundEditEditsTheField) {
    DbLineEdit edit;
    edit.bind(rec.get(), "NAME");
    EXPECT_EQ(edit.text(), "Viens");
    EXPECT_EQ(edit.maxLength(), 10);

    // Position 5 is after "Viens", so the typed text appends.
    edit.setCursorPosition(5);
    typeText(&edit, QString::fromUtf8("ā1"));
    EXPECT_EQ(rec->state(), DatasetState::Edit);
    EXPECT_EQ(rec->value("NAME").toString(), QString::fromUtf8("Viensā1"));
    rec->post();
    EXPECT_EQ(stored("NAME").toString(), QString::fromUtf8("Viensā1"));

    // An upper-case edit shows and writes its whole text in upper case.
    edit.setUpperCase(true);
    EXPECT_EQ(edit.text(), QString::fromUtf8("VIENSĀ1"));
    // A lower-case ž typed into the upper-case edit reaches the field as Ž.
    typeText(&edit, QString::fromUtf8("ž"));
    EXPECT_EQ(rec->value("NAME").toString(), QString::fromUtf8("VIENSĀ1Ž"));
    rec->cancel();

    // After cancel and next, the edit still shows row 2 in upper case.
    rec->next();
    EXPECT_EQ(edit.text(), "DIVI");

    // A number field takes digits only.
    DbLineEdit qty;
    qty.bind(rec.get(), "QTY");
    qty.selectAll();
    // The x is refused, and 12 replaces the selected 1.
    QTest::keyClicks(&qty, "x12");
    EXPECT_EQ(rec->value("QTY").toInt(), 12);
    rec->cancel();
    // cancel restores both the field and the edit text to row 2's QTY, 2.
    EXPECT_EQ(qty.text(), "2");
}

TEST_F(DataControlsTest, ADatasetThatDoesNotEditByItselfRefusesTyping) {
    // With auto edit off, the edit is read-only and a click on the check box changes nothing, so
    // the dataset stays in Browse.
    rec->setAutoEdit(false);
    DbLineEdit edit;
    edit.bind(rec.get(), "NAME");
    DbCheckBox box;
    box.bind(rec.get(), "OBLIG");
    EXPECT_TRUE(edit.isReadOnly());
    QTest::keyClicks(&edit, "zz");
    box.click();
    EXPECT_EQ(rec->state(), DatasetState::Browse);
    EXPECT_EQ(edit.text(), "Viens");
    EXPECT_TRUE(box.isChecked());

    rec->edit();  // the window starts editing; now typing goes in
    EXPECT_FALSE(edit.isReadOnly());
    // end(false) moves the cursor after the text without selecting, so zz appends.
    edit.end(false);
    QTest::keyClicks(&edit, "zz");
    EXPECT_EQ(rec->value("NAME").toString(), "Vienszz");
    rec->cancel();
    // After cancel, the edit is read-only again and shows the stored name.
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.text(), "Viens");
}

TEST_F(DataControlsTest, AListOfSuggestionsPicksNothingWhileTheFieldCannotChange) {
    rec->setAutoEdit(false);
    DbTextCombo combo;
    combo.bind(rec.get(), "NAME");
    combo.setEntries({"Viens", "Divi", "Trīs"});
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    // While the field cannot change, the popup does not open, and neither Down nor a wheel notch
    // moves the choice.
    combo.showPopup();
    EXPECT_FALSE(combo.view()->isVisible());
    QTest::keyClick(&combo, Qt::Key_Down);
    // An angle delta of -120 on the y axis is one wheel notch down, sent at (5, 5) inside the
    // combo.
    QWheelEvent wheel(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &wheel);
    EXPECT_EQ(combo.currentText(), "Viens");
    EXPECT_EQ(rec->state(), DatasetState::Browse);

    rec->edit();  // while editing, the same keys pick: the first entry, then the next
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(rec->value("NAME").toString(), "Divi");
    rec->cancel();
}

// LAIKS uses a time mask: a stored time shows as is, and NULL shows as placeholders.
TEST_F(DataControlsTest, TheTimeMaskReadsBlanksWhenEmpty) {
    DbTimeEdit time;
    time.bind(rec.get(), "LAIKS");
    EXPECT_EQ(time.displayText(), "08:15");
    rec->next();  // LAIKS is null
    EXPECT_EQ(time.displayText(), "__:__");
    // maskedValue turns the placeholders into blanks, giving the blank-time form "  :  ".
    EXPECT_EQ(maskedValue(time.displayText(), time.editMask()), "  :  ");

    time.home(false);
    QTest::keyClicks(&time, "0930");
    EXPECT_EQ(rec->value("LAIKS").toString(), "09:30");
    time.selectAll();
    QTest::keyClick(&time, Qt::Key_Delete);
    // Deleting everything stores the blank-time text, not NULL, and post writes it that way.
    EXPECT_EQ(rec->value("LAIKS").toString(), "  :  ");
    rec->post();
    EXPECT_EQ(stored("LAIKS", 2).toString(), "  :  ");
}

TEST_F(DataControlsTest, TheDateEditWritesWholeDatesAndEmptiness) {
    DbDateEdit date;
    date.bind(rec.get(), "D");
    EXPECT_EQ(date.displayText(), "01.02.2024");
    // Deleting the whole date makes the field NULL.
    date.selectAll();
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_TRUE(rec->value("D").isNull());
    date.home(false);
    // Typed digits fill the mask from the left; five digits leave the year incomplete, so the
    // field stays NULL.
    QTest::keyClicks(&date, "05032");
    EXPECT_TRUE(rec->value("D").isNull());  // not a whole date yet
    QTest::keyClicks(&date, "0");  // a two-digit year is of this century
    EXPECT_EQ(rec->value("D").toDateTime(), QDateTime(QDate(2020, 3, 5), QTime(0, 0)));
    // Two more digits complete the four-digit year, turning 20 into 2024.
    QTest::keyClicks(&date, "24");
    EXPECT_EQ(rec->value("D").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));

    date.home(false);
    QTest::keyClicks(&date, "31");  // 31.03.2024 is a date, 31.02 would not be
    EXPECT_EQ(rec->value("D").toDateTime().date(), QDate(2024, 3, 31));
    date.setCursorPosition(3);
    // Cursor position 3 is the month's first digit. Typing 02 gives 31.02.2024, which is no date,
    // so the field keeps 31.03.2024 and shownDate is invalid.
    QTest::keyClicks(&date, "02");
    EXPECT_EQ(rec->value("D").toDateTime().date(), QDate(2024, 3, 31));
    EXPECT_FALSE(date.shownDate().toDate().isValid());
    // Leaving the field keeps what was typed; the save is refused naming the
    // field, and the record stays in editing.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&date, &out);
    EXPECT_EQ(date.displayText(), "31.02.2024");
    // post checks the shown text and throws DataError; with no label, the message names the field,
    // D.
    try {
        rec->post();
        FAIL() << "31.02.2024 was saved as " << qPrintable(stored("D", 2).toString());
    } catch (const dx::data::DataError& e) {
        EXPECT_EQ(e.message(), "Laukā \"D\" ievadītais datums 31.02.2024 neeksistē.");
    }
    EXPECT_EQ(rec->state(), DatasetState::Edit);
    rec->cancel();
    // cancel shows the record's date again.
    EXPECT_EQ(date.displayText(), "01.02.2024");
}

TEST_F(DataControlsTest, ATypedDateIsTakenWholeAsTyped) {
    // A form row names the field in the messages.
    QWidget form;
    // The date sits in a form row, so its messages use the row's label without the colon.
    auto* rows = new QFormLayout(&form);
    auto* date = new DbDateEdit(&form);
    rows->addRow("Izp. datums:", date);
    date->bind(rec.get(), "D");  // 01.02.2024
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* other = new QLineEdit(&form);
    rows->addRow("Cits:", other);
    const auto typeInto = [&](const QString& keys) {
        // Coming from another field, a click anywhere in the date selects it whole.
        other->setFocus();
        QApplication::processEvents();
        // Focus goes to the other field first and events are processed, so the click near the
        // date's right edge counts as entering it and selects the whole text.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(date, keys);
    };
    // Day and month may have one digit, / separates like a point, and a two-digit year means 20xx.
    // An impossible date, a year outside 2000–2099 or an incomplete date is refused on post with
    // its own message; the incomplete one shows the mask with its placeholders.
    struct Case {
        const char* typed;
        QDate stored;         // invalid: refused
        const char* refusal;  // the message of a refusal
    } const cases[] = {
        {"20.01.2027", {2027, 1, 20}, ""},
        {"5.3.2026", {2026, 3, 5}, ""},
        {"05/03/26", {2026, 3, 5}, ""},
        {"31.12.10", {2010, 12, 31}, ""},
        {"31.02.2026", {}, "Laukā \"Izp. datums\" ievadītais datums 31.02.2026 neeksistē."},
        {"01.01.1026",
         {},
         "Laukā \"Izp. datums\" gadam jābūt no 2000 līdz 2099 (ievadīts 01.01.1026)."},
        {"1.1.", {}, "Laukā \"Izp. datums\" datums nav ievadīts pilnībā: 1_.1_.____."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(QString::fromLatin1(c.typed));
        // An accepted date must be in the field, pass post and reach the database. A refused one
        // must throw and leave the record in Edit, and it is cancelled before the next case.
        if (c.stored.isValid()) {
            EXPECT_EQ(rec->value("D").toDateTime().date(), c.stored);
            EXPECT_NO_THROW(rec->post());
            EXPECT_EQ(stored("D").toDateTime().date(), c.stored);
        } else {
            try {
                rec->post();
                ADD_FAILURE() << "saved as " << qPrintable(stored("D").toString());
            } catch (const dx::data::DataError& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            }
            EXPECT_EQ(rec->state(), DatasetState::Edit);
            rec->cancel();
        }
    }
    // A date sharing its form row with a time is named by the row's caption.
    auto* when = new QHBoxLayout;
    auto* dateBesideTime = new DbDateEdit(&form);
    when->addWidget(dateBesideTime);
    when->addWidget(new QLineEdit(&form));
    rows->addRow("Datums, laiks:", when);
    dateBesideTime->bind(rec.get(), "D");
    // typeInto captured date by reference, so it now types into the date beside the time.
    date = dateBesideTime;
    typeInto("31.02.2026");
    try {
        rec->post();
        ADD_FAILURE() << "saved";
    } catch (const dx::data::DataError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Laukā \"Datums, laiks\" ievadītais datums "
                                                 "31.02.2026 neeksistē."));
    }
    rec->cancel();
}

TEST_F(DataControlsTest, ACheckBoxWritesItsStoredValues) {
    struct Case {
        const char* field;
        QVariant checked, unchecked;
    };
    // NOR stores T/F and OBLIG 1/0, and setValues comes before bind so the box reads the field
    // with those values. Row 1 holds the checked value and row 2 the unchecked one, so each click
    // writes the opposite.
    for (const Case& c : {Case{"NOR", "T", "F"}, Case{"OBLIG", 1, 0}}) {
        SCOPED_TRACE(c.field);
        rec->first();
        DbCheckBox box;
        box.setValues(c.checked, c.unchecked);
        box.bind(rec.get(), c.field);
        EXPECT_TRUE(box.isChecked());
        box.click();
        EXPECT_FALSE(box.isChecked());
        rec->post();
        // sameValue compares across types, as 1 and "1" below show, so the stored value need not
        // have the QVariant's type.
        EXPECT_TRUE(DbCheckBox::sameValue(stored(c.field), c.unchecked));
        rec->next();
        EXPECT_FALSE(box.isChecked());
        box.click();
        rec->post();
        EXPECT_TRUE(DbCheckBox::sameValue(stored(c.field, 2), c.checked));
    }
    // Text flags compare without case; a value that is neither shows unchecked.
    EXPECT_TRUE(DbCheckBox::sameValue("t", "T"));
    EXPECT_TRUE(DbCheckBox::sameValue(1, "1"));
    // NULL never matches 0.
    EXPECT_FALSE(DbCheckBox::sameValue(QVariant(), 0));
}

TEST_F(DataControlsTest, ALookupBoxWritesTheKeyAndClearsToNothingChosen) {
    DbLookupBox box;
    // The list shows GNOS and writes ISN; binding moves the list dataset to the row of the key
    // shown, 2.
    box.setList(klienti.get(), "ISN", "GNOS");
    box.bind(rec.get(), "ISKLIENT");
    EXPECT_EQ(box.currentText(), "Alfa SIA");
    EXPECT_EQ(klienti->value("ISN").toInt(), 2);  // the list follows the key shown

    QSignalSpy chosen(&box, &DbLookupBox::keyChosen);
    box.setFocus();
    // Down takes the next row: it writes that row's key 3, moves the list dataset there and emits
    // keyChosen once.
    QTest::keyClick(&box, Qt::Key_Down);  // the next client, as from the drop-down
    EXPECT_EQ(rec->value("ISKLIENT").toInt(), 3);
    EXPECT_EQ(klienti->value("GNOS").toString(), "Beta AS");
    EXPECT_EQ(chosen.count(), 1);

    // Delete clears the choice: the field becomes NULL, no index is current and keyValue reports
    // -1.
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_TRUE(rec->value("ISKLIENT").isNull());
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.keyValue(), QVariant(-1));
    rec->post();
    EXPECT_TRUE(stored("ISKLIENT").isNull());

    // A key no row has shows nothing chosen.
    rec->edit();
    // Key 99 has no row in T_KL, so nothing is chosen.
    rec->setValue("ISKLIENT", 99);
    EXPECT_EQ(box.currentIndex(), -1);
    rec->cancel();

    // Without a field the box keeps the key; cleared it holds -1.
    DbLookupBox free;
    free.setList(klienti.get(), "ISN", "GNOS");
    EXPECT_EQ(free.keyValue(), QVariant(-1));
    // An unbound box starts at -1. setKeyValue shows the matching row's text, and clearChoice goes
    // back to -1.
    free.setKeyValue(3);
    EXPECT_EQ(free.currentText(), "Beta AS");
    free.clearChoice();
    EXPECT_EQ(free.keyValue(), QVariant(-1));
    EXPECT_EQ(free.currentIndex(), -1);
}

TEST_F(DataControlsTest, RadioGroupAndMemoFollowTheirFields) {
    DbRadioGroup group;
    group.setObjectName("rgApst");
    // Item i stores value i, and the buttons are named after the group, rgApst_0 to rgApst_2.
    group.setItems({"Nav apstrādāts", "Aizsūtīts klientam", "Klients akceptēja"}, {0, 1, 2});
    group.bind(rec.get(), "APST");
    // Row 1 has APST 2, so the third button is checked.
    EXPECT_EQ(group.checkedIndex(), 2);
    group.findChild<QRadioButton*>("rgApst_1")->click();
    EXPECT_EQ(rec->value("APST").toInt(), 1);
    rec->post();
    EXPECT_EQ(stored("APST").toInt(), 1);
    rec->next();  // APST is null: no button
    EXPECT_EQ(group.checkedIndex(), -1);

    DbMemo memo;
    memo.bind(rec.get(), "PIEZ");
    EXPECT_EQ(memo.toPlainText(), "");
    QTest::keyClicks(memo.viewport(), "x");  // keys go to the editor itself
    QTest::keyClicks(&memo, "Rinda");
    // Both key runs reach the field, so it holds the memo's whole text, which starts empty because
    // PIEZ is NULL on row 2.
    EXPECT_EQ(rec->value("PIEZ").toString(), memo.toPlainText());
    EXPECT_TRUE(memo.toPlainText().endsWith("Rinda"));
    rec->post();
    EXPECT_EQ(stored("PIEZ", 2).toString(), memo.toPlainText());
    // prior returns to row 1 and its stored text.
    rec->prior();
    EXPECT_EQ(memo.toPlainText(), "Teksts");
}

TEST_F(DataControlsTest, ANumberTheColumnCannotHoldIsRefusedWithAMessageAndTheOldValueStays) {
    // With a display label set, OBLIG's messages name Kilometri instead of the field.
    rec->setDisplayLabel("OBLIG", "Kilometri");
    const struct {
        const char* field;
        const char* pasted;
        const char* named;  // in the message
        const char* old;
    } cases[] = {
        {"QTY", "2147483648", "QTY", "1"},  // one past INTEGER
        {"QTY", "4294967297", "QTY", "1"},  // 1 once cut to 32 bits
        {"QTY", "-99999999999999999999", "QTY", "1"},
        {"OBLIG", "40000", "Kilometri", "1"},  // past SMALLINT
    };
    // Each paste of a number the column cannot hold shows one message and leaves both the edit and
    // the field at the old value 1. 4294967297 is 2^32 + 1, which would read as 1 if cut to 32
    // bits, so the range is checked on the whole number.
    for (const auto& c : cases) {
        dialogs.messages.clear();
        DbLineEdit edit;
        edit.bind(rec.get(), c.field);
        edit.selectAll();
        QApplication::clipboard()->setText(c.pasted);
        edit.paste();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.pasted;
        EXPECT_EQ(
            dialogs.lastText(),
            QString::fromUtf8("Lauka \"%1\" vērtība ir ārpus pieļaujamā diapazona.").arg(c.named));
        EXPECT_EQ(edit.text(), c.old) << c.pasted;
        EXPECT_EQ(rec->value(c.field).toString(), c.old) << c.pasted;
        rec->cancel();
    }
    // Typed digit by digit, the refusal comes with the digit that no longer fits.
    dialogs.messages.clear();
    DbLineEdit km;
    km.bind(rec.get(), "OBLIG");
    km.selectAll();
    // SMALLINT holds up to 32767, so 3276 fits but the final 8 would make 32768. Only that digit
    // is refused, with one message, and 3276 is saved.
    QTest::keyClicks(&km, "32768");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(km.text(), "3276");
    rec->post();
    EXPECT_EQ(stored("OBLIG").toInt(), 3276);
}

TEST_F(DataControlsTest, TextEditsTakeAtMostTheColumnsWidth) {
    // NAME is VARCHAR(10).
    DbLineEdit line;
    line.bind(rec.get(), "NAME");
    line.selectAll();
    // Only the first 10 characters are taken.
    QTest::keyClicks(&line, "Divpadsmit zimes");
    EXPECT_EQ(rec->value("NAME").toString(), "Divpadsmit");
    rec->cancel();

    DbMemo memo;
    memo.bind(rec.get(), "NAME");
    memo.selectAll();
    QTest::keyClicks(&memo, "Divpadsmit zimes");
    EXPECT_EQ(memo.toPlainText(), "Divpadsmit");
    EXPECT_EQ(rec->value("NAME").toString(), "Divpadsmit");
    // A paste in the middle loses its own end, not the text after it.
    memo.selectAll();
    QTest::keyClick(&memo, Qt::Key_Delete);
    QTest::keyClicks(&memo, "abcd");
    memo.moveCursor(QTextCursor::Start);
    // Inserting 10 characters before abcd leaves room for only 6. So 012345 goes in, abcd is kept,
    // and the cursor stands after the inserted part.
    memo.insertPlainText("0123456789");
    EXPECT_EQ(memo.toPlainText(), "012345abcd");
    EXPECT_EQ(rec->value("NAME").toString(), "012345abcd");
    EXPECT_EQ(memo.textCursor().position(), 6);
    rec->post();
    EXPECT_EQ(stored("NAME").toString(), "012345abcd");
    // Cutting a text to width shows no message.
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());

    // A blob has no width.
    const QString longText(5000, QChar('x'));
    // Rebinding the memo to the blob field lifts the limit, so all 5000 characters go in.
    memo.bind(rec.get(), "PIEZ");
    memo.selectAll();
    memo.insertPlainText(longText);
    EXPECT_EQ(rec->value("PIEZ").toString(), longText);
}

TEST_F(DataControlsTest, AServerErrorOnSaveIsShownAndNothingTypedIsLost) {
    DbLineEdit qty;
    qty.bind(rec.get(), "QTY");
    DbLineEdit name;
    name.bind(rec.get(), "NAME");
    name.selectAll();
    QTest::keyClicks(&name, "Jauns");
    qty.selectAll();
    QTest::keyClicks(&qty, "-4");
    // -4 breaks QTY's CHECK. TryDataAction catches the server error, shows one message that starts
    // with "Sistēmas kļūda: " followed by the error's text, and returns false.
    EXPECT_FALSE(TryDataAction(nullptr, [&] { rec->post(); }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: "));
    EXPECT_GT(dialogs.lastText().size(), QString("Sistēmas kļūda: ").size());
    // The failed post leaves the record in Edit with both typed values in place.
    EXPECT_EQ(rec->state(), DatasetState::Edit);
    EXPECT_EQ(name.text(), "Jauns");
    EXPECT_EQ(qty.text(), "-4");

    qty.selectAll();
    QTest::keyClicks(&qty, "4");
    // With 4 the check passes, so the same call now saves and returns true.
    EXPECT_TRUE(TryDataAction(nullptr, [&] { rec->post(); }));
    EXPECT_EQ(stored("NAME").toString(), "Jauns");
}

TEST_F(DataControlsTest, AGridSelectsTheCurrentRowAndReportsTitleClicks) {
    DbGrid grid;
    grid.setObjectName("grRec");
    grid.setColumns({"ISN", "NAME", "NOR"});
    // The styler runs for each row with that row's number; only rows whose NOR is T get a
    // background, and the others report none.
    grid.setRowStyler([this](int row, dx::data::RowStyle& style) {
        if (rec->value(row, "NOR").toString() == "T") style.background = Qt::yellow;
    });
    grid.setDataset(rec.get());
    grid.resize(400, 200);
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    EXPECT_FALSE(grid.model()->data(grid.model()->index(1, 1), Qt::BackgroundRole).isValid());

    const QRect second = grid.visualRect(grid.model()->index(1, 1));
    // A click on a row's cell moves the dataset to that row, and moving the dataset moves the
    // grid.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(rec->currentRow(), 1);
    rec->first();
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // While a row is edited, the grid cannot leave it.
    rec->edit();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(rec->currentRow(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    rec->cancel();

    // A click on a column title emits titleClicked with that column's field name.
    QSignalSpy titles(&grid, &DbGrid::titleClicked);
    const QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), "NAME");
}

TEST_F(DataControlsTest, AGridsColumnLayoutIsSavedAndRestored) {
    // ScopedSettings holds the layouts saved in this test; all three grids share the object name
    // grRec.
    dx::test::ScopedSettings store;
    {
        DbGrid grid;
        grid.setObjectName("grRec");
        grid.setColumns({"ISN", "NAME", "NOR", "QTY"});
        grid.setDataset(rec.get());
        QHeaderView* h = grid.horizontalHeader();
        h->moveSection(h->visualIndex(3), 0);  // QTY first
        h->resizeSection(0, 177);              // ISN wider (NAME, the last shown, fills the rest)
        h->setSectionHidden(2, true);         // NOR hidden
        grid.datasetModel()->setHeaderData(1, Qt::Horizontal, "Nosaukums");
        // The order, widths, hidden columns and titles set above are saved.
        grid.saveLayout();
    }
    DbGrid restored;
    restored.setObjectName("grRec");
    restored.setColumns({"ISN", "NAME", "NOR", "QTY"});
    restored.setDataset(rec.get());
    // A grid with the same name and columns gets all four back.
    restored.restoreLayout();
    const QHeaderView* h = restored.horizontalHeader();
    EXPECT_EQ(h->logicalIndex(0), 3);
    EXPECT_EQ(h->sectionSize(0), 177);
    EXPECT_TRUE(h->isSectionHidden(2));
    EXPECT_EQ(restored.model()->headerData(1, Qt::Horizontal).toString(), "Nosaukums");

    // A layout stored for another column set is left alone.
    DbGrid other;
    other.setObjectName("grRec");
    other.setColumns({"ISN", "NAME"});
    other.setDataset(rec.get());
    other.restoreLayout();
    // Its columns keep their own order and visibility.
    EXPECT_EQ(other.horizontalHeader()->logicalIndex(0), 0);
    EXPECT_FALSE(other.horizontalHeader()->isSectionHidden(1));
}

TEST_F(DataControlsTest, AGridKeepsRoomForLongerNumbersFurtherDownItsList) {
    Statement(*db, "CREATE TABLE T_NUM (ISN INTEGER NOT NULL PRIMARY KEY, NUMURS VARCHAR(15))")
        .execute();
    db->defaultTransaction().commitRetaining();
    Statement insert(*db, "INSERT INTO T_NUM VALUES (:ISN, :NUMURS)");
    // Rows 55 to 60 hold 55×20 = 1100 to 60×20 = 1200, longer than the 1 to 54 before them.
    for (int i = 1; i <= 60; ++i) {
        // 1 … 54, then 1100 … 1200
        insert.set("ISN", i).set("NUMURS", QString::number(i < 55 ? i : i * 20)).execute();
    }
    Dataset numbers(*db, "T_NUM");
    numbers.setSelectSql("SELECT ISN, NUMURS FROM T_NUM ORDER BY ISN");
    DbGrid grid;
    grid.setColumns({"NUMURS"});
    grid.setDataset(&numbers);
    grid.setColumnTitle("NUMURS", "Nr");
    grid.horizontalHeader()->setMinimumSectionSize(10);  // as narrow as the texts allow
    grid.resize(400, 300);
    grid.show();
    numbers.open();  // the columns fit the first list shown
    QApplication::processEvents();
    ASSERT_GT(grid.model()->rowCount(), 55);
    // IsCut reports a cell whose text does not fit its column; every row must fit, the four-digit
    // ones further down included.
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        EXPECT_FALSE(IsCut(grid, grid.model()->index(r, 0)))
            << qPrintable(grid.model()->index(r, 0).data().toString());
}

TEST_F(DataControlsTest, ARememberedNarrowColumnWidensToItsValuesAndTheLastFillsTheGrid) {
    dx::test::ScopedSettings store;
    {
        DbGrid grid;
        grid.setObjectName("grNarrow");
        grid.setColumns({"ISN", "NAME", "LAIKS"});
        grid.setDataset(rec.get());
        grid.horizontalHeader()->setMinimumSectionSize(5);
        grid.horizontalHeader()->resizeSection(1, 8);  // a width left from another list
        grid.saveLayout();
    }
    rec->close();
    DbGrid grid;
    grid.setObjectName("grNarrow");
    grid.setColumns({"ISN", "NAME", "LAIKS"});
    grid.setDataset(rec.get());
    grid.horizontalHeader()->setMinimumSectionSize(5);
    // The saved 8-pixel width is restored, and the column then widens to fit its values once the
    // dataset opens.
    grid.restoreLayout();
    grid.resize(600, 200);
    grid.show();
    rec->open();
    QApplication::processEvents();
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        EXPECT_FALSE(IsCut(grid, grid.model()->index(r, 1)))
            << qPrintable(grid.model()->index(r, 1).data().toString());
    const QHeaderView* h = grid.horizontalHeader();
    const int last = h->logicalIndex(h->count() - 1);
    // The last visual column's right edge meets the viewport's, so that column fills the grid.
    EXPECT_EQ(h->sectionViewportPosition(last) + h->sectionSize(last), grid.viewport()->width());
}

TEST_F(DataControlsTest, AnEmptyListsTitlesAreNotCut) {
    Dataset none(*db, "T_REC");
    none.setSelectSql("SELECT ISN, NAME FROM T_REC WHERE ISN < 0");
    DbGrid grid;
    grid.setColumns({"ISN", "NAME"});
    grid.setColumnTitle("ISN", "Iekārtas nosaukums");
    grid.setColumnTitle("NAME", "S/N");
    grid.setDataset(&none);
    grid.horizontalHeader()->setMinimumSectionSize(5);
    grid.horizontalHeader()->resizeSection(0, 20);  // narrower than its title
    grid.resize(600, 200);
    grid.show();
    none.open();
    QApplication::processEvents();
    const QFontMetrics titles(grid.horizontalHeader()->font());
    // With no rows, the width comes from the title: the first column grows from 20 pixels to at
    // least its title's width.
    EXPECT_GE(grid.horizontalHeader()->sectionSize(0),
              titles.horizontalAdvance("Iekārtas nosaukums"));
}
