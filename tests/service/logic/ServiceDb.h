// One real test database per suite for the service logic, with small
// helpers that add the rows a test needs. Every test's writes are rolled
// back after it, so each starts from the rows the suite itself added.
#pragma once

#include <gtest/gtest.h>

#include <QVariantMap>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/logic/SqlFragment.h"
#include "support/TestDatabase.h"

namespace dx::service::test {

class ServiceDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_file = new dx::test::TestDatabase;
        s_db = s_file->connect().release();
    }
    static void TearDownTestSuite() {
        delete s_db;
        delete s_file;
        s_db = nullptr;
        s_file = nullptr;
    }
    void TearDown() override { s_db->defaultTransaction().rollbackRetaining(); }

    static db::Database& database() { return *s_db; }

    /// Runs one statement with named values.
    static void run(const QString& sql, const QVariantMap& params = {}) {
        db::Statement st(*s_db, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it) st.set(it.key(), it.value());
        st.execute();
    }

    /// The first column of every row of a select run with a fragment's parameters.
    static QList<QVariant> column(const QString& sql, const QVariantMap& params = {}) {
        db::Statement st(*s_db, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it) st.set(it.key(), it.value());
        st.execute();
        QList<QVariant> values;
        while (st.next()) values << st.value(0);
        return values;
    }

    static void addAgent(int isn, const QString& name, const QString& mail = {},
                         const QString& phone = {}) {
        run("INSERT INTO N_AGENTS (ISN, GNOS, MAIL, TELEFONS) VALUES (:ISN, :GNOS, :MAIL, :TEL)",
            {{"ISN", isn},
             {"GNOS", name},
             {"MAIL", mail.isNull() ? QVariant() : mail},
             {"TEL", phone.isNull() ? QVariant() : phone}});
    }
    static void addClient(int isn, const QString& name, const QString& buyer = "T") {
        run("INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (:ISN, :GNOS, :P)",
            {{"ISN", isn}, {"GNOS", name}, {"P", buyer}});
    }
    static void addKind(int isn, const QString& name, const QString& flags = "FFFF") {
        run("INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, NEED_SEND_MAIL_IZPILDITAJAM, "
            "NEED_SEND_MAIL_AGENTIEM, NEED_SEND_MAIL_PIETEICEJAM) VALUES (:ISN, :GNOS, :A, :B, :C, "
            ":D)",
            {{"ISN", isn},
             {"GNOS", name},
             {"A", flags.mid(0, 1)},
             {"B", flags.mid(1, 1)},
             {"C", flags.mid(2, 1)},
             {"D", flags.mid(3, 1)}});
    }
    /// A request with the columns given (ISN, NUMURS, ISKLIENT, ISPIETEICEJS
    /// and ISIZPILDITAJS default to usable values).
    static void addRequest(QVariantMap values) {
        values.insert("ISKLIENT", values.value("ISKLIENT", 1));
        values.insert("ISPIETEICEJS", values.value("ISPIETEICEJS", 1));
        values.insert("ISIZPILDITAJS", values.value("ISIZPILDITAJS", 1));
        insert("O_SERVIS_PIET", values);
    }
    static void insert(const QString& table, const QVariantMap& values) {
        const QStringList columns = values.keys();
        QStringList params;
        for (const QString& c : columns) params << ":" + c;
        run("INSERT INTO " + table + " (" + columns.join(",") + ") VALUES (" + params.join(",") +
                ")",
            values);
    }
    /// Locks one day against dated entries.
    static void lockDay(const QDate& day) {
        run("INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (GEN_ID(O_DIENAS_DXGEN, 1), :D, "
            "'T')",
            {{"D", day}});
    }

    static dx::test::TestDatabase* s_file;
    static db::Database* s_db;
};

inline dx::test::TestDatabase* ServiceDb::s_file = nullptr;
inline db::Database* ServiceDb::s_db = nullptr;

}  // namespace dx::service::test
