// A short working day of two workstations, each its own program, on one
// database of the test server: every action of the day's mix runs through
// the data modules and logic, and at the end every acknowledged save is in
// the database once, no number is repeated and no save was lost to another
// desk's save of the same record. Timings are the benchmark's, not asserted.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/workday/Workday.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/FirmDatabase.h"
#include "support/ServerDatabase.h"

using namespace dx;

namespace {

struct Case {
    const char* name;
    bool firm;  // the firm's prepared database instead of our own template
};

class WorkdayTest : public ::testing::TestWithParam<Case> {};

// What a day needs beyond an empty database: departments, agents, kinds,
// clients, goods and today's requests. The firm's database brings its own
// departments, agents and kinds.
QStringList Fixture(bool firm) {
    QStringList sql;
    if (!firm)
        sql << "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')"
            << "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (2, 'Anna', 2)"
            << "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (3, 'Jānis', 2)"
            << "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
               "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (3, 'Remonts', 'F', 'F')";
    for (int i = 0; i < 3; ++i)
        sql << QString(
                   "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, LIGLIDZ) VALUES (%1, "
                   "'%2', 'T', 3, '31.12.2099')")
                   .arg(9001 + i)
                   .arg(QStringList{"SIA Alfa", "SIA Bērzs", "Ēnas AS"}[i]);
    sql << "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (9001, 'Kases aparāts')"
        << "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (9002, 'Printeris')";
    for (int i = 0; i < 5; ++i)
        sql << QString(
                   "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                   "ISNODALA, KONS_VEIDS, DATUMS, LAIKS, PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS, "
                   "STATUSS, "
                   "PIEZIMES) VALUES (%1, '%2', %3, 2, 3, 2, 3, 'TODAY', '09:00', 'TOMORROW', "
                   "'10:00', 1, "
                   "'Nav izpildīts', 'Nedarbojas kase')")
                   .arg(90001 + i)
                   .arg(QString::number(900 + i).rightJustified(15))
                   .arg(9001 + i % 3);
    return sql;
}

TEST_P(WorkdayTest, TwoWorkstationsLoseAndDoubleNothing) {
    test::EngineDatabase database(test::Engine::Server,
                                  GetParam().firm ? test::preparedFirmDatabasePath() : QString());
    DX_REQUIRE_ENGINE(database);
    {
        auto db = database.connect();
        for (const QString& sql : Fixture(GetParam().firm)) db::Statement(*db, sql).execute();
        db->defaultTransaction().commit();
    }
    QTemporaryDir work;
    workday::DaySetup setup;
    setup.database = database.params();
    setup.stationProgram = DX_WORKDAY_STATION;
    setup.workDir = work.path();
    setup.stations = 2;
    setup.seconds = 4;
    setup.paceMs = 60;
    setup.today = QDate::currentDate();
    setup.hotRequests = 2;
    const workday::DayResult day = workday::RunDay(setup);
    // The day's table, for reading a failure.
    std::printf("%s", qPrintable(workday::ActionTable(day)));

    EXPECT_TRUE(day.faults.isEmpty()) << qPrintable(day.faults.join('\n'));
    EXPECT_GT(day.acknowledgedWrites, 0);
    for (const workday::ActionFigures& a : day.actions) {
        // What a user would see as a fault: only the conflict message is
        // expected when two desks save the same record.
        EXPECT_EQ(a.errors, 0) << qPrintable(workday::ActionName(a.action)) << ": "
                               << qPrintable(a.errorTexts.join("; "));
    }
    EXPECT_GT(day.server.samples, 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, WorkdayTest,
                         ::testing::Values(Case{"OwnDatabase", false}, Case{"FirmsPrepared", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
