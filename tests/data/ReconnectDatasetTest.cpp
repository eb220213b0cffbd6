// Datasets across a lost connection: the attachment is ended by another one
// (as an administrator or a restarted server would end it), the write fails,
// and after the database attaches anew the lists are open again at their row
// and a record being edited is still being edited, as typed, and saves.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using dx::data::Dataset;
using dx::data::DatasetState;
using dx::db::Statement;

namespace {

constexpr int kRows = 250;  // more than two pages: the cursor stays open

class ReconnectDatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        run("CREATE TABLE T_ROW (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
            "ISPARENT INTEGER)");
        db->defaultTransaction().commit();
        run(QString("INSERT INTO T_ROW (ISN, NAME) SELECT FIRST %1 ROW_NUMBER() OVER (), "
                    "'Rinda' FROM RDB$FIELDS A, RDB$FIELDS B")
                .arg(kRows));
        run("INSERT INTO T_ROW (ISN, NAME, ISPARENT) VALUES (1001, 'Apakšrinda', 150)");
        db->defaultTransaction().commit();
    }

    void run(const QString& sql) { Statement(*db, sql).execute(); }

    std::unique_ptr<Dataset> list(const QString& where = "ISPARENT IS NULL") {
        auto ds = std::make_unique<Dataset>(*db, "T_ROW");
        ds->setSelectSql("SELECT ISN, NAME, ISPARENT FROM T_ROW WHERE " + where + " ORDER BY ISN");
        ds->setInsertSql("INSERT INTO T_ROW (ISN, NAME, ISPARENT) VALUES (:ISN, :NAME, :ISPARENT)");
        ds->setModifySql("UPDATE T_ROW SET NAME = :NAME WHERE ISN = :OLD_ISN");
        ds->setKeyFields({"ISN"});
        return ds;
    }

    /// Ends this test's attachment from another one, and changes a row
    /// meanwhile, so a list read again shows it.
    void endAttachment() {
        const int id =
            Statement(*db, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").scalar().toInt();
        auto admin = file.connect();
        Statement(*admin, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID")
            .set("ID", id)
            .execute();
        Statement(*admin, "UPDATE T_ROW SET NAME = 'Mainīta' WHERE ISN = 10").execute();
        admin->defaultTransaction().commit();
    }

    QString storedName(int isn) {
        auto other = file.connect();
        return Statement(*other, "SELECT NAME FROM T_ROW WHERE ISN = :ISN")
            .set("ISN", isn)
            .scalar()
            .toString();
    }

    dx::test::TestDatabase file;
    std::unique_ptr<dx::db::Database> db;
};

TEST_F(ReconnectDatasetTest, ARecordBeingEditedOrInsertedSurvivesAndSavesAfterwards) {
    for (const bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "insert" : "edit");
        auto ds = list();
        ds->open();
        ASSERT_TRUE(ds->locateKey({150}));
        if (inserting) {
            ds->insert();
            ds->setValue("ISN", 900);
        } else {
            ds->edit();
        }
        ds->setValue("NAME", QString::fromUtf8("Ievadīts pirms pārtraukuma"));
        const int position = ds->currentRow();

        endAttachment();
        EXPECT_THROW(dx::data::WriteRecord(*ds), dx::db::ConnectionLost);
        EXPECT_TRUE(ds->isEditing());
        EXPECT_EQ(ds->value("NAME").toString(), QString::fromUtf8("Ievadīts pirms pārtraukuma"));

        db->reconnect();
        // Open again on the new attachment, in the same place and state.
        ASSERT_TRUE(ds->isOpen());
        EXPECT_EQ(ds->state(), inserting ? DatasetState::Insert : DatasetState::Edit);
        EXPECT_EQ(ds->currentRow(), position);
        EXPECT_EQ(ds->value("ISN").toInt(), inserting ? 900 : 150);
        EXPECT_EQ(ds->value("NAME").toString(), QString::fromUtf8("Ievadīts pirms pārtraukuma"));
        EXPECT_EQ(ds->value(9, "NAME").toString(), QString::fromUtf8("Mainīta"));  // read again
        if (!inserting) EXPECT_EQ(ds->oldValue("NAME").toString(), "Rinda");

        dx::data::WriteRecord(*ds);
        EXPECT_EQ(ds->state(), DatasetState::Browse);
        EXPECT_EQ(storedName(inserting ? 900 : 150),
                  QString::fromUtf8("Ievadīts pirms pārtraukuma"));
        ds->fetchAll();
        EXPECT_EQ(ds->rowCount(), kRows + (inserting ? 1 : 0));
        run("UPDATE T_ROW SET NAME = 'Rinda' WHERE ISN = 10");
        db->defaultTransaction().commitWork();
    }
}

TEST_F(ReconnectDatasetTest, AListReturnsToItsRowAndReadsOn) {
    auto ds = list();
    ds->open();
    ASSERT_TRUE(ds->locateKey({180}));
    EXPECT_LT(ds->rowCount(), kRows);

    endAttachment();
    EXPECT_THROW(ds->fetchAll(), dx::db::ConnectionLost);
    db->reconnect();
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->value("ISN").toInt(), 180);
    ds->fetchAll();
    EXPECT_EQ(ds->rowCount(), kRows);
}

TEST_F(ReconnectDatasetTest, ADetailBeingEditedKeepsItsRowWhenTheMasterReopens) {
    auto master = list();
    auto detail = list("ISPARENT = :ISN");
    detail->setMaster(master.get(), {"ISN"});
    master->open();
    detail->open();
    ASSERT_TRUE(master->locateKey({150}));
    ASSERT_EQ(detail->rowCount(), 1);
    detail->edit();
    detail->setValue("NAME", "Labota apakšrinda");

    endAttachment();
    EXPECT_THROW(dx::data::WriteRecord(*detail), dx::db::ConnectionLost);
    db->reconnect();
    EXPECT_EQ(master->value("ISN").toInt(), 150);
    EXPECT_EQ(detail->state(), DatasetState::Edit);
    EXPECT_EQ(detail->value("NAME").toString(), "Labota apakšrinda");
    dx::data::WriteRecord(*detail);
    EXPECT_EQ(storedName(1001), "Labota apakšrinda");
}

// The master moves while the connection is lost: its detail cannot read the
// new row's rows, says nothing of it (the loss reaches the user by its own
// path), stays open without rows, and follows the master once the database
// attaches anew.
TEST_F(ReconnectDatasetTest, ADetailThatCannotFollowItsMasterFollowsItAfterTheReconnect) {
    auto master = list();
    auto detail = list("ISPARENT = :ISN");
    detail->setMaster(master.get(), {"ISN"});
    master->open();
    detail->open();
    ASSERT_TRUE(master->locateKey({149}));
    ASSERT_EQ(detail->rowCount(), 0);
    QSignalSpy errors(detail.get(), &Dataset::errorOccurred);

    endAttachment();
    EXPECT_NO_THROW(master->next());
    EXPECT_TRUE(db->isLost());
    EXPECT_EQ(master->value("ISN").toInt(), 150);
    EXPECT_TRUE(detail->isOpen());
    EXPECT_EQ(detail->rowCount(), 0);
    EXPECT_EQ(errors.count(), 0);

    db->reconnect();
    EXPECT_EQ(master->value("ISN").toInt(), 150);
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->value("ISN").toInt(), 1001);
    EXPECT_EQ(errors.count(), 0);
}

}  // namespace
