// The table model over a dataset: columns, header roles the grid layout
// store relies on, row styling, and following the dataset's changes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using dx::data::Dataset;
using dx::data::DatasetModel;
using dx::data::RowStyle;
using dx::db::Statement;

// Each test gets a two-row T_GOODS table whose NR values are padded with leading spaces. CENA has
// a display format, NR is right-aligned, GNOS has a label and NOR is hidden; the tests read each
// of these settings back through the model.
class DatasetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        Statement(*db, "CREATE TABLE T_GOODS (ISN INTEGER NOT NULL PRIMARY KEY, NR VARCHAR(15), GNOS VARCHAR(30), "
                       "CENA DOUBLE PRECISION, NOR VARCHAR(1))")
            .execute();
        db->defaultTransaction().commit();
        Statement(*db, "INSERT INTO T_GOODS VALUES (1, '             12', 'Sūknis', 10, 'F')").execute();
        Statement(*db, "INSERT INTO T_GOODS VALUES (2, '              7', 'Vārsts', 2.5, 'T')").execute();
        ds = std::make_unique<Dataset>(*db, "T_GOODS");
        ds->setSelectSql("SELECT ISN, NR, GNOS, CENA, NOR FROM T_GOODS ORDER BY ISN");
        ds->setInsertSql("INSERT INTO T_GOODS (ISN, GNOS) VALUES (:ISN, :GNOS)");
        ds->setModifySql("UPDATE T_GOODS SET GNOS = :GNOS WHERE ISN = :OLD_ISN");
        ds->setDisplayFormat("CENA", "#0.00");
        ds->setAlignment("NR", Qt::AlignRight | Qt::AlignVCenter);
        ds->setDisplayLabel("GNOS", "Nosaukums");
        ds->setVisible("NOR", false);
    }

    dx::test::TestDatabase file;
    std::unique_ptr<dx::db::Database> db;
    std::unique_ptr<Dataset> ds;
};

TEST_F(DatasetModelTest, ColumnsTitlesAndRoles) {
    DatasetModel model(ds.get());
    // The tester checks the model's indexes and signals against Qt's model rules while the test
    // runs. Warning mode reports a breach as a warning instead of aborting.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ds->open();
    // The columns are the visible fields in select order: ISN, NR, GNOS, CENA. So column 2 is GNOS
    // and column 3 is CENA.
    ASSERT_EQ(model.columnCount(), 4);  // NOR is hidden
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Nosaukums");
    // UserRole on the header gives the field name, which stays fixed while the title can change.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::UserRole).toString(), "GNOS");
    // DisplayRole applies "#0.00", so 2.5 shows as "2.50". EditRole keeps the raw double.
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), "2.50");
    EXPECT_DOUBLE_EQ(model.data(model.index(1, 3), Qt::EditRole).toDouble(), 2.5);
    EXPECT_EQ(Qt::Alignment(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt()),
              Qt::AlignRight | Qt::AlignVCenter);
    // The model gives no editable flag, even for GNOS, which the modify statement writes.
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

    // A title set on the header (as a restored layout does) stays on reopening.
    EXPECT_TRUE(model.setHeaderData(2, Qt::Horizontal, "Prece"));
    ds->reopen();
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Prece");

    // An unknown field name is dropped from the column list. A hidden field such as NOR is shown
    // when it is named. columnOfField ignores case, so "nor" finds column 1.
    model.setColumns({"GNOS", "NOR", "MISSING"});
    EXPECT_EQ(model.columnFields(), QStringList({"GNOS", "NOR"}));
    EXPECT_EQ(model.columnOfField("nor"), 1);
}

// With blobs on demand, TXT is read apart from the rows, by key. The first request brings a page
// of rows at once, so the update of row 4 made afterwards stays unseen until the dataset is
// reopened.
TEST_F(DatasetModelTest, ABlobColumnIsReadAPageAtATime) {
    Statement(*db, "CREATE TABLE T_NOTE (ISN INTEGER NOT NULL PRIMARY KEY, TXT BLOB SUB_TYPE 1)").execute();
    db->defaultTransaction().commit();
    for (int i = 1; i <= 5; ++i) Statement(*db, QString("INSERT INTO T_NOTE VALUES (%1, 'Teksts %1')").arg(i)).execute();
    Dataset notes(*db, "T_NOTE");
    notes.setSelectSql("SELECT ISN, TXT FROM T_NOTE ORDER BY ISN");
    notes.setBlobsOnDemand("T_NOTE", "ISN");
    DatasetModel model(&notes);
    notes.open();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Teksts 1");
    // The whole page came with the first row: a later change is not seen.
    Statement(*db, "UPDATE T_NOTE SET TXT = 'Mainīts' WHERE ISN = 4").execute();
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "Teksts 4");
    notes.reopen();
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "Mainīts");
}

TEST_F(DatasetModelTest, RowsFollowTheDatasetAndAreStyledByTheHandler) {
    DatasetModel model(ds.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The styler gets the row index and a RowStyle to fill. A row it leaves untouched gives no
    // ForegroundRole value, so row 0 (NOR 'F') has none and row 1 (NOR 'T') is gray.
    model.setRowStyler([this](int row, RowStyle& style) {
        if (ds->value(row, "NOR").toString() == "T") style.foreground = Qt::gray;
    });
    ds->open();
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));

    // While a view paints, a row is styled once for all its cells and roles;
    // outside a paint every call asks again.
    int styled = 0;
    model.setRowStyler([this, &styled](int row, RowStyle& style) {
        ++styled;
        if (ds->value(row, "NOR").toString() == "T") style.foreground = Qt::gray;
    });
    // Inside the pass each row is styled once for all its cells and roles: 2 rows × 4 columns × 3
    // roles call the styler only 2 times. After the pass, the two single calls add 2 more.
    model.beginStylePass();
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            for (int role : {Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole}) model.data(model.index(r, c), role);
    model.endStylePass();
    EXPECT_EQ(styled, model.rowCount());
    model.data(model.index(0, 0), Qt::ForegroundRole);
    model.data(model.index(0, 0), Qt::ForegroundRole);
    EXPECT_EQ(styled, model.rowCount() + 2);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // append gives a third row and one rowsInserted. setValue on the new row gives one
    // dataChanged. cancel drops the row with one rowsRemoved.
    ds->append();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1);
    ds->setValue("GNOS", "Jauns");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "Jauns");
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(removed.count(), 1);

    ds->first();
    ds->edit();
    ds->setValue("GNOS", "Cits");
    // After the post, the model shows the written value. Closing the dataset leaves the model with
    // no rows.
    ds->post();
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "Cits");
    ds->close();
    EXPECT_EQ(model.rowCount(), 0);
}
