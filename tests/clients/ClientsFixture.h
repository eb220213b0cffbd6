#pragma once

// A small client register shared by the client selection tests: three agents
// besides the placeholder, and five clients with their agents and contract
// flags (a 0 flag included, which still counts as a contract record).
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

namespace dx::clients::test {

// Client keys of the fixture, for readable expectations.
enum Client { Placeholder = 1, Alfa = 10, Beta = 11, Cesis = 12, Dzintars = 13, Egle = 14 };
// Agent keys.
enum Agent { Anna = 2, Janis = 3, Zane = 4 };

class ClientsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        for (const char* sql : {
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (4, 'Zane')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ISAGENTS2, LIG_SPEC) VALUES (10, "
                 "'Alfa', 2, 3, 1)",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS) VALUES (11, 'Beta', 2)",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ISAGENTS2, LIG_APK_DAT, LIG_UZT_PROG) "
                 "VALUES (12, 'Cēsis', 3, 2, 1, 1)",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, LIG_APK_KASES) VALUES (13, "
                 "'Dzintars', 3, 0)",
                 "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, LIG_UZT_KASES, LIG_APK_PROG) VALUES "
                 "(14, 'Egle', 2, 1, 1)",
             })
            run(QString::fromUtf8(sql));
        db->defaultTransaction().commitRetaining();
    }

    void run(const QString& sql) { db::Statement(*db, sql).execute(); }

    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

}  // namespace dx::clients::test
