#pragma once

// A small firm with one record or more of each of the six kinds, for the
// data management and projects tests. In March 2024:
//   PR 501 "Jumts" (05.03, SIA Ābols), PR 502 rejected (06.03);
//   DR 601 (05.03, received 09:15), DR 701 (a document with a service
//   request's key, 20.03);
//   SP 701 no. 101 (05.03, done, planned 08.03 10:00), SP 702 no. 102
//   (05.03 23:30, Bērziņa skola), SP 703 rejected, SP 704 (01.04);
//   SI 801 under SP 701 (06.03, 09:00-10:30), SI 802 a day mark;
//   RP 901 no. 201 (07.03), RI 951 under RP 901 (13:00-14:15, no notes,
//   two goods lines and a heading).
#include <gtest/gtest.h>

#include <QApplication>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::test {

inline const char* const kLinkFirm[] = {
    "INSERT INTO N_KLIENT (ISN, GNOS, TELEFONS) VALUES (10, 'SIA Ābols', '67000010')",
    "INSERT INTO N_KLIENT (ISN, GNOS, TELEFONS) VALUES (11, 'Bērziņa skola', '67000011')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna Kalniņa')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
    "INSERT INTO O_PROJEKTI (ISN, NOSAUKUMS, ISKLIENT, ISPIETEICEJS, DATUMS, LAIKS, STATUSS,"
    " PIEZIMES) VALUES (501, 'Jumts', 10, 2, '05.03.2024', '09:00', 'Nav pabeigts',"
    " 'Jumta remonts')",
    "INSERT INTO O_PROJEKTI (ISN, NOSAUKUMS, ISKLIENT, ISPIETEICEJS, DATUMS, LAIKS, STATUSS,"
    " PIEZIMES) VALUES (502, 'Atcelts', 11, 3, '06.03.2024', '11:00', 'Noraidīts', 'Nē')",
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, ISKLIENT, DOK_DATUMS,"
    " DOK_TIPS, ISIZPILDITAJS) VALUES (601, '             17', 2, '05.03.2024 09:15', 10,"
    " '05.03.2024', 'Vēstule', 3)",
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, ISKLIENT, DOK_DATUMS,"
    " DOK_TIPS, ISIZPILDITAJS) VALUES (701, '             18', 2, '20.03.2024 10:00', 11,"
    " '20.03.2024', 'Akts', 2)",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, STATUSS, PIEZIMES) VALUES (701, '            101', 10, 2, 3,"
    " '05.03.2024 08:00', '08.03.2024', '10:00', 'Ir izpildīts.', 'Nomainīt printeri')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " PLAN_DAT, PLAN_LAIKS, PIEZIMES) VALUES (702, '            102', 11, 3, 2,"
    " '05.03.2024 23:30', '12.03.2024', '12:00', 'Tīkls')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS,"
    " NOR_STATUS) VALUES (703, '            103', 10, 2, 3, '05.03.2024', 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS)"
    " VALUES (704, '            104', 10, 2, 3, '01.04.2024')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, DATUMS,"
    " TIME_START, TIME_END, PIEZIMES) VALUES (801, 701, 'SP', 3, 10, '06.03.2024', '09:00',"
    " '10:30', 'Printeris nomainīts')",
    "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS, TIME_START, TIME_END)"
    " VALUES (802, 3, 1, '05.03.2024', '08:00', '17:00')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA,"
    " DATUMS, PLAN_DAT, PLAN_LAIKS, PIEZIMES) VALUES (901, '            201', 11, 2, 3, 1,"
    " '07.03.2024',"
    " '09.03.2024', '14:00', 'Datori skolai')",
    "INSERT INTO O_REALIZ_IZP (ISN, NUMURS, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS,"
    " ISNODALA, DATUMS, LAIKS_NO, LAIKS_LIDZ) VALUES (951, '              1', 901, 'RP', 11, 3, 1,"
    " '07.03.2024', '13:00', '14:15')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS, IZCELT)"
    " VALUES (1, 951, 'Kabelis', 1.5, 2, '0')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS, IZCELT)"
    " VALUES (2, 951, 'Virsraksts', 0, 0, '1')",
    "INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, CENA, SKAITS) VALUES (3, 951, 'Pele', 10, 1)",
};

/// A fresh database with the firm above, a session with every right, a
/// fixed clock in March 2024 and an empty settings store.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app.UseDatabase(file.connect());
        for (const char* sql : kLinkFirm) run(QString::fromUtf8(sql));
        commit();
        core::Session& s = app.session();
        s = core::Session();
        s.RightsMatrix.ParseRights({}, true);
        s.UserName = "TESTS";
    }

    db::Database& db() { return app.Database(); }
    void run(const QString& sql) { db::Statement(db(), sql).execute(); }
    void commit() { db().defaultTransaction().commitRetaining(); }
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
    ScopedSettings store;
    TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::test
