#pragma once

// A small serial register for the serials tests: two goods groups, three
// goods, clients with contract numbers and unit addresses, and items of
// which two share no serial number and one is under a service contract.
#include <gtest/gtest.h>

#include <QApplication>
#include <initializer_list>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::serials::test {

inline const char* const kRegister[] = {
    "INSERT INTO N_PRGRUP (ISN, GNOS) VALUES (1, 'Kopētāji')",
    "INSERT INTO N_PRGRUP (ISN, GNOS) VALUES (2, 'Printeri')",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA) VALUES (1, 'Nav noteikts', 1)",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA) VALUES (20, 'Kopētājs K-200', 1)",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA) VALUES (21, 'Printeris P-10', 2)",
    "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA) VALUES (22, 'Printeris P-20', 2)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE, LIGNR) VALUES (10, 'SIA Ābols', 'Rīga, Brīvības 1', 'L-7')",
    "INSERT INTO N_KLIENT (ISN, GNOS, LIGNR) VALUES (11, 'Bērziņa skola', NULL)",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, GNOS, ADRESE) VALUES (50, 10, 'Noliktava', 'Jelgava, Ceļu 5')",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, IEN_DAT, GAR_SAK, GAR_TERM, ISKLIENT, ISPIRCEJS,"
    " LIGUMS) VALUES (100, 20, 'K200-3', '01.02.2024', '01.02.2024', 24, 11, 10, 0)",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, IEN_DAT, GAR_SAK, GAR_TERM, ISKLIENT, ISPIRCEJS,"
    " LIGUMS, LIG_TIPS, LIG_TERM, LIG_NUMURS) VALUES (101, 21, 'P10-1', '05.03.2024',"
    " '05.03.2024', 12, 10, 10, 1, 'nomas fiksētais', '31.12.2024', 'L-7')",
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, IEN_DAT, GAR_SAK, GAR_TERM, ISKLIENT, ISPIRCEJS,"
    " LIGUMS, LIG_NUMURS) VALUES (102, 22, 'A-77', '10.03.2024', '31.01.2024', 0, 10, 11, 0,"
    " 'L-7')",
    // its goods are gone from the catalogue: never listed
    "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN) VALUES (103, 99, 'ZUDIS')",
};

/// Runs `sql` on `db` (text in UTF-8 source).
inline void Exec(db::Database& db, const char* sql) {
    db::Statement(db, QString::fromUtf8(sql)).execute();
}

/// A fresh database holding the register; the session may do everything.
class SerialsFixture : public ::testing::Test {
protected:
    void Fill(std::initializer_list<const char*> more = {}) {
        app.UseDatabase(file.connect());
        for (const char* sql : kRegister) Exec(db(), sql);
        for (const char* sql : more) Exec(db(), sql);
        db().defaultTransaction().commitRetaining();
        core::Session& s = app.session();
        s = core::Session();
        s.RightsMatrix.ParseRights({}, true);
        s.UserName = "TESTS";
        s.OrgName = "SIA Testa firma";
    }

    db::Database& db() { return app.Database(); }
    void run(const QString& sql) { db::Statement(db(), sql).execute(); }
    QVariant scalar(const QString& sql) { return db::Statement(db(), sql).scalar(); }
    /// A value as another workstation reads it: only what was committed.
    QVariant committed(const QString& sql) {
        auto other = file.connect();
        return db::Statement(*other, sql).scalar();
    }

    template <class T = QWidget>
    T* child(QObject* window, const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }

    util::FixedClock clock{QDateTime(QDate(2024, 3, 13), QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::serials::test
