/*
 * Builds the planning data for each test. SetUp hands the app a connection to the test database
 * file, runs each statement of kRows in order and commits them, and tests reach the database
 * through db(). Rows are inserted with fixed keys that the tests name directly. The members fix
 * the clock at 11:00 on kToday and give each test its own settings scope, navigation hooks and
 * dialog recorder.
 */
#pragma once

// A small firm for the planning tests: two clients, agents with and without
// user accounts, service requests planned over two days (one rejected, one
// with a time of day in its date, one at "9:30"), execution entries with a
// day mark and a rejected entry, sales requests, and day marks of today
// (13.03.2024).
#include <gtest/gtest.h>

#include "core/TData.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::planning::test {

// Statements run in array order. Rows the tests rely on: request numbers are padded with leading
// spaces; 102, 202, 404 and 501 carry NOR_STATUS 'T', which the tests treat as rejected; 403 has a
// done status; 104 lies on 10.03, outside the tested period; 405's planned date carries 16:00; 502
// belongs to agent 3.
inline const char* const kRows[] = {
    // New entries (marks made by the tests) come after the fixture's.
    "SET GENERATOR O_SERVIS_IZPGEN TO 1000",
    "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma'",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (10, 'SIA Ābols')",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (11, 'Bērziņa skola')",
    "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (5, 'Remonts')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (4, 'Pēteris')",  // no user account
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Zane')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (6, 'Ilze')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (7, 'Kārlis')",
    "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS) VALUES (50, 'ANNA', 2)",
    "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS) VALUES (51, 'JANIS', 3)",
    "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS) VALUES (52, 'ZANE', 5)",
    "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS) VALUES (53, 'ILZE', 6)",
    "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS) VALUES (54, 'KARLIS', 7)",
    "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS) VALUES (55, 'KARLIS2', 7)",

    // Planned work.
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS, PIEZIMES) VALUES (100, '           100', 10, 1, 2,"
    " '01.03.2024', '12.03.2024', '10:00', 2, 'Uzstādīt kasi')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS) VALUES (101, '           101', 11, 1, 2, '01.03.2024',"
    " '12.03.2024 14:00', '9:30', 1)",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS, NOR_STATUS) VALUES (102, '           102', 10, 1, 3,"
    " '01.03.2024', '12.03.2024', '08:00', 1, 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS) VALUES (103, '           103', 10, 1, 3, '01.03.2024',"
    " '11.03.2024', '08:00', 1)",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS) VALUES (104, '           104', 10, 1, 2, '01.03.2024',"
    " '10.03.2024', '08:00', 1)",

    // Real work of 12.03.2024.
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (200, 10, 2, '12.03.2024', 5, '08:15', '17:40')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (201, 1, 2, '12.03.2024', 1, '07:50', '23:59')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END, NOR_STATUS) VALUES (202, 11, 3, '12.03.2024', 5, '06:00', '07:00', 'T')",

    // Today's day marks (13.03.2024): Anna present, then away until 12:10;
    // Jānis not back today; Zane on vacation from next week; Ilze only
    // yesterday; Kārlis present.
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (300, 1, 2, '13.03.2024', 0, '08:00', '08:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (301, 1, 2, '13.03.2024', 1, '09:00', '12:10')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (302, 1, 3, '13.03.2024', 1, '09:00', '19:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (303, 1, 5, '20.03.2024', 2, '09:00', '09:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (304, 1, 6, '12.03.2024', 1, '09:00', '12:00')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (305, 1, 7, '13.03.2024', 0, '08:00', '08:00')",
    // Work entries do not count as marks.
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
    " TIME_END) VALUES (306, 10, 7, '13.03.2024', 5, '13:00', '14:00')",

    // Anna's requests of today for the drive-to line.
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS) VALUES (400, '            12', 10, 1, 2, '01.03.2024',"
    " '13.03.2024', '9:00', 1.5)",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS) VALUES (401, '            13', 10, 1, 2, '01.03.2024', '13.03.2024',"
    " '00:00')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS) VALUES (402, '            14', 10, 1, 2, '01.03.2024', '13.03.2024',"
    " '13:00')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, STATUSS) VALUES (403, '            15', 10, 1, 2, '01.03.2024',"
    " '13.03.2024', '10:00', 'Ir izpildīts.')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, NOR_STATUS) VALUES (404, '            16', 11, 1, 2, '01.03.2024',"
    " '13.03.2024', '10:30', 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS) VALUES (405, '            17', 11, 1, 2, '01.03.2024',"
    " '13.03.2024 16:00', '11:30')",

    // Sales requests planned for Anna on 12.03.2024.
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, PLAN_DAT, PLAN_LAIKS, PIEZIMES) VALUES (500, '             5', 11, 1, 2, 1,"
    " '01.03.2024', '12.03.2024', '13:00', 'Piedāvājums')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, PLAN_DAT, PLAN_LAIKS, NOR_STATUS) VALUES (501, '             6', 11, 1, 2, 1,"
    " '01.03.2024', '12.03.2024', '15:00', 'T')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, PLAN_DAT, PLAN_LAIKS) VALUES (502, '             7', 11, 1, 3, 1,"
    " '01.03.2024', '12.03.2024', '13:00')",
};

// The day the marks are made for; the fixed clock and the time-table tests use it as today.
inline const QDate kToday(2024, 3, 13);

// gtest builds a new fixture for each test, so each test gets its own app, database and hooks.
class PlanningFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The app must be given the database before any statement can run on it.
        app.UseDatabase(file.connect());
        for (const char* sql : kRows)
            db::Statement(app.Database(), QString::fromUtf8(sql)).execute();
        // commitRetaining commits the rows while keeping the default transaction open, and the
        // tests then use it for their own statements.
        app.Database().defaultTransaction().commitRetaining();
    }
    // The app's database, used by the tests for queries and for extra rows.
    db::Database& db() { return app.Database(); }

    // Members are built in declaration order and destroyed in reverse, so the clock and settings
    // exist before the database file and app, and the app goes before the file it uses.
    // Time-reading code sees 11:00 on kToday unless a test sets its own FixedClock for a while.
    util::FixedClock clock{QDateTime(kToday, QTime(11, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    // The app under test, which holds the database and the session.
    core::TData app;
    // Hooks the windows call to open sheets, requests or schedules; tests replace them with
    // lambdas that record the keys.
    kit::Navigation navigation;
    // Records message texts and answers modal and save-file dialogs through the onDialog and
    // onSaveFile hooks that tests set.
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::planning::test
