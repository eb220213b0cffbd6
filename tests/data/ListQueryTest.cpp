// The list statement: base, bound filter and only the orders a list offers.
#include <gtest/gtest.h>

#include "data/ListQuery.h"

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

}  // namespace
}  // namespace dx::data
