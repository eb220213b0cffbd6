// Reading on demand: a list of 100 000 rows opens with one page, a grid reads
// further pages only as it scrolls, and calculated fields are filled one
// page at a time for the rows actually read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSet>
#include <QTableView>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using dx::data::Dataset;
using dx::data::DatasetModel;
using dx::db::Statement;

namespace {

constexpr int kRows = 100000;

// T_BIG with kRows numbered rows.
void fillBigTable(dx::db::Database& db, const QString&) {
    Statement(db, "CREATE TABLE T_BIG (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30))")
        .execute();
    Statement(db, "CREATE TABLE T_DIGIT (N INTEGER)").execute();
    db.defaultTransaction().commit();
    for (int n = 0; n < 10; ++n)
        Statement(db, QString("INSERT INTO T_DIGIT VALUES (%1)").arg(n)).execute();
    // Five digits crossed: 100 000 rows in one statement.
    Statement(
        db,
        "INSERT INTO T_BIG (ISN, NAME) "
        "SELECT A.N + 10 * B.N + 100 * C.N + 1000 * D.N + 10000 * E.N + 1, "
        "'Rinda ' || CAST(A.N + 10 * B.N + 100 * C.N + 1000 * D.N + 10000 * E.N + 1 AS INTEGER) "
        "FROM T_DIGIT A, T_DIGIT B, T_DIGIT C, T_DIGIT D, T_DIGIT E")
        .execute();
    db.defaultTransaction().commit();
}

class PagingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Filled once per test run; each process works on a copy.
        file = new dx::test::TestDatabase(dx::test::sharedDatabase("paging", fillBigTable));
        db = file->connect().release();
    }
    static void TearDownTestSuite() {
        delete db;
        delete file;
    }

    std::unique_ptr<Dataset> bigList() {
        auto ds = std::make_unique<Dataset>(*db, "T_BIG");
        ds->setSelectSql("SELECT ISN, NAME FROM T_BIG ORDER BY ISN");
        ds->setKeyFields({"ISN"});
        ds->setPageSize(100);
        return ds;
    }

    static dx::test::TestDatabase* file;
    static dx::db::Database* db;
};

dx::test::TestDatabase* PagingTest::file = nullptr;
dx::db::Database* PagingTest::db = nullptr;

}  // namespace

TEST_F(PagingTest, OpeningReadsOnePageAndLocateReadsOnOnlyAsFarAsNeeded) {
    ASSERT_EQ(Statement(*db, "SELECT COUNT(*) FROM T_BIG").scalar().toInt(), kRows);
    auto ds = bigList();
    ds->open();
    EXPECT_EQ(ds->rowCount(), 100);
    EXPECT_FALSE(ds->allFetched());
    EXPECT_EQ(ds->value("NAME").toString(), "Rinda 1");

    ASSERT_TRUE(ds->locate("ISN", 1234));
    EXPECT_EQ(ds->currentRow(), 1233);
    EXPECT_EQ(ds->rowCount(), 1300);  // whole pages up to the row sought
    EXPECT_TRUE(ds->locateKey({50}));
    EXPECT_EQ(ds->rowCount(), 1300);
    EXPECT_FALSE(ds->locate("ISN", kRows + 1));  // reads to the end to be sure
    EXPECT_TRUE(ds->allFetched());
    EXPECT_EQ(ds->rowCount(), kRows);
    EXPECT_EQ(ds->value("ISN").toInt(), 50);  // a failed search does not move
}

TEST_F(PagingTest, TheCursorKeepsReadingAfterACommitOrRollbackRetaining) {
    // Windows commit after every save while other lists stay half read.
    auto ds = bigList();
    ds->open();
    db->defaultTransaction().commitRetaining();
    EXPECT_EQ(ds->fetchMore(), 100);
    Statement(*db, "UPDATE T_BIG SET NAME = 'x' WHERE ISN = 1").execute();
    db->defaultTransaction().rollbackRetaining();
    EXPECT_EQ(ds->fetchMore(), 100);
    EXPECT_EQ(ds->value(299, "ISN").toInt(), 300);
}

TEST_F(PagingTest, AGridReadsFurtherPagesOnlyAsItScrolls) {
    auto ds = bigList();
    DatasetModel model(ds.get());
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    ds->open();
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Rinda 1");

    view.scrollToBottom();
    QApplication::processEvents();
    const int afterOneScroll = ds->rowCount();
    EXPECT_GE(afterOneScroll, 200);
    EXPECT_LE(afterOneScroll, 300);
    EXPECT_FALSE(ds->allFetched());

    // Scrolling to the end reaches every row, a page at a time.
    while (model.canFetchMore({})) {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.data(model.index(kRows - 1, 0)).toInt(), kRows);
}

TEST_F(PagingTest, CalculatedFieldsAreFilledAPageAtATimeForRowsRead) {
    auto ds = bigList();
    ds->addCalculatedField("DOUBLED", dx::db::FieldType::Integer);
    std::vector<std::pair<int, int>> batches;  // first and last row of each call
    ds->setCalcHandler([&](Dataset& d, const std::vector<int>& rows) {
        batches.emplace_back(rows.front(), rows.back());
        for (int r : rows) d.setCalcValue(r, "DOUBLED", d.value(r, "ISN").toInt() * 2);
    });
    ds->open();
    EXPECT_TRUE(batches.empty());  // nothing is calculated until it is read

    EXPECT_EQ(ds->value(5, "DOUBLED").toInt(), 12);
    EXPECT_EQ(ds->value(99, "DOUBLED").toInt(), 200);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0], std::make_pair(0, 99));

    ds->fetchMore();
    ds->fetchMore();
    EXPECT_EQ(ds->value(250, "DOUBLED").toInt(), 502);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1], std::make_pair(200, 299));  // rows 100-199 were never read

    // A grid asks only for the rows it shows.
    batches.clear();
    auto shown = bigList();
    shown->addCalculatedField("DOUBLED", dx::db::FieldType::Integer);
    shown->setCalcHandler([&](Dataset& d, const std::vector<int>& rows) {
        batches.emplace_back(rows.front(), rows.back());
        for (int r : rows) d.setCalcValue(r, "DOUBLED", d.value(r, "ISN").toInt() * 2);
    });
    DatasetModel model(shown.get());
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    shown->open();
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "8");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0], std::make_pair(0, 99));
}

TEST_F(PagingTest, ABoundedStatementIsReadOnUnderLargerBoundsEachRowOnceInItsOrder) {
    // 1 000 rows in seven groups of equal values, the statement sorting by
    // the group only: its ties may come in another order under each bound.
    Dataset ds(*db, "T_BIG");
    ds.setSelectSql(
        "SELECT FIRST (:N) ISN, MOD(ISN * 37, 7) GRUPA FROM T_BIG WHERE ISN <= 1000 ORDER BY 2");
    ds.setKeyFields({"ISN"});
    ds.setRowBound("N", 100);
    ds.open();
    EXPECT_EQ(ds.rowCount(), 100);
    EXPECT_EQ(ds.param("N").toInt(), 100);
    while (ds.fetchMore() > 0) {
    }
    EXPECT_EQ(ds.param("N").toInt(), 1600);  // 100, 400, then 1 600 gave fewer rows
    ASSERT_EQ(ds.rowCount(), 1000);
    QSet<int> keys;
    for (int r = 0; r < ds.rowCount(); ++r) {
        keys.insert(ds.value(r, "ISN").toInt());
        if (r > 0) EXPECT_LE(ds.value(r - 1, "GRUPA").toInt(), ds.value(r, "GRUPA").toInt()) << r;
    }
    EXPECT_EQ(keys.size(), 1000);

    // Opened again, it starts from the first bound; a locate reads on
    // across a bound like any page.
    ds.close();
    ds.open();
    EXPECT_EQ(ds.param("N").toInt(), 100);
    EXPECT_TRUE(ds.locate("ISN", 999));
    EXPECT_EQ(ds.value("GRUPA").toInt(), 999 * 37 % 7);
}
