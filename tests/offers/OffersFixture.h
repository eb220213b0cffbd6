#pragma once

// A small firm's sales requests and sheets for the offer and order tests:
// two departments, catalogue goods with stock (one goods with two stock rows
// in a department), requests with goods lines, free-text lines and lines of
// goods without stock, and a sheet with offer texts and lines.
#include <gtest/gtest.h>

#include <memory>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

namespace dx::offers::test {

inline const char* const kFixture[] = {
    "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma', ISIORGADR = 'Rīga, Brīvības 1', "
    "ISIORGTIRADR = 'Brīvības iela 1, Rīga', ISIORGVALSTS = 'Latvija', ISIORGTEL = '67000000', "
    "ISIORGFAKSS = '67000001', ISIFROM_ADRESS = 'birojs@testa.lv'",
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (5, 'Rīga')",
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (6, 'Liepāja')",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'SIA Ābols', 'T')",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (11, 'Bērziņa skola', 'T')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna Kalniņa')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
    "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (100, 'Printeris')",
    "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (101, 'Tonera kasete')",
    "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (102, 'Papīrs')",
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, ATLIKUMS) VALUES (1, 100, 5, 5)",
    // two stock rows of one goods in one department: 3 + 4
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, ATLIKUMS) VALUES (2, 101, 5, 3)",
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, ATLIKUMS) VALUES (3, 101, 5, 4)",
    // paper is kept only in the other department
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, ATLIKUMS) VALUES (4, 102, 6, 50)",
    // request 1: enough of everything
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, LAIKS, PLAN_DAT, PLAN_LAIKS, ADRESE, TELEFONS, PERSONA, STATUSS, PIEZIMES) VALUES "
    "(1, '              7', 10, 2, 3, 5, '14.06.2024', '10:15', '20.06.2024', '14:00', "
    "'Ābeļu iela 3', '29000000', 'Pēteris', 'Nosūtīts piedāvājums', 'Zvanīt pirms brauciena')",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (1, 1, 100, "
    "'Printeris', 11.80, 2)",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (2, 1, 100, "
    "'Printeris', 11.80, 1)",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (3, 1, 101, "
    "'Tonera kasete', 5.90, 6)",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (4, 1, 102, "
    "'Papīrs', 1, 10)",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, TEXT, CENA, SKAITS) VALUES (5, 1, 'Piegāde', 10, 1)",
    // request 2: one line short of stock
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (2, '              8', 11, 2, 2, 5, '15.06.2024')",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (6, 2, 101, "
    "'Tonera kasete', 5.90, 1)",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (7, 2, 100, "
    "'Printeris', 11.80, 6)",
    // request 3: each price of the toner fits the stock, both together do not
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (3, '              9', 11, 2, 2, 5, '15.06.2024')",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (8, 3, 101, "
    "'Tonera kasete', 5.90, 4)",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, ISPRECE, TEXT, CENA, SKAITS) VALUES (9, 3, 101, "
    "'Tonera kasete', 6.00, 4)",
    // a contact sheet of request 1 with offer texts and lines
    "INSERT INTO O_REALIZ_IZP (ISN, NUMURS, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, "
    "ISNODALA, DATUMS, KONT_PERSONA, KONT_VEIDS, STATUSS, HEADER_1, HEADER_1_IZCELT, FOOTER_2, "
    "FOOTER_2_IZCELT) VALUES (20, '              1', 1, 'RP', 10, 3, 5, '16.06.2024', "
    "'Pēteris Ozols', 'Piedāvājums', 'Nosūtīts piedāvājums', 'Piedāvājums printeriem', '1', "
    "'Piedāvājums derīgs 30 dienas', '0')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, IZCELT) VALUES (30, 20, 'Printeri', '1')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, ISPRECE, TEXT, CENA, SKAITS, IZCELT) VALUES (31, 20, "
    "100, 'Printeris', 10, 2, '0')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, IZCELT) VALUES (32, 20, 'Piederumi', '1')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, ISPRECE, TEXT, CENA, SKAITS, IZCELT) VALUES (33, 20, "
    "101, 'Tonera kasete', 5, 1, '0')",
    // the organisation's offer templates
    "UPDATE N_ISI2 SET DX_HEADER_1 = 'Piedāvājums', DX_HEADER_2 = 'Cenas ar PVN', "
    "DX_FOOTER_1 = 'Ar cieņu'",
};

class OffersFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        for (const char* sql : kFixture) run(QString::fromUtf8(sql));
    }
    void run(const QString& sql) {
        db::Statement(*db, sql).execute();
        db->defaultTransaction().commitRetaining();
    }
    QVariant scalar(db::Database& on, const QString& sql) {
        db::Statement s(on, sql);
        const QVariant v = s.scalar();
        on.defaultTransaction().commitRetaining();
        return v;
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

}  // namespace dx::offers::test
