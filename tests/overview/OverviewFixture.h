/*
 * Fills a fresh test database with the kRows rows through the application object's own connection,
 * as an administrator named ADMIN, and commits them once, so every test starts from the same
 * committed firm. The fixed clock is set to 11:00 on kToday, so the fixture's dates sit at known
 * distances from that day. count() binds named parameters, runs a query on the read transaction
 * and returns the first column of its first row. The navigation and the dialog recorder are left
 * for derived tests to call and answer.
 */
#pragma once

// A small firm for the overview on 13.03.2024: open service requests at the
// edges of the age groups (2, 3, 7, 8, 30 and 31 days), a finished, a
// rejected and a future one, one without an executor and one of an agent
// outside the allowed ones; sheets with an interval over midnight, a
// rejected sheet and a day mark; sales requests by status with offer lines;
// contracts and warranties at the edges of the next 30 days.
#include <gtest/gtest.h>

#include "core/TData.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::overview::test {

// Sheet times: 200 runs 09:00 to 11:30, which is 2:30. 201 runs 22:00 to 02:00, four hours across
// midnight, plus the 21:30 to 22:00 travel span, which is 4:30. 205 runs 08:00 to 09:15 plus the
// TIME_START_VIRS to TIME_END_VIRS span of 18:00 to 19:00, which is 2:15. 206 is 2:00. Sheet 203
// of client 1 with DATU_VEIDS 1 covers 00:00 to 23:59. Offer line amounts are price times count:
// sheet 400 gives 20 and 9.999 beside its highlighted 'Kopā' line, 401 gives 150, and 402, 403,
// 404 and 405 give 500, 1000, 7 and 999.
inline const char* const kRows[] = {
    "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (5, 'Remonts')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Jānis')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Anna')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (4, 'Pēteris')",
    "INSERT INTO N_KLIENT (ISN, GNOS, LIGLIDZ, APKLIGLIDZ, UZTURLIGLIDZ) VALUES (10, 'SIA Alfa',"
    " '13.03.2024', '12.04.2024', '13.04.2024')",
    "INSERT INTO N_KLIENT (ISN, GNOS, LIGLIDZ) VALUES (11, 'SIA Beta', '12.03.2024')",
    "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (20, 'Kases aparāts')",

    // Service requests: ISN, executor, date, status, rejection, planned date.
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS)"
    " VALUES (100, '            100', 10, 2, 2, '11.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " STATUSS, PLAN_DAT) VALUES (101, '            101', 10, 2, 2, '10.03.2024', 'Nav izpildīts',"
    " '12.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " STATUSS) VALUES (102, '            102', 10, 2, 3, '06.03.2024', 'Bija pildīts.')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT) VALUES (103, '            103', 10, 2, 3, '05.03.2024', '13.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS)"
    " VALUES (104, '            104', 10, 2, 3, '12.02.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT) VALUES (105, '            105', 10, 2, 2, '11.02.2024', '01.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " STATUSS, PLAN_DAT) VALUES (106, '            106', 10, 2, 2, '01.03.2024', 'Ir izpildīts.',"
    " '01.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " NOR_STATUS, PLAN_DAT) VALUES (107, '            107', 10, 2, 3, '01.03.2024', 'T',"
    " '01.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, DATUMS)"
    " VALUES (108, '            108', 10, 2, '13.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS)"
    " VALUES (109, '            109', 10, 2, 4, '20.01.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS)"
    " VALUES (110, '            110', 10, 2, 2, '14.03.2024')",

    // Sheets: Jānis 2:30 this month and 4:30 in February (22:00-02:00 over
    // midnight and half an hour's travel); a rejected sheet and a day mark of
    // his this month; Anna 2:15 in February and a sheet of January; Pēteris
    // 2:00 this month; a sheet of tomorrow.
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (200, 10, 2, '01.03.2024', 5, '09:00', '11:30')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " TIME_START_CELA, TIME_END_CELA) VALUES (201, 10, 2, '29.02.2024', 5, '22:00', '02:00',"
    " '21:30', '22:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " NOR_STATUS) VALUES (202, 10, 2, '12.03.2024', 5, '08:00', '10:00', 'T')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (203, 1, 2, '12.03.2024', 1, '00:00', '23:59')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (204, 10, 3, '31.01.2024', 5, '08:00', '16:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " TIME_START_VIRS, TIME_END_VIRS) VALUES (205, 10, 3, '01.02.2024', 5, '08:00', '09:15',"
    " '18:00', '19:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (206, 10, 4, '13.03.2024', 5, '10:00', '12:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (207, 10, 3, '14.03.2024', 5, '10:00', '12:00')",

    // Sales requests since 01.04.2023 by status; a rejected one, an older one
    // and one of Pēteris.
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (300, '            300', 10, 2, 2, 1, '01.03.2024')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (301, '            301', 10, 2, 2, 1, '02.03.2024',"
    " 'Nosūtīts piedāvājums')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (302, '            302', 10, 2, 3, 1, '03.03.2024',"
    " 'Nosūtīts piedāvājums')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (303, '            303', 10, 2, 3, 1, '05.03.2024', 'Ir izpildīts.')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS, NOR_STATUS) VALUES (304, '            304', 10, 2, 3, 1, '06.03.2024',"
    " 'Gaidām atbildi', 'T')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (305, '            305', 10, 2, 2, 1, '31.03.2023')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (306, '            306', 10, 2, 4, 1, '04.03.2024',"
    " 'Nosūtīts piedāvājums')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, STATUSS) VALUES (307, '            307', 10, 2, 3, 1, '07.03.2024',"
    " 'Noslēgts līgums')",
    // Offers: sheets of open requests with lines (a heading left out), a
    // sheet of a finished request, a rejected sheet, Pēteris's sheet.
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (400, 301, 'RP', 10, 2, 1, '02.03.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (401, 302, 'RP', 10, 3, 1, '03.03.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (402, 303, 'RP', 10, 3, 1, '05.03.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, NOR_STATUS) VALUES (403, 301, 'RP', 10, 2, 1, '04.03.2024', 'T')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (404, 306, 'RP', 10, 4, 1, '04.03.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA,"
    " DATUMS) VALUES (405, 307, 'RP', 10, 3, 1, '07.03.2024')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (507, 405, 'g', 999, 1)",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (500, 400, 'a', 10, 2)",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (501, 400, 'b', 3.333, 3)",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS, IZCELT) VALUES (502, 400, 'Kopā',"
    " 100, 1, '1')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (503, 401, 'c', 100, 1.5)",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (504, 402, 'd', 500, 1)",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (505, 403, 'e', 1000, 1)",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (506, 404, 'f', 7, 1)",

    // Serial items: a contract ending 01.04.2024, a non-contract with a
    // term, warranties ending 12.04.2024 (in), 13.04.2024 (out), 13.03.2024
    // (in), 29.02.2024 (out) and one without a start.
    "INSERT INTO O_SN (ISN, ISPRECE, LIGUMS, LIG_TERM) VALUES (1, 20, 1, '01.04.2024')",
    "INSERT INTO O_SN (ISN, ISPRECE, LIGUMS, LIG_TERM) VALUES (2, 20, 0, '01.04.2024')",
    "INSERT INTO O_SN (ISN, ISPRECE, GAR_SAK, GAR_TERM) VALUES (3, 20, '12.04.2023', 12)",
    "INSERT INTO O_SN (ISN, ISPRECE, GAR_SAK, GAR_TERM) VALUES (4, 20, '13.04.2023', 12)",
    "INSERT INTO O_SN (ISN, ISPRECE, GAR_SAK, GAR_TERM) VALUES (5, 20, '13.02.2024', 1)",
    "INSERT INTO O_SN (ISN, ISPRECE, GAR_SAK, GAR_TERM) VALUES (6, 20, '29.01.2024', 1)",
    "INSERT INTO O_SN (ISN, ISPRECE, GAR_TERM) VALUES (7, 20, 12)",
};

// Service request ages are counted to this date, with February 2024 having 29 days. 11.03 is 2
// days old, 10.03 is 3, 06.03 is 7 and 05.03 is 8. 12.02 is 30 days old (17 days to 29.02 plus
// 13), and 11.02 is 31. 14.03 is one day ahead. The client dates fall the same way: 13.03.2024 is
// today, 12.04.2024 is the 30th day after it, 13.04.2024 is the 31st and 12.03.2024 is yesterday.
inline const QDate kToday(2024, 3, 13);

// Members are built in declaration order, so clock, store and file exist before app, and app is
// destroyed before file; SetUp connects app only after all of them are built.
class OverviewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app.UseDatabase(file.connect());
        app.session().IsAdmin = true;
        app.session().UserName = "ADMIN";
        // Every insert runs on app's default transaction and nothing is committed inside the loop,
        // so the single commit below covers all rows.
        for (const char* sql : kRows)
            db::Statement(app.Database(), QString::fromUtf8(sql)).execute();
        // The commit makes the rows visible to other transactions, including the read transaction
        // count() uses, while the default transaction stays usable for the tests.
        app.Database().defaultTransaction().commitRetaining();
    }
    // This is the same connection the fixture rows went through.
    db::Database& db() { return app.Database(); }
    // Parameters are bound by name before execution. It returns -1 when the query yields no row,
    // so a test can tell a missing row from a count of zero. It reads on the read transaction, so
    // uncommitted writes of the default transaction are not counted.
    int count(const QString& sql, const QVariantMap& params = {}) {
        db::Statement st(db(), db().readTransaction(), sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it) st.set(it.key(), it.value());
        st.execute();
        return st.next() ? st.value(0).toInt() : -1;
    }

    // With today at 13.03.2024 the next 30 days end on 12.04.2024. A 12-month warranty from
    // 12.04.2023 ends 12.04.2024, inside, and one from 13.04.2023 ends 13.04.2024, one day past. A
    // 1-month warranty from 13.02.2024 ends today, and one from 29.01.2024 ends 29.02.2024,
    // already gone. The contract item's term of 01.04.2024 lies inside.
    util::FixedClock clock{QDateTime(kToday, QTime(11, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::overview::test
