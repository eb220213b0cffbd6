// The receipt distribution on the fixture: one item per unit received with
// the invoice's supplier, department and day, a line of more than 500 units
// left out, all items of an invoice in one commit, a second run changing
// nothing.
#include <gtest/gtest.h>

#include "SerialsFixture.h"
#include "serials/logic/ReceiptDistribution.h"
#include "db/DbError.h"
#include "support/CommitRefusal.h"

using namespace dx;
using namespace dx::serials;

namespace {

class ReceiptDistribution : public dx::serials::test::SerialsFixture {
protected:
    void SetUp() override {
        Fill({"INSERT INTO N_DEPART (ISN, GNOS) VALUES (5, 'Serviss')",
              "INSERT INTO O_PAVADZ (ISN, NR_PAVADZ, DAT_SANEM, ISKLIENT, ISNODALA)"
              " VALUES (300, 'S-300', '12.03.2024', 10, 5)",
              "INSERT INTO O_PRECE (ISN, ISPAVADZ, ISPRECE, DAUDZUMS) VALUES (1, 300, 20, 3)",
              "INSERT INTO O_PRECE (ISN, ISPAVADZ, ISPRECE, DAUDZUMS) VALUES (2, 300, 21, 2.7)",
              "INSERT INTO O_PAVADZ (ISN, NR_PAVADZ, DAT_SANEM, ISKLIENT, ISNODALA)"
              " VALUES (301, 'S-301', '12.03.2024', 11, 5)",
              "INSERT INTO O_PRECE (ISN, ISPAVADZ, ISPRECE, DAUDZUMS) VALUES (3, 301, 20, 501)",
              "INSERT INTO O_PRECE (ISN, ISPAVADZ, ISPRECE, DAUDZUMS) VALUES (4, 301, 22, 500)"});
    }
    int items(int invoice) {
        return committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = " + QString::number(invoice))
            .toInt();
    }
};

TEST_F(ReceiptDistribution, OneItemPerUnitWithTheInvoicesData) {
    const Distribution d = DistributeReceipt(db(), 300);
    EXPECT_FALSE(d.alreadyDistributed);
    EXPECT_EQ(d.created, 5);  // 3 and the whole 2 of 2.7
    EXPECT_EQ(d.skippedLines, 0);
    EXPECT_EQ(items(300), 5);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 300 AND ISPRECE = 20"
                        " AND ISKLIENT = 10 AND ISNODALA = 5 AND GAR_TERM = 12"
                        " AND GAR_SAK = '12.03.2024' AND IEN_DAT = '12.03.2024'")
                  .toInt(),
              3);

    // A second run changes nothing.
    const Distribution again = DistributeReceipt(db(), 300);
    EXPECT_TRUE(again.alreadyDistributed);
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(items(300), 5);
}

TEST_F(ReceiptDistribution, MoreThan500UnitsMakeNoneAnd500MakeAll) {
    const Distribution d = DistributeReceipt(db(), 301);
    EXPECT_EQ(d.skippedLines, 1);
    EXPECT_EQ(d.created, 500);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 301 AND ISPRECE = 20").toInt(),
              0);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 301 AND ISPRECE = 22").toInt(),
              500);
}

TEST_F(ReceiptDistribution, AFailedCommitLeavesNoItem) {
    // The last item's insert succeeds; the commit of the invoice's items fails.
    dx::test::RefuseCommitsWhen(
        db(), "EXISTS (SELECT 1 FROM O_SN WHERE ISPAVADZ = 300 AND ISPRECE = 21)");
    EXPECT_THROW(DistributeReceipt(db(), 300), db::DbError);
    EXPECT_EQ(items(300), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 300").toInt(), 0);
}

}  // namespace
