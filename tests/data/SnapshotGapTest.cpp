// How far the oldest snapshot the database must keep falls behind its next
// transaction while a client saves record after record with a list open:
// it must stay within a few transactions, not grow with every save, or a
// server shared all day by several clients could not collect its garbage.
#include <gtest/gtest.h>

#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

using dx::data::Dataset;
using dx::db::Statement;

namespace {

/// Next transaction minus each of the oldest marks, read by `observer` in a
/// transaction of its own (the monitoring tables keep one picture per
/// transaction).
struct Gaps {
    int snapshot, active, interesting;
};
Gaps gaps(dx::db::Database& observer) {
    dx::db::Transaction tr(observer);
    Statement st(observer, tr,
                 "SELECT MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT, "
                 "MON$NEXT_TRANSACTION - MON$OLDEST_ACTIVE, "
                 "MON$NEXT_TRANSACTION - MON$OLDEST_TRANSACTION FROM MON$DATABASE");
    st.execute();
    st.next();
    return {st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()};
}

TEST(SnapshotGapTest, StaysBoundedOverManySavesWithAListOpen) {
    dx::test::TestDatabase file;
    auto db = file.connect();
    Statement(*db, "CREATE TABLE T_ROW (ISN INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))")
        .execute();
    db->defaultTransaction().commit();
    Statement(*db,
              "INSERT INTO T_ROW (ISN, NAME) SELECT FIRST 300 ROW_NUMBER() OVER (), 'Rinda' "
              "FROM RDB$FIELDS A, RDB$FIELDS B")
        .execute();
    db->defaultTransaction().commit();

    // A list half read (its cursor stays open) and the record saved through it.
    Dataset list(*db, "T_ROW");
    list.setSelectSql("SELECT ISN, NAME FROM T_ROW ORDER BY ISN");
    list.setModifySql("UPDATE T_ROW SET NAME = :NAME WHERE ISN = :OLD_ISN");
    list.setKeyFields({"ISN"});
    list.open();
    ASSERT_FALSE(list.allFetched());

    auto observer = file.connect();
    constexpr int kSaves = 300;
    for (int save = 1; save <= kSaves; ++save) {
        list.setCurrentRow(save % 50);
        list.edit();
        list.setValue("NAME", QString("Saglabāts %1").arg(save));
        dx::data::WriteRecord(list);
    }
    const Gaps after = gaps(*observer);
    // Well under the number of saves; what the saves of one command and the
    // observer's own transaction take.
    EXPECT_LT(after.snapshot, 20) << "oldest snapshot";
    EXPECT_LT(after.active, 20) << "oldest active";
    EXPECT_LT(after.interesting, 20) << "oldest interesting";

    // The list still reads on after all those commits.
    list.fetchAll();
    EXPECT_EQ(list.rowCount(), 300);
}

}  // namespace
