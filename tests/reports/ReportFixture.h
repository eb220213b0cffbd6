#pragma once

// A small firm's execution entries for the report tests: three clients in
// two groups, two agents, work with every kind of interval, a rejected
// sheet, a day mark, entries outside the period and one with a time of day.
#include <gtest/gtest.h>

#include <memory>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace dx::reports::test {

inline const char* const kFixture[] = {
    "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma'",
    "INSERT INTO N_KLGRUP (ISN, GNOS) VALUES (1, 'Veikali')",
    "INSERT INTO N_KLGRUP (ISN, GNOS) VALUES (2, 'Skolas')",
    "INSERT INTO N_KLGRUP (ISN, GNOS, ISPARENT) VALUES (3, 'Lielveikali', 1)",
    "INSERT INTO N_KLGRUP (ISN, GNOS, ISPARENT) VALUES (4, 'Mazveikali', 3)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISKLGRUPA) VALUES (10, 'SIA Ābols', 1)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISKLGRUPA) VALUES (11, 'Bērziņa skola', 2)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISKLGRUPA) VALUES (12, 'Cits klients', 1)",
    "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (5, 'Remonts')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna Kalniņa')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
    // work 08:00-12:30, travel 07:30-08:00
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " TIME_START_CELA, TIME_END_CELA, KM, PASUT_NR) VALUES (1, 10, 2, '16.01.2024', 5, '08:00',"
    " '12:30', '07:30', '08:00', 40, 'A1')",
    // work, overtime and overtime travel; to be invoiced
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " TIME_START_VIRS, TIME_END_VIRS, TIME_START_CELA_VIRS, TIME_END_CELA_VIRS, KM, REK_DARBS,"
    " PASUT_NR) VALUES (2, 10, 3, '31.01.2024', 5, '09:00', '10:00', '18:00', '19:15', '19:15',"
    " '19:45', 12, 1, 'O''Hara-7')",
    // an empty masked start: no hours whatever the end holds; a time of day
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " KM) VALUES (3, 10, 2, '05.02.2024 14:30', 5, '  :  ', '10:00', 5)",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " KM) VALUES (4, 11, 2, '10.03.2024 16:00', 5, '10:00', '11:00', 7)",
    // rejected: no hours, no kilometres
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " KM, NOR_STATUS) VALUES (5, 11, 3, '20.02.2024', 5, '08:00', '16:00', 100, 'T')",
    // a day mark (away for the day): no hours
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (6, 11, 3, '21.02.2024', 2, '08:00', '17:00')",
    // outside the period 15.01.2024-10.03.2024
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " KM) VALUES (7, 10, 2, '11.03.2024', 5, '08:00', '09:00', 3)",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END,"
    " KM) VALUES (8, 10, 2, '14.01.2024', 5, '08:00', '09:00', 3)",
    // no hours at all in the period
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START, TIME_END)"
    " VALUES (9, 12, 3, '01.02.2024', 5, '09:00', '09:00')",
    // a later winter
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, KM)"
    " VALUES (10, 11, 2, '15.12.2024', 5, 40)",
    "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, KM)"
    " VALUES (11, 11, 2, '10.02.2025', 5, 9)",
};

inline const QDate kFrom(2024, 1, 15);
inline const QDate kTo(2024, 3, 10);

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        for (const char* sql : kFixture) run(QString::fromUtf8(sql));
        db->defaultTransaction().commitRetaining();
    }
    void run(const QString& sql) {
        db::Statement(*db, sql).execute();
        db->defaultTransaction().commitRetaining();
    }
    QVariant scalar(const QString& sql) { return db::Statement(*db, sql).scalar(); }

    /// Minutes of an interval summed by the database over the work entries
    /// of the period (no day marks, nothing rejected) that match `where`.
    int sqlMinutes(const QString& start, const QString& end, const QString& where = {}) {
        const auto minutes = [](const QString& c) {
            return QStringLiteral("(CAST(SUBSTRING(%1 FROM 1 FOR 2) AS INTEGER) * 60 + "
                                  "CAST(SUBSTRING(%1 FROM 4 FOR 2) AS INTEGER))")
                .arg(c);
        };
        return scalar(QStringLiteral("SELECT SUM(CASE WHEN %1 IS NULL OR TRIM(%1) = ':' THEN 0 "
                                     "ELSE %3 - %2 END) FROM O_SERVIS_IZP WHERE DATUMS >= "
                                     "'15.01.2024' AND DATUMS < '11.03.2024' AND DATU_VEIDS NOT "
                                     "IN (0, 1, 2) AND NOR_STATUS IS NULL %4")
                          .arg(start, minutes(start), minutes(end), where))
            .toInt();
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

}  // namespace dx::reports::test
