/*
 * Shared base for the documents tests. Fill points the application at a fresh test database, runs
 * the firm's rows, then the documents unless told otherwise, then any extra statements, and
 * commits while keeping the transaction open. The helpers run SQL on that connection, while
 * committed opens a second connection so that pending work stays invisible. A fixed clock, scoped
 * settings and a dialog recorder keep date-dependent and dialog-showing code repeatable.
 */
#pragma once

// A small document register for the documents tests: two clients in two
// groups, two agents, two departments and documents of three types, one of
// them without a handed-to agent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <initializer_list>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::documents::test {

// The ISNs here are the ones the documents and the tests refer to: groups 1 and 2, clients 10 to
// 12 (client 12 has no documents), agents 2 and 3, departments 4 and 5.
inline const char* const kFirm[] = {
    "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma'",
    "INSERT INTO N_KLGRUP (ISN, GNOS) VALUES (1, 'Veikali')",
    "INSERT INTO N_KLGRUP (ISN, GNOS) VALUES (2, 'Skolas')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISKLGRUPA, ADRESE) VALUES (10, 'SIA Ābols', 1, 'Rīga')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISKLGRUPA) VALUES (11, 'Bērziņa skola', 2)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISKLGRUPA) VALUES (12, 'Bez dokumentiem', 2)",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna Kalniņa')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (4, 'Birojs')",
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (5, 'Serviss')",
};

/// Documents: ISN, internal number, client, direction, date, type, handed to.
inline const char* const kDocuments[] = {
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, INOUT, ISKLIENT, KAMJAATBILD,"
    " TELEFONS, DOK_DATUMS, NUMURS, DOK_TIPS, KASPARAKSTIJA, TERMINS, SATURS, ISNODALA,"
    " ISIZPILDITAJS) VALUES (101, '            118', 2, '01.03.2024 09:15', 0, 10, 'Ieva',"
    " '2911', '01.03.2024', 'A-1', 'Vēstule', 'Valdis', '15.03.2024', 'Par remontu', 4, 3)",
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, INOUT, ISKLIENT, KAMJAATBILD,"
    " TELEFONS, DOK_DATUMS, NUMURS, DOK_TIPS, KASPARAKSTIJA, SATURS, ISNODALA, ISIZPILDITAJS)"
    " VALUES (102, '            120', 2, '04.03.2024 10:00', 1, 10, 'Ieva', '2911',"
    " '31.03.2024 16:40', 'A-2', 'Līgums', 'Valdis', 'Līguma projekts', 4, 2)",
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, INOUT, ISKLIENT, KAMJAATBILD,"
    " TELEFONS, DOK_DATUMS, NUMURS, DOK_TIPS, KASPARAKSTIJA, SATURS, ISNODALA, ISIZPILDITAJS)"
    " VALUES (103, '            119', 3, '05.03.2024 11:00', 2, 10, 'Ieva', '2911',"
    " '05.03.2024', 'I-1', 'Akts', 'Valdis', 'Iekšējs', 5, 3)",
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, INOUT, ISKLIENT, KAMJAATBILD,"
    " TELEFONS, DOK_DATUMS, NUMURS, DOK_TIPS, KASPARAKSTIJA, SATURS, ISNODALA, ISIZPILDITAJS)"
    " VALUES (104, '            117', 3, '06.03.2024 12:00', 0, 11, 'Juris', '2922',"
    " '06.03.2024', 'S-1', 'Vēstule', 'Direktors', 'Skolas vēstule', 5, 2)",
    // no direction, dated in April
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, ISKLIENT, KAMJAATBILD,"
    " TELEFONS, DOK_DATUMS, NUMURS, DOK_TIPS, KASPARAKSTIJA, SATURS, ISNODALA, ISIZPILDITAJS)"
    " VALUES (105, '            116', 3, '01.04.2024 08:00', 11, 'Juris', '2922',"
    " '01.04.2024', 'S-2', 'Akts', 'Direktors', 'Bez virziena', 5, 2)",
    // handed to nobody: neither listed nor reported
    "INSERT INTO O_DOKREG_HEAD (ISN, INTER_NR, ISAGENTS, DAT_SANEM, INOUT, ISKLIENT,"
    " DOK_DATUMS, NUMURS, DOK_TIPS) VALUES (106, '            115', 3, '07.03.2024 08:00', 0,"
    " 11, '07.03.2024', 'S-3', 'Vēstule')",
};

/// A fresh database holding the firm and, unless `documents` is false, the
/// documents.
class DocumentFixture : public ::testing::Test {
protected:
    // Must run before db(), run or commit, because the application has no database until
    // UseDatabase. The session is replaced by a default-constructed one, its rights are parsed
    // from an empty list with true, and then the user and firm names are set.
    void Fill(bool documents = true, std::initializer_list<const char*> more = {}) {
        app.UseDatabase(file.connect());
        for (const char* sql : kFirm) run(QString::fromUtf8(sql));
        if (documents)
            for (const char* sql : kDocuments) run(QString::fromUtf8(sql));
        for (const char* sql : more) run(QString::fromUtf8(sql));
        // commitRetaining makes the rows visible to other connections, such as the one committed()
        // opens, while keeping the default transaction for later statements.
        db().defaultTransaction().commitRetaining();
        core::Session& s = app.session();
        s = core::Session();
        s.RightsMatrix.ParseRights({}, true);
        s.UserName = "TESTS";
        s.OrgName = "SIA Testa firma";
    }

    db::Database& db() { return app.Database(); }
    void run(const QString& sql) { db::Statement(db(), sql).execute(); }
    void commit() { db().defaultTransaction().commitRetaining(); }
    QVariant scalar(const QString& sql) { return db::Statement(db(), sql).scalar(); }
    /// A value as another workstation reads it: only what was committed.
    QVariant committed(const QString& sql) {
        // Each call opens a new connection, so it costs a connect but sees every commit made so
        // far.
        auto other = file.connect();
        return db::Statement(*other, sql).scalar();
    }

    template <class T = QWidget>
    T* child(QObject* window, const QString& name) {
        // When the named child is absent, this records a non-fatal failure naming it and returns
        // null.
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }

    // Every test sees 13 March 2024 at 10:00 as the current time, inside the month most documents
    // are dated in.
    util::FixedClock clock{QDateTime(QDate(2024, 3, 13), QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
    QTemporaryDir folder;
};

}  // namespace dx::documents::test
