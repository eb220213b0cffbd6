// The warehouse order of a sales request on a real database: the list, the
// stock check, the order written whole or not at all and committed.
#include <gtest/gtest.h>

#include "OffersFixture.h"
#include "db/DbError.h"
#include "offers/logic/WarehouseOrder.h"
#include "support/CommitRefusal.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::offers;

namespace {

constexpr int kDepartment = 5;

class WarehouseOrder : public dx::offers::test::OffersFixture {
protected:
    QStringList orderRows(db::Database& on) {
        db::Statement s(on,
                        "SELECT H.ISNODALA, H.ISKLIENT, H.ISAGENTS, H.DATUMS, H.NR_PAVADZ, "
                        "L.ISPRECE, L.VALUTA, L.VAL_KURSS, L.CENA, L.DAUDZUMS, L.NODOKLIS, "
                        "L.ATLAIDE FROM O_PASPAV H LEFT JOIN O_PASPRC L ON L.ISPASPAV = H.ISN "
                        "ORDER BY H.ISN, L.ISPRECE");
        s.execute();
        QStringList rows;
        while (s.next()) {
            rows << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7 %8 %9 %10 %11 %12")
                        .arg(s.value(0).toInt())
                        .arg(s.value(1).toInt())
                        .arg(s.value(2).toInt())
                        .arg(s.value(3).toDate().toString("dd.MM.yyyy"), s.value(4).toString())
                        .arg(s.value(5).toInt())
                        .arg(s.value(6).toString())
                        .arg(s.value(7).toDouble())
                        .arg(s.value(8).toDouble(), 0, 'f', 6)
                        .arg(s.value(9).toDouble())
                        .arg(s.value(10).toDouble())
                        .arg(s.value(11).toDouble());
        }
        s.close();
        on.defaultTransaction().commitRetaining();
        return rows;
    }
};

TEST_F(WarehouseOrder, ListsCatalogueGoodsWithStockOncePerGoodsAndPrice) {
    const auto lines = ReadOrderLines(*db, db->readTransaction(), kDepartment, 1);
    // The two printer lines at one price are summed; the toner's two stock
    // rows are added, not its quantities doubled; paper (no stock row in
    // this department) and the free-text line are left out.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].goodsName, "Printeris");
    EXPECT_DOUBLE_EQ(lines[0].quantity, 3);
    EXPECT_DOUBLE_EQ(lines[0].price.toDouble(), 11.80);
    EXPECT_DOUBLE_EQ(lines[0].stock, 5);
    EXPECT_EQ(lines[1].goodsName, "Tonera kasete");
    EXPECT_DOUBLE_EQ(lines[1].quantity, 6);
    EXPECT_DOUBLE_EQ(lines[1].stock, 7);
    EXPECT_TRUE(GoodsShortOfStock(lines).isEmpty());
    // The other department lists only what it keeps: none of request 1's goods
    // but the paper.
    const auto other = ReadOrderLines(*db, db->readTransaction(), 6, 1);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].goodsName, "Papīrs");
}

TEST_F(WarehouseOrder, WritesOneHeaderAndALinePerGoodsAndPriceCommitted) {
    const OrderResult r = WriteRequestOrder(*db, kDepartment, 1);
    ASSERT_EQ(r.outcome, OrderResult::Outcome::Written);
    EXPECT_GT(r.order, 0);
    EXPECT_EQ(OrderDoneText(r),
              "Pasūtījums izveidots !!!\nKlients=SIA Ābols\nDatums=14.06.2024\nNumurs=7");
    // 11.80 with 18 % tax is 10.00 without it; the requester is the agent,
    // the request's number (as stored) the document number.
    const QStringList expected{
        "5 10 2 14.06.2024 [              7] 100 Ls 1 10.000000 3 18 0",
        "5 10 2 14.06.2024 [              7] 101 Ls 1 5.000000 6 18 0"};
    auto second = file.connect();
    EXPECT_EQ(orderRows(*second), expected);
    EXPECT_FALSE(db->defaultTransaction().hasUncommittedWork());
}

TEST_F(WarehouseOrder, AShortLineBlocksTheWholeOrder) {
    struct Case {
        int request;
        QStringList shortGoods;
    };
    // Request 2: the printer is short. Request 3: the toner at each of its
    // prices fits the stock, both together do not.
    for (const Case& c : {Case{2, {"Printeris"}}, Case{3, {"Tonera kasete"}}}) {
        const OrderResult r = WriteRequestOrder(*db, kDepartment, c.request);
        EXPECT_EQ(r.outcome, OrderResult::Outcome::ShortOfStock) << c.request;
        EXPECT_EQ(r.shortGoods, c.shortGoods);
    }
    EXPECT_TRUE(orderRows(*db).isEmpty());
}

TEST_F(WarehouseOrder, NothingWithoutGoodsInStockOrWithoutTheRequest) {
    EXPECT_EQ(WriteRequestOrder(*db, 6, 2).outcome, OrderResult::Outcome::NothingToOrder);
    EXPECT_EQ(WriteRequestOrder(*db, kDepartment, 999).outcome,
              OrderResult::Outcome::NothingToOrder);
    EXPECT_TRUE(orderRows(*db).isEmpty());
}

TEST_F(WarehouseOrder, StockOfTheMomentOfWritingCounts) {
    // Another user sells toner after the list was read.
    const auto shown = ReadOrderLines(*db, db->readTransaction(), kDepartment, 1);
    EXPECT_TRUE(GoodsShortOfStock(shown).isEmpty());
    auto other = file.connect();
    db::Statement(*other, "UPDATE O_TEKATLIK SET ATLIKUMS = 1 WHERE ISN = 3").execute();
    other->defaultTransaction().commitWork();
    const OrderResult r = WriteRequestOrder(*db, kDepartment, 1);
    EXPECT_EQ(r.outcome, OrderResult::Outcome::ShortOfStock);
    EXPECT_TRUE(orderRows(*db).isEmpty());
}

TEST_F(WarehouseOrder, AFailedCommitLeavesNoHeaderAndNoLines) {
    dx::test::RefuseCommitsWhen(*db, "EXISTS (SELECT 1 FROM O_PASPRC WHERE ISPRECE = 101)");
    EXPECT_THROW(WriteRequestOrder(*db, kDepartment, 1), db::DbError);
    EXPECT_FALSE(db->defaultTransaction().hasUncommittedWork());
    auto second = file.connect();
    EXPECT_TRUE(orderRows(*second).isEmpty());
    EXPECT_TRUE(orderRows(*db).isEmpty());
}

TEST_F(WarehouseOrder, AnOrderOfTheRequestIsFoundByItsClientDateAndNumber) {
    EXPECT_FALSE(OrderExists(*db, 1));
    ASSERT_EQ(WriteRequestOrder(*db, kDepartment, 1).outcome, OrderResult::Outcome::Written);
    EXPECT_TRUE(OrderExists(*db, 1));
    EXPECT_FALSE(OrderExists(*db, 2));
}

}  // namespace
