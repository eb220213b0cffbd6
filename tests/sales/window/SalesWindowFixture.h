#pragma once

// The sales window on a fresh test database under the offscreen platform,
// for a user with every right, on Wednesday, 13 March 2024, 10:00. The
// rows: two departments, three agents (two with mail), three clients (the
// third no buyer) with units and persons, and requests around March.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <deque>
#include <initializer_list>
#include <memory>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "sales/TRealizPiet.h"
#include "sales/TRealizPietData.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::sales::test {

inline const QDate kToday(2024, 3, 13);

// clang-format off
inline const std::initializer_list<const char*> kSalesRows = {
    "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Tirdzniecība')",
    "INSERT INTO N_AGENTS (ISN, GNOS, MAIL, ISNODALA) VALUES (2, 'Anna', 'anna@firma.lv', 2)",
    "INSERT INTO N_AGENTS (ISN, GNOS, MAIL, TELEFONS) VALUES (3, 'Jānis', 'janis@firma.lv', '')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (4, 'Zane')",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, ADRESE, TELEFONS) VALUES "
    "(10, 'SIA Alfa', 'T', 3, 'Rīga, Brīvības 1', '67000000')",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS) VALUES (11, 'SIA Bērzs', 'T', 2)",
    "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (12, 'O''Brien SIA', 'F')",
    // Alfa's units: Ilze is named by both, and is listed once.
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ISSERVISS, ATBILDPERSONA1, TELEFONS1, "
    "ATBILDPERSONA2, TELEFONS2) VALUES (50, 10, 'Liepāja, Jūras 3', 2, 'Pēteris', '63400000', "
    "'Ilze', '29000000')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ATBILDPERSONA1, ATBILDPERSONA2) VALUES "
    "(51, 10, 'Ventspils, Ostas 5', 'Māris', 'Ilze')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, LAIKS, PLAN_DAT, PLAN_LAIKS, TELEFONS, STATUSS) VALUES (101, '              1', 10, "
    "2, 3, 2, '05.03.2024', '09:15', '20.03.2024', '11:00', '67000000', '')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (102, '              2', 11, 2, 2, 2, '01.03.2024')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "PLAN_DAT) VALUES (103, '              3', 10, 3, 3, 2, '14.03.2024')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, NOR_STATUS) VALUES (104, '              4', 10, 2, 3, 2, '06.03.2024', 'T')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (105, '              5', 10, 2, 3, 2, '05.02.2024')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS, PLAN_DAT) VALUES (106, '              6', 11, 2, 3, 2, '07.03.2024', '10.04.2024')",
    // Request 101's lines: a heading and two goods lines, in this order.
    "INSERT INTO O_DETALAS (ISN, ISRPIET, TEXT, IZCELT) VALUES (301, 101, 'Biroja tehnika', '1')",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, TEXT, CENA, SKAITS, IZCELT) VALUES "
    "(302, 101, 'Printeris', 120, 2, '0')",
    "INSERT INTO O_DETALAS (ISN, ISRPIET, TEXT, CENA, SKAITS, IZCELT) VALUES "
    "(303, 101, 'Toneris', 30, 5, '0')",
    // A rejected sheet of request 102.
    "INSERT INTO O_REALIZ_IZP (ISN, NUMURS, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, "
    "ISNODALA, DATUMS, STATUSS, NOR_STATUS) VALUES (201, '              1', 102, 'RP', 11, 2, 2, "
    "'08.03.2024', 'Gaidām atbildi', 'T')",
};
// clang-format on

class SalesWindowFixture : public ::testing::Test {
protected:
    /// Writes `rows` (SQL in UTF-8) and opens the window for a user with
    /// `rights` (a stored rights string; every right when empty).
    void OpenWindow(std::initializer_list<const char*> rows = kSalesRows,
                    const QString& rights = {}) {
        db = file.connect();
        for (const char* sql : rows) run(QString::fromUtf8(sql));
        db->defaultTransaction().commitRetaining();
        app.session() = core::Session();
        app.session().RightsMatrix.ParseRights(rights, rights.isEmpty());
        // The line dialog gives the lines a test queued, then is closed.
        navigation.goodsLine = [this](const kit::GoodsLine& asked) -> std::optional<kit::GoodsLine> {
            asks.push_back(asked);
            if (lines.empty()) return std::nullopt;
            kit::GoodsLine line = lines.front();
            lines.pop_front();
            return line;
        };
        data = std::make_unique<TRealizPietData>(*db);
        window = std::make_unique<TRealizPiet>(*data, app, &navigation);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        window.reset();
        data.reset();
    }

    void run(const QString& sql) { db::Statement(*db, sql).execute(); }
    QVariant scalar(const QString& sql) { return db::Statement(*db, sql).scalar(); }

    template <class T = QWidget>
    T* child(const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    void trigger(const QString& action) { child<QAction>(action)->trigger(); }
    data::Dataset& requests() { return data->O_REALIZ_PIET; }
    data::Dataset& sheets() { return data->O_REALIZ_IZP; }
    int page() { return child<QTabWidget>("PageControl1")->currentIndex(); }

    /// The keys of a list's rows, in order.
    static QList<int> keys(data::Dataset& list) {
        list.fetchAll();
        QList<int> out;
        for (int row = 0; row < list.rowCount(); ++row) out << list.value(row, "ISN").toInt();
        return out;
    }

    /// "&Jauns" on the request page with every value a save needs.
    void newValidRequest(int requester = 2, int executor = 3) {
        trigger("tbNew");
        ASSERT_EQ(requests().state(), data::DatasetState::Insert) << qPrintable(dialogs.lastText());
        // The client typed and left, as a user picks it (its agent becomes
        // the executor, which the test then sets).
        window->findChild<QLineEdit*>("edRKlientaMekl")->setText("SIA Alfa");
        window->findChild<QWidget*>("dbeRTelefons")->setFocus();
        ASSERT_EQ(requests().value("ISKLIENT").toInt(), 10);
        requests().setValue("TELEFONS", "67000000");
        requests().setValue("ISNODALA", 2);
        requests().setValue("ISPIETEICEJS", requester);
        requests().setValue("ISIZPILDITAJS", executor);
        requests().setValue("PIEZIMES", "Vajag printeri");
    }

    util::FixedClock clock{QDateTime(kToday, QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    std::deque<kit::GoodsLine> lines;  ///< what the line dialog gives, in turn
    std::vector<kit::GoodsLine> asks;  ///< what it was opened on
    std::unique_ptr<db::Database> db;
    std::unique_ptr<TRealizPietData> data;
    std::unique_ptr<TRealizPiet> window;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::sales::test
