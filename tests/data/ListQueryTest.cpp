// The list statement: base, bound filter and only the orders a list offers.
#include <gtest/gtest.h>

#include "data/Dataset.h"
#include "data/ListQuery.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace dx::data {
namespace {

ListQuery requests(const QString& defaultField = {}) {
    return ListQuery("SELECT * FROM T WHERE A = 1",
                     {{"NUMURS", "NUMURS,DATUMS DESC,ISN", {"NUMURS,DATUMS,ISN", "NUMURS"}},
                      {"DATUMS", "DATUMS DESC,ISN"}},
                     defaultField);
}

TEST(ListQuery, OnlyAnOfferedOrderReachesTheStatement) {
    const struct {
        QString stored, defaultField, order, boldField;
    } cases[] = {
        {"", "", "", ""},
        {"NUMURS,DATUMS DESC,ISN", "", "NUMURS,DATUMS DESC,ISN", "NUMURS"},
        {" datums desc,isn ", "", "DATUMS DESC,ISN", "DATUMS"},
        {"NUMURS ROWS 1", "", "", ""},
        {"NUMURS,DATUMS DESC,ISN ROWS 1", "DATUMS", "DATUMS DESC,ISN", "DATUMS"},
        {"NO_SUCH_COLUMN", "DATUMS", "DATUMS DESC,ISN", "DATUMS"},
        {"1; DELETE FROM T", "", "", ""},
        // A former text selects its order, which then has its current text.
        {"numurs,datums,isn", "DATUMS", "NUMURS,DATUMS DESC,ISN", "NUMURS"},
        {" NUMURS ", "", "NUMURS,DATUMS DESC,ISN", "NUMURS"},
        {"NUMURS,DATUMS", "DATUMS", "DATUMS DESC,ISN", "DATUMS"},
    };
    for (const auto& c : cases) {
        ListQuery q = requests(c.defaultField);
        q.restoreOrder(c.stored);
        EXPECT_EQ(q.orderText(), c.order) << qPrintable(c.stored);
        EXPECT_EQ(q.orderField(), c.boldField) << qPrintable(c.stored);
        EXPECT_EQ(q.sql(), "SELECT * FROM T WHERE A = 1" +
                               (c.order.isEmpty() ? QString() : " ORDER BY " + c.order))
            << qPrintable(c.stored);
    }
}

TEST(ListQuery, ATitleSortsOnlyByAColumnTheListOffers) {
    ListQuery q = requests();
    EXPECT_TRUE(q.sortBy("numurs"));
    EXPECT_EQ(q.orderField(), "NUMURS");
    EXPECT_FALSE(q.sortBy("KLIENTS"));  // not offered: the order stays
    EXPECT_EQ(q.orderText(), "NUMURS,DATUMS DESC,ISN");
    q.setFilter({"B = :B", {{"B", "x'y"}}});
    EXPECT_EQ(q.sql(), "SELECT * FROM T WHERE A = 1 AND B = :B ORDER BY NUMURS,DATUMS DESC,ISN");
}

TEST(ListQuery, ATitleClickKeepsTheCurrentRowOnlyWhenItIsNearTheTop) {
    // 3 000 rows; the order "Datums" (newest first) lists them the other
    // way round from "Numurs".
    test::TestDatabase file;
    auto db = file.connect();
    db::Statement(*db,
                  "CREATE TABLE T (ISN INTEGER NOT NULL PRIMARY KEY, A INTEGER, "
                  "NUMURS INTEGER, DATUMS INTEGER)")
        .execute();
    db->defaultTransaction().commit();
    db::Statement insert(*db, "INSERT INTO T VALUES (:ISN, 1, :ISN, :ISN)");
    for (int isn = 1; isn <= 3000; ++isn) insert.set("ISN", isn).execute();
    db->defaultTransaction().commit();

    ListQuery q = requests();
    Dataset list(*db, "T");
    q.sortBy("NUMURS");
    q.applyTo(list);
    list.open();
    const struct {
        int current;  // the key current before the click on "Datums"
        bool kept;    // current after it; otherwise the list is at its top
    } cases[] = {
        {2990, true},   // 11th by date
        {2901, true},   // 100th by date: the last one looked for
        {2900, false},  // 101st by date
        {10, false},    // 2 991st by date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        q.sortBy("NUMURS");
        q.reopen(list);
        ASSERT_TRUE(list.locate("ISN", c.current));
        q.sortBy("DATUMS");
        q.reopen(list);
        if (c.kept) {
            EXPECT_EQ(list.value("ISN").toInt(), c.current);
        } else {
            EXPECT_EQ(list.currentRow(), 0);
            EXPECT_EQ(list.value("ISN").toInt(), 3000);
        }
        // Never more read than the near rows and a page.
        EXPECT_LE(list.rowCount(), kNearRows + list.pageSize());
    }
}

TEST(ListQuery, DatesTakingInEveryRowAreServedByNoIndex) {
    // 300 rows a day apart from 01.01.2024, the last at noon, and one
    // without a date.
    test::TestDatabase file;
    auto db = file.connect();
    for (const char* sql : {"CREATE TABLE T (ISN INTEGER NOT NULL PRIMARY KEY, A INTEGER, NUMURS "
                            "INTEGER, DATUMS DATE)",
                            "CREATE INDEX T_DATUMS ON T (DATUMS)",
                            "CREATE INDEX T_NUMURS ON T (NUMURS, DATUMS, ISN)"})
        db::Statement(*db, sql).execute();
    db->defaultTransaction().commit();
    db::Statement insert(*db, "INSERT INTO T VALUES (:ISN, 1, :ISN, :DATUMS)");
    const QDateTime first(QDate(2024, 1, 1), QTime(0, 0));
    for (int isn = 1; isn <= 300; ++isn)
        insert.set("ISN", isn)
            .set("DATUMS",
                 isn == 300 ? first.addDays(299).addSecs(12 * 3600) : first.addDays(isn - 1))
            .execute();
    insert.set("ISN", 301).set("DATUMS", QVariant()).execute();
    db->defaultTransaction().commit();

    const QDate last = first.date().addDays(299);
    const struct {
        QString condition;
        QDate from, to;
        bool unindexed;
        int rows;
    } cases[] = {
        {"DATUMS between :D_NO AND :D_LIDZ", QDate(2000, 1, 1), QDate(2030, 1, 1), true, 300},
        {"DATUMS >= :D_NO AND DATUMS <= :D_LIDZ", first.date(), last.addDays(1), true, 300},
        {"DATUMS between :D_NO AND :D_LIDZ", first.date().addDays(1), QDate(2030, 1, 1), false,
         299},
        // The last row's noon is after the last day's start.
        {"DATUMS between :D_NO AND :D_LIDZ", first.date(), last, false, 299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.condition + " " + c.from.toString() + " " + c.to.toString()));
        ListQuery q = requests();
        q.addDateRange({"T", "DATUMS", "D_NO", "D_LIDZ"});
        q.setFilter({c.condition, {{"D_NO", c.from}, {"D_LIDZ", c.to}}});
        q.sortBy("NUMURS");
        Dataset list(*db, "T");
        q.applyTo(list);
        EXPECT_EQ(list.selectSql().contains("DATUMS + 0"), c.unindexed)
            << qPrintable(list.selectSql());
        if (c.unindexed) {
            db::Statement st(*db, list.selectSql());
            EXPECT_FALSE(st.plan().contains("T_DATUMS")) << qPrintable(st.plan());
        }
        list.open();
        list.fetchAll();
        EXPECT_EQ(list.rowCount(), c.rows);
    }
}

}  // namespace
}  // namespace dx::data
