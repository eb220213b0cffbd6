// Dataset against a real embedded database: reading, the editing cycle,
// keys of new rows, server errors, refreshing, hooks and master-detail.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <stdexcept>

#include "data/Dataset.h"
#include "data/NewKeys.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/CommitRefusal.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using dx::data::DataError;
using dx::data::Dataset;
using dx::data::DatasetEvent;
using dx::data::DatasetState;
using dx::db::DbError;
using dx::db::Statement;

namespace {

// The item select, with GRUPA joined from T_GROUP. items() marks this join column read-only.
const char kItemSelect[] =
    "SELECT T_ITEM.*, T_GROUP.GNOS GRUPA FROM T_ITEM JOIN T_GROUP ON T_GROUP.ISN = T_ITEM.ISGROUP";

// Each test gets three groups and three items, and a generator set to 3. A trigger takes the next
// generator value when ISN is null or not positive. The check on QTY refuses negatives, which
// tests use to make the server reject a write.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        for (const char* ddl : {
                 "CREATE TABLE T_GROUP (ISN INTEGER NOT NULL PRIMARY KEY, GNOS VARCHAR(30))",
                 "CREATE TABLE T_ITEM (ISN INTEGER NOT NULL PRIMARY KEY, ISGROUP INTEGER, NAME VARCHAR(30), "
                 "QTY INTEGER CHECK (QTY >= 0), PRICE DOUBLE PRECISION, D TIMESTAMP, NOTE BLOB SUB_TYPE 1, "
                 "EXTRA VARCHAR(20))",
                 "CREATE GENERATOR T_ITEMGEN",
                 "CREATE TRIGGER T_ITEM_BI FOR T_ITEM BEFORE INSERT AS BEGIN "
                 "IF (NEW.ISN IS NULL OR NEW.ISN <= 0) THEN NEW.ISN = GEN_ID(T_ITEMGEN, 1); END",
             })
            run(ddl);
        db->defaultTransaction().commit();
        run("INSERT INTO T_GROUP VALUES (1, 'Alfa')");
        run("INSERT INTO T_GROUP VALUES (2, 'Beta')");
        run("INSERT INTO T_GROUP VALUES (3, 'Gamma')");
        run("INSERT INTO T_ITEM VALUES (1, 1, 'Pirmais', 5, 1.5, '10.01.2024', 'Piezīme', 'x')");
        run("INSERT INTO T_ITEM VALUES (2, 1, 'Otrais', 3, 2.25, '11.01.2024', NULL, 'y')");
        run("INSERT INTO T_ITEM VALUES (3, 2, 'Trešais', 0, NULL, NULL, NULL, 'z')");
        // Sets the generator to the highest stored key, so the trigger's next key is 4.
        run("SET GENERATOR T_ITEMGEN TO 3");
        // commitRetaining makes the rows visible to other connections and keeps the default
        // transaction open for the test's own statements.
        db->defaultTransaction().commitRetaining();
    }

    void run(const QString& sql) { Statement(*db, sql).execute(); }
    QVariant scalar(const QString& sql) { return Statement(*db, sql).scalar(); }

    // The item list with all four write statements, as a data module sets it up.
    std::unique_ptr<Dataset> items(const QString& where = " ORDER BY T_ITEM.ISN") {
        auto ds = std::make_unique<Dataset>(*db, "T_ITEM");
        // The default tail orders by key, so row r holds ISN r+1: Pirmais, Otrais, Trešais.
        ds->setSelectSql(kItemSelect + where);
        // The modify statement writes only ISN, ISGROUP, NAME, QTY and NOTE. It finds the row by
        // OLD_ISN, so a post that changes the key still reaches the stored row.
        ds->setModifySql(
            "UPDATE T_ITEM SET ISN = :ISN, ISGROUP = :ISGROUP, NAME = :NAME, QTY = :QTY, NOTE = :NOTE "
            "WHERE ISN = :OLD_ISN");
        // The insert leaves ISN to the trigger and reads it back through RETURNING.
        ds->setInsertSql(
            "INSERT INTO T_ITEM (ISGROUP, NAME, QTY, NOTE) VALUES (:ISGROUP, :NAME, :QTY, :NOTE) RETURNING ISN");
        ds->setDeleteSql("DELETE FROM T_ITEM WHERE ISN = :OLD_ISN");
        // The one-row select by key, used to read a row again after a post and by refreshRecord.
        ds->setRefreshSql(QString(kItemSelect) + " WHERE T_ITEM.ISN = :ISN");
        ds->setKeyFields({"ISN"});
        ds->setReadOnly("GRUPA");
        return ds;
    }

    dx::test::TestDatabase file;
    std::unique_ptr<dx::db::Database> db;
};

}  // namespace

// The select names NAME twice, and the second becomes NAME_1. setFieldOrder puts the listed fields
// first, including the calculated Total, and the rest follow in select order. Field lookup ignores
// case, and an unknown name throws DataError.
TEST_F(DatasetTest, FieldsComeFromTheStatementWithTheirSettings) {
    Dataset ds(*db, "T");
    ds.setSelectSql("SELECT ISN, NAME, PRICE, D, NOTE, NAME FROM T_ITEM");
    ds.addCalculatedField("Total", dx::db::FieldType::Double);
    ds.setFieldOrder({"NAME", "Total", "ISN"});
    ds.setDisplayFormat("PRICE", "#0.00");
    ds.setRequired("ISN");
    ds.prepare();

    EXPECT_EQ(ds.fieldNames(), QStringList({"NAME", "Total", "ISN", "PRICE", "D", "NOTE", "NAME_1"}));
    EXPECT_EQ(ds.field("name").type, dx::db::FieldType::Text);
    EXPECT_EQ(ds.field("NAME").size, 30);
    EXPECT_TRUE(ds.field("total").calculated);
    EXPECT_EQ(ds.field("D").type, dx::db::FieldType::Timestamp);
    EXPECT_EQ(ds.field("NOTE").type, dx::db::FieldType::TextBlob);
    EXPECT_TRUE(ds.field("ISN").required);
    EXPECT_EQ(ds.field("PRICE").displayFormat, "#0.00");
    EXPECT_THROW(ds.field("NOPE"), DataError);

    // The parameter is set as "isn" and still binds :ISN.
    ds.setSelectSql("SELECT ISN, NAME, PRICE, D, NOTE, NAME FROM T_ITEM WHERE ISN = :ISN");
    ds.setParam("isn", 2);
    ds.open();
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value("NAME").toString(), "Otrais");
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("PRICE")), "2.25");
    EXPECT_EQ(ds.value("D").toDateTime(), QDateTime(QDate(2024, 1, 11), QTime(0, 0)));
}

// EXTRA and PRICE change only in the row; the modify statement leaves them out, so the server
// keeps 'y' and 2.25. QTY given as the text "7" is stored as the integer 7.
TEST_F(DatasetTest, EditAndPostWritesExactlyTheWrittenColumns) {
    auto ds = items();
    ds->open();
    ASSERT_TRUE(ds->locate("ISN", 2));
    ds->edit();
    ds->setValue("NAME", QString::fromUtf8("Ūdens sūknis"));
    ds->setValue("QTY", "7");
    ds->setValue("NOTE", "Jauna piezīme");
    ds->setValue("EXTRA", "changed");  // not among the written columns
    ds->setValue("PRICE", 99.0);        // nor this one
    EXPECT_TRUE(ds->isModified());
    ds->post();

    EXPECT_EQ(ds->state(), DatasetState::Browse);
    Statement row(*db, "SELECT NAME, QTY, NOTE, EXTRA, PRICE FROM T_ITEM WHERE ISN = 2");
    row.execute();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value("NAME").toString(), QString::fromUtf8("Ūdens sūknis"));
    EXPECT_EQ(row.value("QTY").toInt(), 7);
    EXPECT_EQ(row.value("NOTE").toString(), QString::fromUtf8("Jauna piezīme"));
    EXPECT_EQ(row.value("EXTRA").toString(), "y");
    EXPECT_DOUBLE_EQ(row.value("PRICE").toDouble(), 2.25);
    row.close();
    // The row was read again after the post, so it shows what the server holds.
    EXPECT_EQ(ds->value("EXTRA").toString(), "y");

    // A changed key is found through the old one.
    ds->edit();
    // The post sets ISN 20 while its WHERE uses the old key 2, so row 2 is moved, not duplicated.
    ds->setValue("ISN", 20);
    ds->post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM WHERE ISN = 20").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM WHERE ISN = 2").toInt(), 0);
}

TEST_F(DatasetTest, CancelRestoresTheEditedRowAndDropsANewOne) {
    auto ds = items();
    ds->open();
    ASSERT_TRUE(ds->locate("ISN", 2));
    ds->edit();
    ds->setValue("NAME", "Cits");
    ds->setValue("QTY", QVariant());
    // cancel restores NAME and QTY as they were before edit.
    ds->cancel();
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->value("NAME").toString(), "Otrais");
    EXPECT_EQ(ds->value("QTY").toInt(), 3);

    // append adds the row at the end (index 3 of 4). Its cancel drops it and returns to row 1 (ISN
    // 2), which was current before.
    ds->append();
    EXPECT_EQ(ds->rowCount(), 4);
    EXPECT_EQ(ds->currentRow(), 3);
    ds->setValue("NAME", "Jauns");
    ds->cancel();
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->currentRow(), 1);
    EXPECT_EQ(ds->value("ISN").toInt(), 2);

    // insert puts the empty new row at the current index 1. The row that held ISN 2 comes back
    // there after cancel.
    ds->insert();  // before the current row
    EXPECT_EQ(ds->currentRow(), 1);
    EXPECT_TRUE(ds->value("ISN").isNull());
    ds->cancel();
    EXPECT_EQ(ds->value("ISN").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM").toInt(), 3);
}

// In each case another insert takes a key after the list was read. The new row's key must be the
// generator's current value, larger than the taken one; in the first case the other insert takes 4
// and the new row gets 5. One case reads the key through RETURNING; the other sends ISN in the
// insert and lets UseNewKeys supply it.
TEST_F(DatasetTest, ANewRowLearnsTheKeyTheDatabaseGave) {
    // Another writer takes a key after the list was read: the new key must
    // be the database's, not a guess from the rows this dataset has seen.

    struct Case {
        const char* how;
        bool returning;
    };
    for (const Case c : {Case{"INSERT ... RETURNING", true}, Case{"new key", false}}) {
        SCOPED_TRACE(c.how);
        auto ds = items();
        if (!c.returning) {
            ds->setInsertSql("INSERT INTO T_ITEM (ISN, ISGROUP, NAME, QTY) VALUES (:ISN, :ISGROUP, :NAME, :QTY)");
            dx::data::UseNewKeys(*ds, "T_ITEM", "ISN");
        }
        ds->open();
        const int before = ds->rowCount();
        run("INSERT INTO T_ITEM (ISGROUP, NAME) VALUES (3, 'Cita lietotāja')");
        const int taken = scalar("SELECT MAX(ISN) FROM T_ITEM").toInt();
        ds->append();
        ds->setValue("ISGROUP", 2);
        ds->setValue("NAME", c.how);
        ds->setValue("QTY", 1);
        ds->post();

        const int key = ds->value("ISN").toInt();
        // GEN_ID with step 0 reads the generator without moving it.
        EXPECT_EQ(key, scalar("SELECT GEN_ID(T_ITEMGEN, 0) FROM RDB$DATABASE").toInt());
        EXPECT_GT(key, taken);
        EXPECT_EQ(scalar(QString("SELECT NAME FROM T_ITEM WHERE ISN = %1").arg(key)).toString(), c.how);
        // Read again after the post: the joined column is there.
        EXPECT_EQ(ds->value("GRUPA").toString(), "Beta");
        // The cursor may meet the new row; it is not listed twice.
        ds->fetchAll();
        // fetchAll reads the rest of the cursor. The posted row may come from it again but must be
        // listed once, so the count is the rows read at open plus one.
        EXPECT_EQ(ds->rowCount(), before + 1);
    }
}

// The first WriteRecord is refused on QTY -1 after a key was chosen. The test then stores another
// row under that key and commits. The retry must choose a larger key and store the row under it.
TEST_F(DatasetTest, ANewKeyIsChosenAgainAtEveryAttempt) {
    // A key chosen for a post that failed may be another program's by the
    // next attempt: the row keeps no key of its own between attempts.
    auto ds = items();
    ds->setInsertSql("INSERT INTO T_ITEM (ISN, ISGROUP, NAME, QTY) VALUES (:ISN, :ISGROUP, :NAME, :QTY)");
    dx::data::UseNewKeys(*ds, "T_ITEM", "ISN");
    ds->open();
    ds->append();
    ds->setValue("ISGROUP", 2);
    ds->setValue("NAME", "Otrreiz");
    ds->setValue("QTY", -1);  // the table refuses a negative quantity
    EXPECT_THROW(dx::data::WriteRecord(*ds), DbError);
    // The key chosen for the failed attempt stays readable in the row, so the test can take it.
    const int tried = ds->value("ISN").toInt();
    ASSERT_GT(tried, 3);
    run("INSERT INTO T_ITEM (ISN, ISGROUP, NAME) VALUES (" + QString::number(tried) +
        ", 3, 'Cita programma')");
    db->defaultTransaction().commit();
    ds->setValue("QTY", 1);
    ASSERT_NO_THROW(dx::data::WriteRecord(*ds));
    const int key = ds->value("ISN").toInt();
    EXPECT_GT(key, tried);
    EXPECT_EQ(scalar(QString("SELECT NAME FROM T_ITEM WHERE ISN = %1").arg(key)).toString(), "Otrreiz");
}

// After a refused post the state stays Edit and the typed values remain. oldValue still gives the
// stored NAME, so the user can correct QTY and post again.
TEST_F(DatasetTest, AFailedPostLeavesTheRowInEditWithWhatWasTyped) {
    auto ds = items();
    ds->open();
    ds->edit();
    ds->setValue("NAME", "Ierakstīts");
    ds->setValue("QTY", -1);  // the table refuses a negative quantity
    try {
        ds->post();
        FAIL() << "the server accepted a negative quantity";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_EQ(ds->value("NAME").toString(), "Ierakstīts");
    EXPECT_EQ(ds->value("QTY").toInt(), -1);
    EXPECT_EQ(ds->oldValue("NAME").toString(), "Pirmais");
    ds->setValue("QTY", 4);
    ds->post();
    EXPECT_EQ(scalar("SELECT NAME FROM T_ITEM WHERE ISN = 1").toString(), "Ierakstīts");

    // A new row refused by the server stays as a new row.
    ds->append();
    ds->setValue("ISGROUP", 1);
    ds->setValue("NAME", "Negatīvs");
    ds->setValue("QTY", -5);
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(ds->value("NAME").toString(), "Negatīvs");
    // The refused new row stays listed: three stored rows plus it.
    EXPECT_EQ(ds->rowCount(), 4);
}

// Commits are refused while any row has EXTRA 'ATTEIKT'. WriteRecord runs the extra statement
// together with the record's write, so the refused commit must undo both. The dataset keeps Edit
// with typed and old values, and a retry without the extra statement succeeds, as a fresh
// connection sees.
TEST_F(DatasetTest, AWriteWhoseCommitFailsUndoesEverythingAndKeepsTheRecordInEditing) {
    dx::test::RefuseCommitsWhen(*db, "EXISTS (SELECT 1 FROM T_ITEM WHERE EXTRA = 'ATTEIKT')");
    auto ds = items();
    ds->setModifySql("UPDATE T_ITEM SET NAME = :NAME, QTY = :QTY WHERE ISN = :OLD_ISN");
    ds->open();
    // The statement that goes with the record marks the row the commit refuses.
    const auto alongside = [&] { run("UPDATE T_ITEM SET EXTRA = 'ATTEIKT' WHERE ISN = 3"); };

    ds->edit();
    ds->setValue("NAME", "Labots");
    // WriteRecord is found unqualified through argument-dependent lookup on the Dataset argument.
    EXPECT_THROW(WriteRecord(*ds, alongside), DbError);
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_EQ(ds->value("NAME").toString(), "Labots");
    EXPECT_EQ(ds->oldValue("NAME").toString(), "Pirmais");
    EXPECT_EQ(scalar("SELECT NAME FROM T_ITEM WHERE ISN = 1").toString(), "Pirmais");
    EXPECT_EQ(scalar("SELECT EXTRA FROM T_ITEM WHERE ISN = 3").toString(), "z");
    WriteRecord(*ds);
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(Statement(*file.connect(), "SELECT NAME FROM T_ITEM WHERE ISN = 1").scalar(), "Labots");

    // A new row gives up the key the database returned and stays new.
    const int rows = ds->rowCount();
    ds->append();
    ds->setValue("ISGROUP", 2);
    ds->setValue("NAME", "Jauns");
    EXPECT_THROW(WriteRecord(*ds, alongside), DbError);
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    // The key RETURNING gave for the undone insert is cleared, so the retry asks the database
    // again.
    EXPECT_TRUE(ds->value("ISN").isNull());
    EXPECT_EQ(ds->value("NAME").toString(), "Jauns");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM WHERE NAME = 'Jauns'").toInt(), 0);
    WriteRecord(*ds);
    EXPECT_GT(ds->value("ISN").toInt(), 3);
    EXPECT_EQ(ds->rowCount(), rows + 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM WHERE NAME = 'Jauns'").toInt(), 1);
}

// Refusals of the dataset itself throw DataError and leave its state as it was: setValue outside
// edit, setValue on the read-only GRUPA, text that is not a number for QTY, and a post with the
// required NAME null. During an edit, setCurrentRow returns false and the row stays current.
TEST_F(DatasetTest, RefusalsOfTheDatasetItselfKeepTheEdit) {
    auto ds = items();
    ds->setRequired("NAME");
    ds->open();

    EXPECT_THROW(ds->setValue("NAME", "x"), DataError);  // not editing
    ds->edit();
    EXPECT_THROW(ds->setValue("GRUPA", "x"), DataError);  // read-only join column
    EXPECT_THROW(ds->setValue("QTY", "daudz"), DataError);
    ds->setValue("NAME", QVariant());
    EXPECT_THROW(ds->post(), DataError);
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_FALSE(ds->setCurrentRow(1));  // no leaving a row in edit
    ds->cancel();
    EXPECT_TRUE(ds->setCurrentRow(1));

    // Someone else deleted the row: the post says so instead of pretending.
    ds->edit();
    ds->setValue("NAME", "Pazudis");
    auto other = file.connect();
    Statement(*other, "DELETE FROM T_ITEM WHERE ISN = 2").execute();
    other->defaultTransaction().commit();
    // Row 1 is ISN 2, which another connection deleted and committed. The update then matches no
    // row, and the dataset reports this as a DataError while keeping the edit.
    EXPECT_THROW(ds->post(), DataError);
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_EQ(ds->value("NAME").toString(), "Pazudis");
}

TEST_F(DatasetTest, ANumberTheColumnCannotHoldIsRefusedAndTheRowKeepsItsValue) {
    auto ds = items();
    ds->setDisplayLabel("QTY", "Daudzums");
    ds->open();
    ds->edit();
    // 4294967297 as qint64 and "2147483648" as text are both above the INTEGER maximum 2147483647.
    // Each throws ValueOutOfRange, whose message uses the display label Daudzums.
    for (const QVariant& value : {QVariant(qint64(4294967297)), QVariant("2147483648")}) {
        try {
            ds->setValue("QTY", value);
            ADD_FAILURE() << "taken: " << qPrintable(value.toString());
        } catch (const dx::data::ValueOutOfRange& e) {
            EXPECT_EQ(
                e.message(),
                QString::fromUtf8("Lauka \"Daudzums\" vērtība ir ārpus pieļaujamā diapazona."));
        }
        // The refused value is not stored: QTY keeps 5 and the row is not marked modified.
        EXPECT_EQ(ds->value("QTY"), QVariant(5));
    }
    EXPECT_FALSE(ds->isModified());
    ds->setValue("NAME", "Pirmais!");
    ds->post();
    EXPECT_EQ(scalar("SELECT QTY FROM T_ITEM WHERE ISN = 1").toInt(), 5);
}

// The list is descending (3, 2, 1), so ISN 2 is row 1. refreshRecord reads only the current row
// again, join included (ISGROUP 3 gives Gamma), and sends one rowChanged; row 0 stays as read.
TEST_F(DatasetTest, RefreshReadsOneRowOrTheWholeSetAgain) {
    auto ds = items(" ORDER BY T_ITEM.ISN DESC");
    ds->open();
    ASSERT_TRUE(ds->locate("ISN", 2));
    ASSERT_EQ(ds->currentRow(), 1);

    auto other = file.connect();
    Statement(*other, "UPDATE T_ITEM SET NAME = 'Mainīts', ISGROUP = 3 WHERE ISN IN (2, 3)").execute();
    // ISN 0 makes the trigger take the generator's next key, 4. The descending list then puts it
    // first and pushes ISN 2 to row 2.
    Statement(*other, "INSERT INTO T_ITEM (ISN, ISGROUP, NAME) VALUES (0, 1, 'Jaunākais')").execute();
    other->defaultTransaction().commit();

    QSignalSpy changed(ds.get(), &Dataset::rowChanged);
    EXPECT_TRUE(ds->refreshRecord());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ds->value("NAME").toString(), "Mainīts");
    EXPECT_EQ(ds->value("GRUPA").toString(), "Gamma");
    EXPECT_EQ(ds->value(0, "NAME").toString(), "Trešais");  // other rows as they were
    EXPECT_EQ(ds->rowCount(), 3);

    ds->refresh();  // the new row comes first; the current row stays ISN 2
    EXPECT_EQ(ds->rowCount(), 4);
    EXPECT_EQ(ds->value("ISN").toInt(), 2);
    EXPECT_EQ(ds->currentRow(), 2);
    EXPECT_EQ(ds->value(1, "NAME").toString(), "Mainīts");
}

// NOTE is selected twice, and both copies are marked on demand. A blob is read at its first use,
// so ISN 2 shows the 'Vēlāk' written after open.
TEST_F(DatasetTest, BlobsReadOnDemandAreNeverLostByAPost) {
    auto ds = items();
    ds->setSelectSql("SELECT T_ITEM.*, T_ITEM.NOTE FROM T_ITEM ORDER BY T_ITEM.ISN");  // NOTE twice
    ds->setBlobsOnDemand("T_ITEM", "ISN");
    ds->open();
    EXPECT_TRUE(ds->field("NOTE").onDemand);
    EXPECT_TRUE(ds->field("NOTE_1").onDemand);

    // Not read with the rows: a change made after opening is what the first use sees.
    auto other = file.connect();
    Statement(*other, "UPDATE T_ITEM SET NOTE = 'Vēlāk' WHERE ISN = 2").execute();
    other->defaultTransaction().commit();
    EXPECT_EQ(ds->value(0, "NOTE").toString(), "Piezīme");
    EXPECT_EQ(ds->value(0, "NOTE_1").toString(), "Piezīme");
    EXPECT_EQ(ds->value(1, "NOTE").toString(), "Vēlāk");

    // A row whose blob was never shown keeps it through an edit of other fields.
    ds->setCurrentRow(2);
    run("UPDATE T_ITEM SET NOTE = 'Garš apraksts' WHERE ISN = 3");
    ds->edit();
    ds->setValue("NAME", "Cits");
    ds->post();
    // The modify statement writes NOTE, yet a blob the dataset never read keeps its stored text
    // instead of being overwritten.
    EXPECT_EQ(scalar("SELECT NOTE FROM T_ITEM WHERE ISN = 3").toString(), "Garš apraksts");
}

// The select reads only ISN, NAME and GRUPA, but the fields are the whole T_ITEM record plus
// GRUPA, with NAME first as ordered. The first use of an unread field reads that row's record
// once, with one rowChanged, and so sees the QTY 30 update.
TEST_F(DatasetTest, NarrowRowsReadTheWholeRecordWhenAnotherFieldIsUsedAndLoseNothingOnPost) {
    auto ds = items();
    ds->setSelectSql("SELECT T_ITEM.ISN, T_ITEM.NAME, T_GROUP.GNOS GRUPA FROM T_ITEM "
                     "JOIN T_GROUP ON T_GROUP.ISN = T_ITEM.ISGROUP ORDER BY T_ITEM.ISN");
    ds->setNarrowRows(true);
    ds->setFieldOrder({"NAME"});
    ds->open();
    // The fields are the whole record's, in the order set.
    EXPECT_EQ(ds->fieldNames(),
              QStringList({"NAME", "ISN", "ISGROUP", "QTY", "PRICE", "D", "NOTE", "EXTRA", "GRUPA"}));
    ASSERT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->value(1, "NAME").toString(), "Otrais");

    // A column the list does not read comes from the database when first
    // used: a change made after opening shows, once.
    run("UPDATE T_ITEM SET QTY = 30 WHERE ISN = 2");
    QSignalSpy changed(ds.get(), &Dataset::rowChanged);
    EXPECT_EQ(ds->value(1, "QTY").toInt(), 30);
    EXPECT_EQ(ds->value(1, "NOTE"), QVariant());
    EXPECT_EQ(ds->value(1, "EXTRA").toString(), "y");
    EXPECT_EQ(changed.count(), 1);

    // An edit of a row never read whole writes back its other columns as they are.
    ds->setCurrentRow(0);
    ds->edit();
    ds->setValue("NAME", "Mainīts");
    ds->post();
    // Row 0 was never read whole, yet its post writes QTY 5 and NOTE 'Piezīme' back unchanged.
    EXPECT_EQ(scalar("SELECT NAME || '/' || QTY || '/' || NOTE FROM T_ITEM WHERE ISN = 1").toString(),
              "Mainīts/5/Piezīme");
    EXPECT_EQ(ds->value(0, "QTY").toInt(), 5);

    // A delete statement may name any column of the record.
    ds->setDeleteSql("DELETE FROM T_ITEM WHERE ISN = :OLD_ISN AND EXTRA = :OLD_EXTRA");
    ds->setCurrentRow(2);
    ds->remove();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM WHERE ISN = 3").toInt(), 0);

    // A row another user deleted: what the list read stays, the rest is empty.
    ds->reopen();
    ASSERT_EQ(ds->value(1, "ISN").toInt(), 2);
    // After reopen, row 1 is narrow again. Once its record is deleted it can't be read whole, so
    // the unlisted fields come back null while the listed NAME stays.
    run("DELETE FROM T_ITEM WHERE ISN = 2");
    EXPECT_TRUE(ds->value(1, "QTY").isNull());
    EXPECT_TRUE(ds->value(1, "PRICE").isNull());
    EXPECT_EQ(ds->value(1, "NAME").toString(), "Otrais");
}

// Every selected column must be a record column, and the key must be among them. A computed ZIME
// is refused, and so is a select without ISN; the message names the offending column.
TEST_F(DatasetTest, NarrowRowsNeedTheirColumnsAndKeyInTheRecord) {
    struct Case {
        const char* select;
        const char* refused;  // a part of the message
    };
    for (const Case& c : {Case{"SELECT T_ITEM.ISN, T_ITEM.NAME || 'x' ZIME FROM T_ITEM", "ZIME"},
                          Case{"SELECT T_ITEM.NAME FROM T_ITEM", "ISN"}}) {
        auto ds = items();
        ds->setSelectSql(c.select);
        ds->setNarrowRows(true);
        try {
            ds->open();
            ADD_FAILURE() << c.select;
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().contains(c.refused)) << qPrintable(e.message());
        }
    }
}

TEST_F(DatasetTest, DeleteRemovesTheRowHereAndInTheDatabase) {
    auto ds = items();
    ds->open();
    ASSERT_TRUE(ds->locate("ISN", 3));
    // Removing ISN 3, the last row, makes ISN 2 current.
    ds->remove();
    EXPECT_EQ(ds->rowCount(), 2);
    EXPECT_EQ(ds->value("ISN").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM WHERE ISN = 3").toInt(), 0);
}

// remove during an edit first cancels through the cancel hooks, so afterCancel sees 'Otrais'
// restored. A stored row is then deleted with its delete hooks; a new row is only dropped.
TEST_F(DatasetTest, DeletingDuringAnEditCancelsItThroughTheCancelHooksFirst) {
    struct Case {
        const char* name;
        std::function<void(Dataset&)> start;
        QStringList log;
        int rowsLeft;
    };
    const Case cases[] = {
        {"edit",
         [](Dataset& d) { d.edit(); },
         {"beforeCancel", "afterCancel Otrais", "beforeDelete Otrais", "afterDelete"},
         2},
        // A new row is only dropped: nothing to delete in the database.
        {"insert", [](Dataset& d) { d.insert(); }, {"beforeCancel", "afterCancel Otrais"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = items();
        QStringList log;
        ds->addHook(DatasetEvent::BeforeCancel, [&](Dataset&) { log << "beforeCancel"; });
        ds->addHook(DatasetEvent::AfterCancel,
                    [&](Dataset& d) { log << "afterCancel " + d.value("NAME").toString(); });
        ds->addHook(DatasetEvent::BeforeDelete,
                    [&](Dataset& d) { log << "beforeDelete " + d.value("NAME").toString(); });
        ds->addHook(DatasetEvent::AfterDelete, [&](Dataset&) { log << "afterDelete"; });
        ds->open();
        ASSERT_TRUE(ds->locate("ISN", 2));
        c.start(*ds);
        ds->setValue("NAME", "Cits");
        ds->remove();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM").toInt(), c.rowsLeft);
        // Undoes the delete, so the next case starts again with three rows.
        db->defaultTransaction().rollbackRetaining();
    }

    // A cancel hook that refuses stops the delete as well.
    auto ds = items();
    // A throwing BeforeCancel hook stops remove before any delete. The edit and the typed value
    // survive.
    ds->addHook(DatasetEvent::BeforeCancel, [](Dataset&) { throw DataError("Nē"); });
    ds->open();
    ds->edit();
    ds->setValue("NAME", "Cits");
    EXPECT_THROW(ds->remove(), DataError);
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_EQ(ds->value("NAME").toString(), "Cits");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM").toInt(), 3);
}

TEST_F(DatasetTest, HooksRunInOrderAndABeforeHookCanStopThePost) {
    auto ds = items();
    QStringList log;
    bool refuse = true;
    // NewRecord fills the defaults when append starts the row.
    ds->addHook(DatasetEvent::NewRecord, [&](Dataset& d) {
        log << "new";
        d.setValue("ISGROUP", 1);
        d.setValue("NAME", "Noklusētais");
        d.setValue("QTY", 0);
    });
    ds->addHook(DatasetEvent::BeforePost, [&](Dataset&) {
        log << "beforePost";
        if (refuse) throw DataError("Nē");
    });
    ds->addHook(DatasetEvent::AfterPost, [&](Dataset& d) { log << "afterPost " + d.value("NAME").toString(); });
    ds->addHook(DatasetEvent::BeforeCancel, [&](Dataset&) { log << "beforeCancel"; });
    ds->addHook(DatasetEvent::AfterCancel, [&](Dataset& d) { log << QString("afterCancel %1").arg(d.rowCount()); });
    ds->open();

    ds->append();
    // The BeforePost throw leaves the row in Insert with nothing written. The retry runs
    // beforePost again, then afterPost. edit and cancel then give the cancel hooks, which see 4
    // rows.
    EXPECT_THROW(ds->post(), DataError);
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ITEM").toInt(), 3);
    refuse = false;
    ds->post();
    ds->edit();
    ds->cancel();
    EXPECT_EQ(log, QStringList({"new", "beforePost", "beforePost", "afterPost Noklusētais", "beforeCancel",
                                "afterCancel 4"}));
}

// currentRowChanged and stateChanged carry the new row and state. fieldChanged carries the row and
// the field index, and is not sent when the value set equals the one held.
TEST_F(DatasetTest, SignalsTellCurrentRowStateAndFieldChanges) {
    auto ds = items();
    QSignalSpy current(ds.get(), &Dataset::currentRowChanged);
    QSignalSpy state(ds.get(), &Dataset::stateChanged);
    QSignalSpy field(ds.get(), &Dataset::fieldChanged);
    ds->open();
    EXPECT_EQ(current.takeLast().at(0).toInt(), 0);
    EXPECT_EQ(state.takeLast().at(0).value<DatasetState>(), DatasetState::Browse);
    ds->next();
    EXPECT_EQ(current.takeLast().at(0).toInt(), 1);
    ds->edit();
    EXPECT_EQ(state.takeLast().at(0).value<DatasetState>(), DatasetState::Edit);
    ds->setValue("NAME", "Otrais");  // the same value: nothing changed
    EXPECT_EQ(field.count(), 0);
    ds->setValue("NAME", "Cits");
    ASSERT_EQ(field.count(), 1);
    EXPECT_EQ(field.at(0).at(0).toInt(), 1);
    EXPECT_EQ(field.at(0).at(1).toInt(), ds->fieldIndex("NAME"));
    ds->post();
    EXPECT_EQ(state.takeLast().at(0).value<DatasetState>(), DatasetState::Browse);
    // From row 1, the first next reaches row 2 and the second returns false, leaving row 2
    // current.
    EXPECT_FALSE(ds->next() && ds->next());  // three rows: stops at the last
    EXPECT_EQ(ds->currentRow(), 2);
}

// The detail's :ISN is bound from the master's ISN field, so each master move reads the detail
// again. refreshRecord on an unchanged key sends no resetDone.
TEST_F(DatasetTest, ADetailFollowsItsMastersCurrentRow) {
    Dataset groups(*db, "T_GROUP");
    groups.setSelectSql("SELECT ISN, GNOS FROM T_GROUP ORDER BY ISN");
    groups.setRefreshSql("SELECT ISN, GNOS FROM T_GROUP WHERE ISN = :ISN");
    auto detail = items(" WHERE T_ITEM.ISGROUP = :ISN ORDER BY T_ITEM.ISN");
    detail->setMaster(&groups, {"ISN"});
    groups.open();
    detail->open();
    auto names = [&] {
        QStringList n;
        for (int r = 0; r < detail->rowCount(); ++r) n << detail->value(r, "NAME").toString();
        return n;
    };
    EXPECT_EQ(names(), QStringList({"Pirmais", "Otrais"}));

    QSignalSpy reopened(detail.get(), &Dataset::resetDone);
    groups.next();
    EXPECT_EQ(names(), QStringList({"Trešais"}));
    const int reopenings = reopened.count();
    EXPECT_TRUE(groups.refreshRecord());  // the same key: no need to read the detail again
    EXPECT_EQ(reopened.count(), reopenings);

    // A detached detail ignores master moves. Attaching again follows later moves but does not
    // catch up by itself; reopen does that. Group 3 has no items, so last gives an empty list.
    detail->detachMaster();
    groups.first();
    EXPECT_EQ(names(), QStringList({"Trešais"}));
    groups.last();
    EXPECT_EQ(names(), QStringList({"Trešais"}));

    detail->attachMaster();
    groups.first();
    EXPECT_EQ(names(), QStringList({"Pirmais", "Otrais"}));
    groups.last();
    EXPECT_TRUE(names().isEmpty());

    // A detail that was detached catches up when it is reopened.
    detail->detachMaster();
    groups.first();
    detail->attachMaster();
    detail->reopen();
    EXPECT_EQ(names(), QStringList({"Pirmais", "Otrais"}));

    // A master without a current row gives the detail nothing.
    groups.setSelectSql("SELECT ISN, GNOS FROM T_GROUP WHERE ISN > 100");
    groups.open();
    EXPECT_TRUE(detail->isOpen());
    EXPECT_TRUE(names().isEmpty());
}

// The detail's AfterOpen hook throws while it follows a master move. Every kind of exception, even
// a thrown int, must be caught and sent once through errorOccurred, and the master move must not
// throw. For the int, the message contains T_ITEM, the name the detail was created with.
TEST_F(DatasetTest, AnyFailureOfADetailFollowingItsMasterIsReportedNotThrown) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString message;
    };
    const Case cases[] = {
        {"database", [] { throw DbError("open", "Servera kļūda"); }, "Servera kļūda"},
        {"dataset", [] { throw DataError("Datu kļūda"); }, "Datu kļūda"},
        {"standard", [] { throw std::runtime_error("Cita kļūda"); }, "Cita kļūda"},
        {"other", [] { throw 42; }, "T_ITEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dataset groups(*db, "T_GROUP");
        groups.setSelectSql("SELECT ISN, GNOS FROM T_GROUP ORDER BY ISN");
        auto detail = items(" WHERE T_ITEM.ISGROUP = :ISN ORDER BY T_ITEM.ISN");
        detail->setMaster(&groups, {"ISN"});
        bool failing = false;
        detail->addHook(DatasetEvent::AfterOpen, [&](Dataset&) {
            if (failing) c.fail();
        });
        groups.open();
        detail->open();
        QSignalSpy errors(detail.get(), &Dataset::errorOccurred);
        failing = true;
        EXPECT_NO_THROW(groups.next());
        ASSERT_EQ(errors.count(), 1);
        EXPECT_TRUE(errors.at(0).at(0).toString().contains(c.message))
            << qPrintable(errors.at(0).at(0).toString());
    }
}
