/*
 * Seeds a test database with a small goods catalogue and offers a one-query reader for checking
 * results. kCatalogue is an ordered list of SQL statements. Fill runs them one by one on the
 * database's default transaction and commits once at the end. A caller may pass its own list in
 * place of the catalogue. Scalar runs one query and hands back its single value, such as a SUM or
 * COUNT, so tests can check what writers left in the tables.
 */
#pragma once

// A small catalogue: three levels of groups, goods with price lists, stock
// in two departments, serial items in departments and without one, and a
// client with special prices and payment terms.
#include <QString>
#include <initializer_list>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::goods::test {

// Tests rely on exact values here. Goods 100 has two balance rows in department 2 that differ only
// in NELEGALIZ, so a sum limited to NELEGALIZ = 'F' there starts at 5. Goods 101 has no balance
// row at all. Serial 'DUP' is entered twice for goods 101 in one department. Client 10 has two
// special prices for goods 100, one of them 0.
inline const std::initializer_list<const char*> kCatalogue = {
    "UPDATE N_ISI SET ISICENA1NOS = 'Mazumtirdzn.', ISICENA2NOS = 'Vairumtirdzn.', "
    "ISICENA3NOS = 'Dīleru'",
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Rīga')",
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (3, 'Liepāja')",
    // Children before their parents, on purpose.
    "INSERT INTO N_PRGRUP (ISN, GNOS, ISPARENT) VALUES (12, 'Krāsu', 11)",
    "INSERT INTO N_PRGRUP (ISN, GNOS, ISPARENT) VALUES (11, 'Lāzera', 10)",
    "INSERT INTO N_PRGRUP (ISN, GNOS, ISPARENT) VALUES (20, 'Datori', NULL)",
    "INSERT INTO N_PRGRUP (ISN, GNOS, ISPARENT) VALUES (10, 'Printeri', NULL)",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS, PARDCENA1, PARDCENA2, PARDCENA3) "
    "VALUES (100, 'Printeris A', 12, 'PA-1', 11.8, 20, 0)",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS) VALUES (101, 'Toneris', 12, 'TN-5')",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS, PARDCENA1) "
    "VALUES (102, 'Dators', 20, 'DT-9', 300)",
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (1, 100, 2, 'F', "
    "5)",
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (2, 100, 2, 'T', "
    "2)",
    "INSERT INTO O_TEKATLIK (ISN, ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (3, 100, 3, 'F', "
    "4)",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, KONSIGN, APMAKSVEID) VALUES (10, 'SIA Alfa', 'T', "
    "14, 2)",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (11, 'SIA Beta', 'T')",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISNODALA, ISPIRCEJS) VALUES (500, 100, 'SN-AAA1', 2, "
    "10)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISNODALA) VALUES (501, 100, 'SN-AAA2', 3)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN) VALUES (502, 100, 'SN-BBB')",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISNODALA) VALUES (503, 101, 'DUP', 2)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISNODALA) VALUES (504, 101, 'DUP', 2)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISNODALA, ISPIRCEJS) VALUES (505, 102, 'PC-77', 3, "
    "11)",
    "INSERT INTO O_SPECCENAS (ISN, ISKLIENT, ISPRECE, CENA_1) VALUES (1, 10, 100, 9.5)",
    "INSERT INTO O_SPECCENAS (ISN, ISKLIENT, ISPRECE, CENA_1) VALUES (2, 11, 100, 8)",
    "INSERT INTO O_SPECCENAS (ISN, ISKLIENT, ISPRECE, CENA_1) VALUES (3, 10, 100, 0)",
};

// Each string is read as UTF-8 so the Latvian names keep their letters. The commit comes once,
// after the last statement.
inline void Fill(db::Database& db, std::initializer_list<const char*> rows = kCatalogue) {
    for (const char* sql : rows) db::Statement(db, QString::fromUtf8(sql)).execute();
    db.defaultTransaction().commit();
}

// A new statement is built on every call, and the result is the single value the query yields.
inline QVariant Scalar(db::Database& db, const QString& sql) {
    return db::Statement(db, sql).scalar();
}

}  // namespace dx::goods::test
