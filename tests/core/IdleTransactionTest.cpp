// Reading between saves must not hold the database's oldest snapshot: the
// idle release ends the shared write transaction only when that loses
// nothing (no uncommitted work, no open cursor).
#include <gtest/gtest.h>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace dx::core {
namespace {

int snapshotGap(db::Database& observer) {
    db::Transaction tr(observer);
    return db::Statement(observer, tr,
                         "SELECT MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT FROM MON$DATABASE")
        .scalar()
        .toInt();
}

TEST(IdleTransaction, IsEndedOnlyWhenItHoldsNothing) {
    dx::test::TestDatabase file;
    TData app;
    app.UseDatabase(file.connect());
    db::Database& db = app.Database();
    db::Transaction& writes = db.defaultTransaction();
    auto observer = file.connect();

    // A lookup through the write transaction, then other clients' work.
    db::Statement(db, "SELECT COUNT(*) FROM N_AGENTS").scalar();
    for (int i = 0; i < 20; ++i) snapshotGap(*observer);
    ASSERT_TRUE(writes.isActive());
    EXPECT_GE(snapshotGap(*observer), 20);
    app.ReleaseIdleTransaction();
    EXPECT_FALSE(writes.isActive());
    EXPECT_LT(snapshotGap(*observer), 5);

    // Uncommitted work stays until its command commits it.
    db::Statement(db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (7, 'Noliktava')").execute();
    app.ReleaseIdleTransaction();
    EXPECT_TRUE(writes.hasUncommittedWork());
    app.CommitWork();

    // An open cursor keeps its transaction.
    db::Statement rows(db, "SELECT ISN FROM N_DEPART");
    rows.execute();
    ASSERT_TRUE(rows.next());
    app.ReleaseIdleTransaction();
    EXPECT_TRUE(writes.isActive());
    rows.close();
    app.ReleaseIdleTransaction();
    EXPECT_FALSE(writes.isActive());
    EXPECT_EQ(db::Statement(*observer, "SELECT GNOS FROM N_DEPART WHERE ISN = 7").scalar(),
              "Noliktava");
}

}  // namespace
}  // namespace dx::core
