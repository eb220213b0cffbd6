// "Gaidāmie darbi" on a small fixture: maintenance due through the
// requests' devices (sheets of another kind, rejected sheets and rejected
// requests left out, an item moved to another client), contracts and
// warranties ending, the filter's kinds, period, client, executor and the
// user's allowed agents; the plans' own statements.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/OwnObjects.h"
#include "support/FirmDatabase.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "upcoming/logic/DueDates.h"
#include "upcoming/logic/MaintenancePlans.h"
#include "upcoming/logic/UpcomingList.h"
#include "upcoming/logic/UpcomingSettings.h"

using namespace dx;
using namespace dx::upcoming;

namespace {

// The fixed "today" that BuildUpcomingFilter measures every period against, so the expected dates
// hold whatever day the test runs: 10.03.2024 is overdue, and 15.03.2024 falls within a five-day
// period while 20.03.2024 does not.
const QDate kToday(2024, 3, 13);

// gtest builds a new fixture for each test, so each test starts from its own TestDatabase holding
// only the rows inserted below.
class UpcomingList : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        // Plan 1 gives item 30 a six-month kind-4 interval. Plan 2 does the same for item 32. Plan
        // 3 covers every item of client 11 every three months with kind 5. Request 100 carries
        // devices 30 and 32. Its sheets are a kind-4 visit on 10.09.2023, a kind-5 visit on
        // 01.03.2024 and a rejected kind-4 sheet (NOR_STATUS 'T'). Request 101 is rejected as a
        // whole, so its later kind-4 sheet of 11.03.2024 must not count either.
        for (const char* sql : {
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Anna')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (6, 'Jānis')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, LIGLIDZ, APKLIGLIDZ, E_MAIL) VALUES "
                 "(10, 'SIA Alfa', 5, '30.03.2024', '01.03.2024', 'alfa@alfa.lv')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, APKLIGLIDZ, UZTURLIGLIDZ) VALUES "
                 "(11, 'SIA Beta', 6, '01.06.2024', '20.03.2024')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (4, 'Apkope')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (5, 'Remonts')",
                 "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (20, 'Kase K-1')",
                 "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, GAR_SAK, GAR_TERM) VALUES "
                 "(30, 20, 'A-30', 10, '15.03.2023', 12)",
                 "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, LIGUMS, LIG_TIPS, LIG_TERM) "
                 "VALUES (31, 20, 'B-31', 11, 1, 'Pilna apkalpe', '01.04.2024')",
                 // Serviced at SIA Alfa, now SIA Beta's.
                 "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS) VALUES (32, 20, 'B-32', 11)",
                 "INSERT INTO DX_APKOPES_PLANI (ISN, ISSN, MENESI, KONS_VEIDS, ISIZPILDITAJS, "
                 "SAKUMS) VALUES (1, 30, 6, 4, 6, '01.01.2023')",
                 "INSERT INTO DX_APKOPES_PLANI (ISN, ISSN, MENESI, KONS_VEIDS, SAKUMS) VALUES "
                 "(2, 32, 6, 4, '01.01.2020')",
                 // Every item of SIA Beta.
                 "INSERT INTO DX_APKOPES_PLANI (ISN, ISKLIENT, MENESI, KONS_VEIDS, SAKUMS) VALUES "
                 "(3, 11, 3, 5, '01.04.2024')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, KONS_VEIDS, "
                 "DATUMS) VALUES (100, '1', 10, 5, 4, '01.09.2023')",
                 "INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE, ISSN) VALUES (300, 100, 20, 30)",
                 "INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE, ISSN) VALUES (301, 100, 20, 32)",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
                 "DATUMS, DATU_VEIDS) VALUES (200, 100, 'SP', 5, 10, '10.09.2023', 4)",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
                 "DATUMS, DATU_VEIDS) VALUES (201, 100, 'SP', 5, 10, '01.03.2024', 5)",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
                 "DATUMS, DATU_VEIDS, NOR_STATUS) VALUES (202, 100, 'SP', 5, 10, '12.03.2024', 4, "
                 "'T')",
                 // A rejected request's sheet does not count either.
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, KONS_VEIDS, "
                 "DATUMS, NOR_STATUS) VALUES (101, '2', 10, 5, 4, '01.03.2024', 'T')",
                 "INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE, ISSN) VALUES (302, 101, 20, 30)",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
                 "DATUMS, DATU_VEIDS) VALUES (203, 101, 'SP', 5, 10, '11.03.2024', 4)",
             })
            db::Statement(*db, QString::fromUtf8(sql)).execute();
        // The list query runs on the read transaction, not the default one, so the fixture is
        // committed for it to see these rows.
        db->defaultTransaction().commit();
    }

    /// The rows as "kind date client item executor", sorted.
    QStringList rows(const UpcomingFilter& f, const QString& allowed = {}) {
        // Each call builds a fresh query, installs the filter for kToday and the allowed-agents
        // text, then binds every named parameter the filter produced before running it.
        data::ListQuery q = UpcomingListQuery();
        q.setFilter(BuildUpcomingFilter(f, kToday, allowed));
        db::Statement st(*db, db->readTransaction(), q.sql());
        for (auto it = q.filter().params.cbegin(); it != q.filter().params.cend(); ++it)
            st.set(it.key(), it.value());
        st.execute();
        QStringList out;
        // A NULL ISSN marks a row that belongs to a client rather than to one item, and it prints
        // as "-".
        while (st.next())
            out << QString("%1 %2 %3 %4 %5")
                       .arg(st.value("VEIDS").toInt())
                       .arg(st.value("DATUMS").toDate().toString("dd.MM.yyyy"))
                       .arg(st.value("ISKLIENT").toInt())
                       .arg(st.value("ISSN").isNull() ? "-" : st.value("ISSN").toString())
                       .arg(st.value("ISAGENTS").toInt());
        // This is a text sort, so "1 01.04.2024" comes before "1 10.03.2024". The expected lists
        // follow this order, not date order, and the SQL's own order does not matter.
        out.sort();
        return out;
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

// With an empty filter, item 32 shows under client 11 with executor 6. Its plan names no executor,
// and 6 is SIA Beta's agent. Plan 1's row keeps the plan's own executor 6, even though SIA Alfa's
// agent is 5.
TEST_F(UpcomingList, ListsWhatIsDueInThePeriodAndOverdueMaintenance) {
    EXPECT_EQ(rows({}), QStringList({
                            // Plan 1: the sheet of 10.09.2023 and six months; the later
                            // sheet of another kind, the rejected sheet and the rejected
                            // request's sheet do not count. Overdue.
                            // Plan 3 on SIA Beta's items: B-31 from its start; B-32's
                            // repair of 01.03.2024 puts it at 01.06.2024, outside.
                            "1 01.04.2024 11 31 6",
                            "1 10.03.2024 10 30 6",
                            // The moved item: its visit at SIA Alfa counts, SIA Beta's row.
                            "1 10.03.2024 11 32 6",
                            "2 01.04.2024 11 31 6",
                            "3 30.03.2024 10 - 5",
                            "5 20.03.2024 11 - 6",
                            "6 15.03.2024 10 30 5",
                        }));
}

// Each case checks the rule functions on their own: start, interval, and the last visit of the
// plan's kind among the item's visits. For item 32 with kind 5, the 01.03.2024 repair plus three
// months gives 01.06.2024, even though the plan starts on 01.04.2024.
TEST_F(UpcomingList, TheStatementsDueDateIsTheRulesDueDate) {
    const struct {
        int item, kind, months;
        QDate start, due;
    } plans[] = {{30, 4, 6, QDate(2023, 1, 1), QDate(2024, 3, 10)},
                 {32, 4, 6, QDate(2020, 1, 1), QDate(2024, 3, 10)},
                 {32, 5, 3, QDate(2024, 4, 1), QDate(2024, 6, 1)}};
    for (const auto& p : plans) {
        const QDate rule =
            NextDueDate(p.start, p.months, LastCountedVisit(p.kind, ReadItemVisits(*db, p.item)));
        EXPECT_EQ(rule, p.due) << p.item << " " << p.kind;
    }
    // 13.03.2024 plus 90 days is 11.06.2024, so the 01.06.2024 date that the default period leaves
    // out now appears, and it is the same date the rule gave.
    UpcomingFilter longer;
    longer.days = 90;
    EXPECT_TRUE(rows(longer).contains("1 01.06.2024 11 32 6"));
}

TEST_F(UpcomingList, FilterNarrowsByKindPeriodClientExecutorAndAllowedAgents) {
    // With maintenance and contracts off, only the warranty row is left. Warranty start 15.03.2023
    // plus 12 months gives 15.03.2024.
    UpcomingFilter warranties;
    warranties.maintenance = warranties.contracts = false;
    EXPECT_EQ(rows(warranties), QStringList({"6 15.03.2024 10 30 5"}));

    UpcomingFilter week;
    // 13.03.2024 plus 5 days is 18.03.2024. Overdue rows stay in, 15.03 is kept, and 20.03 and
    // later are dropped.
    week.days = 5;
    EXPECT_EQ(rows(week), QStringList({"1 10.03.2024 10 30 6", "1 10.03.2024 11 32 6",
                                       "6 15.03.2024 10 30 5"}));

    UpcomingFilter alfa;
    // The client filter follows the row's client. Item 32 was serviced at SIA Alfa but now belongs
    // to client 11, so it is not listed here.
    alfa.client = 10;
    EXPECT_EQ(rows(alfa),
              QStringList({"1 10.03.2024 10 30 6", "3 30.03.2024 10 - 5", "6 15.03.2024 10 30 5"}));

    UpcomingFilter anna;
    // Only rows whose executor is 5 remain. Plan 1 is for SIA Alfa but names executor 6, so it
    // drops out.
    anna.executor = 5;
    EXPECT_EQ(rows(anna), QStringList({"3 30.03.2024 10 - 5", "6 15.03.2024 10 30 5"}));

    // A user who may see Anna's work only; "0" and nothing mean everyone.
    EXPECT_EQ(rows({}, "5"), QStringList({"3 30.03.2024 10 - 5", "6 15.03.2024 10 30 5"}));
    // "0" lets every agent through and gives the same seven rows as no restriction. An agent that
    // appears in no row, such as 99, empties the list.
    EXPECT_EQ(rows({}, "0").size(), 7);
    EXPECT_EQ(rows({}, "99").size(), 0);

    UpcomingFilter nothing;
    // With all three kinds off, nothing is queried in.
    nothing.maintenance = nothing.contracts = nothing.warranties = false;
    EXPECT_TRUE(rows(nothing).isEmpty());
}

// WritePlan returns the new key when the plan has no isn, and the same key when it has one. The
// fixture already holds keys 1 to 3, hence the check that the new key is greater than 3.
TEST_F(UpcomingList, PlansAreWrittenReadWithTheClientsAndDeleted) {
    MaintenancePlan p;
    p.item = 31;
    p.months = 12;
    p.kind = 4;
    p.executor = 5;
    p.start = QDate(2024, 5, 1);
    p.notes = "Ikgadējā pārbaude";
    const int key = WritePlan(*db, p);
    ASSERT_GT(key, 3);
    std::vector<MaintenancePlan> plans = ReadItemPlans(*db, 31);
    // The item's own plans come first, then the client-wide ones, which have no item set.
    ASSERT_EQ(plans.size(), 2u);  // its own, then SIA Beta's
    EXPECT_EQ(plans[0].isn, key);
    EXPECT_EQ(plans[0].notes, "Ikgadējā pārbaude");
    EXPECT_EQ(plans[0].start, QDate(2024, 5, 1));
    EXPECT_EQ(plans[1].isn, 3);
    EXPECT_FALSE(plans[1].item.has_value());

    p.isn = key;
    p.months = 6;
    EXPECT_EQ(WritePlan(*db, p), key);
    EXPECT_EQ(ReadItemPlans(*db, 31)[0].months, 6);
    DeletePlan(*db, key);
    EXPECT_EQ(ReadItemPlans(*db, 31).size(), 1u);
}

// Before any save, the settings come back with defaults: the notice on and a 14-day limit.
TEST_F(UpcomingList, SettingsRowMadeOnFirstSave) {
    UpcomingSettings s = ReadUpcomingSettings(*db);
    EXPECT_TRUE(s.missingNotice);
    EXPECT_EQ(s.missingDays, 14);
    s.mailTemplate = "Labdien, <IEKARTA>";
    s.missingNotice = false;
    s.missingDays = 7;
    WriteUpcomingSettings(*db, s);
    // A second save must reuse the row the first save made, and the read still returns the values
    // saved.
    WriteUpcomingSettings(*db, s);  // the same row again
    const UpcomingSettings read = ReadUpcomingSettings(*db);
    EXPECT_EQ(read.mailTemplate, "Labdien, <IEKARTA>");
    EXPECT_FALSE(read.missingNotice);
    EXPECT_EQ(read.missingDays, 7);
}

// Mail addresses and the firm name come from the database, so they are updated and committed
// before the mail is prepared.
TEST_F(UpcomingList, PreparedMailGoesToTheClientFromTheUsersAgent) {
    db::Statement(*db, "UPDATE N_AGENTS SET MAIL = 'anna@firma.lv' WHERE ISN = 5").execute();
    db::Statement(*db, "UPDATE N_ISI SET ISIORGNOS = 'SIA Serviss'").execute();
    db->defaultTransaction().commit();
    UpcomingSettings s;
    s.mailTemplate = "<ORGNOS>: <PIEZIMES> (<IEKARTA>) <BEIGU_DATUMS>, <PIETEICEJA_EMAIL>";
    WriteUpcomingSettings(*db, s);
    // The mail goes to client 10's e-mail and is sent from agent 5's mail. The subject is the due
    // text. The body fills each placeholder in the template: firm name, text, item, date as
    // dd.MM.yyyy, and the agent's mail.
    const DueMail m =
        PrepareDueMail(*db, {10, "Kase K-1, S/N A-30", QDate(2024, 3, 15), "Beidzas garantija"}, 5);
    EXPECT_EQ(m.to, "alfa@alfa.lv");
    EXPECT_EQ(m.from, "anna@firma.lv");
    EXPECT_EQ(m.subject, "Beidzas garantija");
    EXPECT_EQ(m.body,
              "SIA Serviss: Beidzas garantija (Kase K-1, S/N A-30) 15.03.2024, anna@firma.lv");
}

// The firm database has no plan table, so reads fall back to empty or default values. A write
// raises DbError whose message is exactly the prepare command text.
TEST(UpcomingOnFirmDatabase, NotPreparedRefusesPlansWithThePrepareText) {
    dx::test::TestDatabase firm(dx::test::firmDatabasePath());
    auto db = firm.connect();
    EXPECT_FALSE(PlansPrepared(*db));
    EXPECT_TRUE(ReadItemPlans(*db, 1).empty());
    EXPECT_TRUE(ReadUpcomingSettings(*db).missingNotice);
    MaintenancePlan p;
    p.item = 1;
    p.kind = 4;
    p.start = QDate(2024, 1, 1);
    try {
        WritePlan(*db, p);
        FAIL() << "written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), schema::PrepareCommandText());
    }
}

}  // namespace
