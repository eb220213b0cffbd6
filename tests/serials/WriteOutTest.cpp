// The write-out's rules on the fixture: an item written out already or of
// goods not on the line's invoice is refused, an assignment moves the line
// out of the open ones in one commit, taking an item back opens it again.
#include <gtest/gtest.h>

#include "SerialsFixture.h"
#include "db/DbError.h"
#include "serials/logic/WriteOut.h"
#include "support/CommitRefusal.h"

using namespace dx;
using namespace dx::serials;

namespace {

class WriteOut : public dx::serials::test::SerialsFixture {
protected:
    void SetUp() override {
        Fill({"INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT) VALUES (400, 'R-400',"
              " '13.03.2024', 11)",
              "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT) VALUES (401, 'R-401',"
              " '13.03.2024', 10)",
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS) VALUES (1, 400, 20, 2)",
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS) VALUES (2, 401, 21, 1)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN) VALUES (110, 20, 'K200-8')",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPAVOUT) VALUES (111, 20, 'K200-9', 401)"});
    }
    QVariant parentOf(int line) {
        return committed("SELECT ISPAVOUT_PARENT FROM O_PRCOUT WHERE ISN = " +
                         QString::number(line));
    }
};

TEST_F(WriteOut, RefusalsNameTheGoodsAndTheInvoice) {
    EXPECT_EQ(AssignmentRefusal(db(), 100, 400, "R-400"), std::nullopt);
    EXPECT_EQ(AssignmentRefusal(db(), 111, 400, "R-400"),
              std::optional<QString>("Prece(s) 'Kopētājs K-200' ir jau izrakstīta pavadzimē 'R-401'"));
    EXPECT_EQ(AssignmentRefusal(db(), 101, 400, "R-400"),
              std::optional<QString>("Prece(s) 'Printeris P-10' nav izrastīšanas pavadzīmē 'R-400'"));
    EXPECT_EQ(AlreadyChosenText("K200-3"), "S/N 'K200-3' ir jau izvēlēts!");
}

TEST_F(WriteOut, AssignmentClosesTheLineAndTakingBackOpensIt) {
    AssignItems(db(), 1, 400, 400, 11, {100, 110});
    EXPECT_EQ(parentOf(1).toInt(), 400);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVOUT = 400 AND ISPIRCEJS = 11")
                  .toInt(),
              2);
    // Written out now: refused for any invoice.
    EXPECT_TRUE(AssignmentRefusal(db(), 110, 400, "R-400").has_value());

    UnassignItem(db(), 110);
    EXPECT_TRUE(parentOf(1).isNull());
    EXPECT_TRUE(committed("SELECT ISPAVOUT FROM O_SN WHERE ISN = 110").isNull());
    // The line's other item stays assigned until it too is taken back.
    EXPECT_EQ(committed("SELECT ISPAVOUT FROM O_SN WHERE ISN = 100").toInt(), 400);
}

TEST_F(WriteOut, WhatAnotherUserTookMeanwhileAssignsNothing) {
    // Checked free, then taken by another workstation before the commit.
    const char* const taken[] = {
        "UPDATE O_SN SET ISPAVOUT = 401 WHERE ISN = 110",
        "UPDATE O_PRCOUT SET ISPAVOUT_PARENT = 401 WHERE ISN = 1",
    };
    for (const char* sql : taken) {
        SCOPED_TRACE(sql);
        auto other = file.connect();
        db::Statement(*other, sql).execute();
        other->defaultTransaction().commit();
        EXPECT_FALSE(AssignItems(db(), 1, 400, 400, 11, {100, 110}));
        EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVOUT = 400").toInt(), 0);
        db::Statement(*other, "UPDATE O_SN SET ISPAVOUT = NULL WHERE ISN = 110").execute();
        db::Statement(*other, "UPDATE O_PRCOUT SET ISPAVOUT_PARENT = NULL WHERE ISN = 1").execute();
        other->defaultTransaction().commit();
    }
    EXPECT_TRUE(AssignItems(db(), 1, 400, 400, 11, {100, 110}));
    EXPECT_EQ(parentOf(1).toInt(), 400);
}

TEST_F(WriteOut, AFailedCommitAssignsNothing) {
    dx::test::RefuseCommitsWhen(db(), "EXISTS (SELECT 1 FROM O_PRCOUT WHERE ISPAVOUT_PARENT = 400)");
    EXPECT_THROW(AssignItems(db(), 1, 400, 400, 11, {100, 110}), db::DbError);
    EXPECT_TRUE(parentOf(1).isNull());
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVOUT = 400").toInt(), 0);
}

}  // namespace
