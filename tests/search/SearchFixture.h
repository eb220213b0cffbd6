/*
 * Gives each search test a new test database filled with kRows and committed, behind a TData
 * session with administrator rights and a clock fixed at kToday 11:00. The members are built in
 * declaration order: clock, settings, database file, app, navigation and dialog recorder. They are
 * destroyed in reverse order, so the app and its connection go before the database file. SetUp
 * then connects the app to the file and inserts the rows. Tests reach the connection through db().
 */
#pragma once

// A small firm for the search and the coverage card: three clients (Latvian
// capitals, a quote in a name, telephones with blanks), service and sales
// requests and sheets that share words, a rejected request and a day mark
// that are never found, and serial items of the first client: one under
// warranty, one under a service contract. Today is 13.03.2024.
#include <gtest/gtest.h>

#include "core/TData.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::search::test {

// The rows run in order, so kinds, agents and clients come before the requests, sheets and items
// that reference them. Client 1, agent 1 and kinds 0 to 2 come with every new database. Padded
// numbers such as 42 next to 420 to 432 tell a whole-number match from a prefix match.
inline const char* const kRows[] = {
    "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (5, 'Remonts')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Jānis')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Anna')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE, TELEFONS, LIGUMS, LIGNR, LIGNO, LIGLIDZ, APKLIGNO,"
    " APKLIGLIDZ) VALUES (10, 'SIA Ābeļziedi', 'Rīga, Ūdens iela 5', '2912 3456',"
    " 'Apkalpošanas līgums', 'L-5', '01.01.2024', '31.12.2024', '01.01.2024', '30.06.2024')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE, MOBTELEFONS) VALUES (11, 'Čaklā bite', 'Cēsis',"
    " '2600-0000')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (12, 'Kafejnīca ''Rīts''', 'Ogre')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ATBILDPERSONA2, TELEFONS2) VALUES (1, 11, 'Līga',"
    " '67 000 001')",
    "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (20, 'Kases aparāts')",
    "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (21, 'Printeris')",

    // Service requests.
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES, PERSONA, ADRESE, STATUSS, PLAN_DAT) VALUES (100, '             42', 10, 2, 2,"
    " '01.03.2024', 'Nedarbojas kase', 'Ēriks', 'Rīga, Ūdens iela 5', 'Nav izpildīts',"
    " '14.03.2024')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES, STATUSS) VALUES (101, '            420', 11, 2, 3, '05.03.2024',"
    " 'Printeris drukā svītras', 'Ir izpildīts.')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES) VALUES (102, '            421', 12, 2, 3, '06.03.2024',"
    " 'Kafejnīcas ''Rīts'' kase')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES, NOR_STATUS) VALUES (103, '            999', 10, 2, 2, '07.03.2024', 'Atkal kase',"
    " 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES, STATUSS) VALUES (104, '            430', 10, 2, 3, '08.03.2024', 'Jauns printeris',"
    " 'Klients noraidīja')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES, STATUSS) VALUES (105, '            431', 10, 2, 3, '09.03.2024', 'Tīkla iestatījumi',"
    " 'Ir izpildīts.')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PIEZIMES) VALUES (106, '            432', 10, 2, 3, '10.03.2024', 'Printera apkope')",

    // Service sheets of Ābeļziedi: six visits, a rejected one; a day mark.
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES, PASUT_NR, PERSONA) VALUES (200, 10, 2, '02.03.2024', 5, '09:00', '10:00',"
    " 'Nomainīta kases lente', '             42', 'Ēriks')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES) VALUES (201, 10, 3, '20.02.2024', 5, '09:00', '10:00', 'Apkope 1')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES) VALUES (202, 10, 3, '21.02.2024', 5, '09:00', '10:00', 'Apkope 2')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES) VALUES (203, 10, 2, '22.02.2024', 5, '09:00', '10:00', 'Apkope 3')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES) VALUES (204, 10, 3, '22.02.2024', 5, '13:00', '14:00', 'Apkope 4')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES) VALUES (205, 10, 2, '23.02.2024', 5, '09:00', '10:00', 'Apkope 5')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES, NOR_STATUS) VALUES (206, 10, 2, '12.03.2024', 5, '09:00', '10:00', 'kase', 'T')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " PIEZIMES) VALUES (207, 1, 2, '12.03.2024', 1, '09:00', '23:59', 'kase')",

    // Sales.
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, PIEZIMES, PERSONA) VALUES (300, '              7', 11, 2, 2, 1, '04.03.2024',"
    " 'Piedāvājums kasei', 'Līga')",
    "INSERT INTO O_REALIZ_IZP (ISN, NUMURS, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS,"
    " KONT_PERSONA, PIEZIMES) VALUES (400, '              7', 10, 2, 1, '03.03.2024', 'Ēriks',"
    " 'Zvanīts par kasi')",

    // Serial items of Ābeļziedi: a cash register under warranty until
    // 01.06.2024; a printer whose warranty ended, under contract until the
    // year's end; an item of another buyer.
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, GAR_SAK, GAR_TERM) VALUES (1, 20, 'KA-001',"
    " 10, '01.06.2023', 12)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, GAR_SAK, GAR_TERM, LIGUMS, LIG_TIPS,"
    " LIG_TERM) VALUES (2, 21, 'PR-77', 10, '01.01.2020', 12, 1, 'Apkope reizi mēnesī',"
    " '31.12.2024')",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, GAR_SAK, GAR_TERM) VALUES (3, 21, 'PR-78',"
    " 11, '01.01.2024', 24)",
};

// Warranty end is the start plus GAR_TERM months. For KA-001, 01.06.2023 plus 12 gives 01.06.2024,
// still ahead of today. For PR-77, 01.01.2020 plus 12 gives 01.01.2021, already past, which leaves
// only its contract to 31.12.2024.
inline const QDate kToday(2024, 3, 13);

class SearchFixture : public ::testing::Test {
protected:
    // The rows are inserted through the app's own connection. commitRetaining commits them and
    // keeps the default transaction open for the test.
    void SetUp() override {
        app.UseDatabase(file.connect());
        app.session().IsAdmin = true;
        // The statements are decoded from UTF-8 because they hold Latvian letters.
        for (const char* sql : kRows) db::Statement(app.Database(), QString::fromUtf8(sql)).execute();
        app.Database().defaultTransaction().commitRetaining();
    }
    db::Database& db() { return app.Database(); }

    // Declared first, so it is constructed before the app and destroyed after it.
    util::FixedClock clock{QDateTime(kToday, QTime(11, 0))};
    dx::test::ScopedSettings store;
    // Declared before app, so the database file outlives the connection the app takes in SetUp.
    dx::test::TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::search::test
