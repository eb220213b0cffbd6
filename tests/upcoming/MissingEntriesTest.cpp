// The workdays without a sheet or a day mark: weekends, locked days, sheets
// (service and sales, rejected ones not counting) and day marks.
#include <gtest/gtest.h>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "upcoming/logic/MissingEntries.h"

using namespace dx;
using namespace dx::upcoming;

namespace {

QDate D(int d, int m) { return QDate(2024, m, d); }

TEST(MissingEntries, WorkdaysWithoutEntriesOrLocks) {
    // Monday 4 March to Sunday 10 March 2024.
    const struct {
        const char* what;
        QSet<QDate> entered;
        QSet<QDate> locked;
        QList<QDate> missing;
    } cases[] = {
        {"nothing entered: Monday to Friday",
         {},
         {},
         {D(4, 3), D(5, 3), D(6, 3), D(7, 3), D(8, 3)}},
        {"entries on some days", {D(4, 3), D(6, 3)}, {}, {D(5, 3), D(7, 3), D(8, 3)}},
        {"a weekend entry changes nothing",
         {D(9, 3), D(10, 3)},
         {},
         {D(4, 3), D(5, 3), D(6, 3), D(7, 3), D(8, 3)}},
        {"locked days are not asked for", {D(4, 3)}, {D(5, 3), D(6, 3)}, {D(7, 3), D(8, 3)}},
        {"everything entered", {D(4, 3), D(5, 3), D(6, 3), D(7, 3), D(8, 3)}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MissingDays(D(4, 3), D(10, 3), c.entered, c.locked), c.missing);
    }
}

TEST(MissingEntries, ReadForTheAgentOverTheDaysBeforeToday) {
    dx::test::TestDatabase file;
    auto db = file.connect();
    for (const char* sql : {
             "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Anna')",
             "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (6, 'Jānis')",
             "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (4, 'Apkope')",
             // Anna: a sheet on Monday 4th, a day mark on Tuesday 5th, a
             // rejected sheet on Wednesday 6th, a sales sheet on Thursday 7th;
             // Jānis's sheet on Friday 8th is not hers; Monday 11th is locked;
             // today (Wednesday 13th) is not asked for.
             "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS) VALUES "
             "(200, 5, 1, '04.03.2024', 4)",
             "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, TIME_START) "
             "VALUES (201, 5, 1, '05.03.2024', 0, '08:30')",
             "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, NOR_STATUS) "
             "VALUES (202, 5, 1, '06.03.2024', 4, 'T')",
             "INSERT INTO O_REALIZ_IZP (ISN, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS) VALUES "
             "(300, 1, 5, 1, '07.03.2024')",
             "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS) VALUES "
             "(203, 6, 1, '08.03.2024', 4)",
             "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS) VALUES "
             "(204, 5, 1, '13.03.2024', 4)",
             "INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (1, '11.03.2024', 'T')",
             "INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (2, '12.03.2024', 'F')",
         })
        db::Statement(*db, QString::fromUtf8(sql)).execute();
    db->defaultTransaction().commit();

    const QDate today = D(13, 3);
    EXPECT_EQ(ReadMissingDays(*db, 5, today, 9), QList<QDate>({D(6, 3), D(8, 3), D(12, 3)}));
    EXPECT_EQ(ReadMissingDays(*db, 6, today, 2), QList<QDate>({D(12, 3)}));
    EXPECT_TRUE(ReadMissingDays(*db, 0, today, 14).isEmpty());
    EXPECT_TRUE(ReadMissingDays(*db, 5, today, 0).isEmpty());
}

}  // namespace
