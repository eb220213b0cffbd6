/*
 * Sets up the service window tests in two steps. SetUp seeds a fresh database with the goods
 * catalogue, an agent, a kind, request 101 and its sheet 201, and commits them. OpenWindow then
 * builds the data module and the window; the subclasses call it once their own rows are in. The
 * window reaches the goods dialogs only through the navigation lambdas, which call the catalogue
 * and line dialog owned here. chooseInCatalogue scripts the modal dialogs through the recorder's
 * onDialog hook, and committed reads through a separate connection.
 */
#pragma once

// The service window on a fresh test database with a small catalogue, the
// real goods dialogs behind its navigation calls, a session holding every
// right and a fixed clock on Wednesday, 13 March 2024, 10:00.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "goods/TfmCenasIzvele.h"
#include "goods/TfmIzvele.h"
#include "kit/Navigation.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "support/TestDatabase.h"
#include "tests/goods/GoodsFixture.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"

namespace dx::service::test {

class DevicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        goods::test::Fill(*db);
        for (const char* sql : {
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                 "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                 "KONS_VEIDS, ISNODALA, DATUMS, PLAN_DAT) VALUES (101, '              9', 10, 3, "
                 "3, "
                 "3, 2, '05.03.2024', '12.03.2024')",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
                 "ISNODALA, DATUMS, DATU_VEIDS, ADRESE) VALUES (201, 101, 'SP', 3, 10, 2, "
                 "'06.03.2024', 3, 'Rīga')",
             })
            run(QString::fromUtf8(sql));
        db->defaultTransaction().commit();
    }
    void OpenWindow() {
        app.session() = core::Session();
        app.session().RightsMatrix.ParseRights({}, true);
        catalogue = std::make_unique<goods::TfmIzvele>(*db);
        // The line dialog picks its goods through the same catalogue, always outside serial mode,
        // and keeps only the goods of the result.
        lineDialog = std::make_unique<goods::TfmCenasIzvele>(
            *db, app.session(),
            [this](int department) { return catalogue->Execute(false, department).goods; });
        // These lambdas capture this, so the fixture must outlive the window that calls them.
        navigation.goodsCatalogue = [this](int department, bool serialMode) {
            return catalogue->Execute(serialMode, department);
        };
        navigation.goodsLine = [this](const kit::GoodsLine& line) {
            return lineDialog->Execute(line);
        };
        data = std::make_unique<TServisaPietDati>(*db);
        window = std::make_unique<TServisaPiet>(*data, app, &navigation);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        // The window is destroyed before the data module it was built on; the dialogs go later, in
        // reverse member order.
        window.reset();
        data.reset();
    }

    void run(const QString& sql) { db::Statement(*db, sql).execute(); }
    /// A value read through a second connection: what is committed.
    QVariant committed(const QString& sql) {
        // A new connection on each call sees only committed rows, not the pending work of db.
        auto other = file.connect();
        return db::Statement(*other, sql).scalar();
    }
    template <class T = QWidget>
    T* child(const QString& name) {
        // A missing child is reported with its name as a non-fatal failure, and null is returned.
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    void trigger(const QString& action) { child<QAction>(action)->trigger(); }
    void sheetPage() { child<QTabWidget>("PageControl1")->setCurrentIndex(1); }

    /// Answers the catalogue browser: opens the group of `goods`, moves to
    /// it and chooses; in serial mode the number list takes `serial` when
    /// given, or is cancelled (the browser is then closed). The line dialog
    /// picks its goods the same way, then runs `lineAction`.
    void chooseInCatalogue(int goods, const QString& serial) {
        // The handler returns the dialog's result code. The line dialog's btnPreces opens the
        // catalogue, which this same handler then answers through its last branch.
        dialogs.onDialog = [this, goods, serial](QDialog& d) {
            if (d.objectName() == "TNumuruIzvele") {
                auto* grid = d.findChild<widgets::DbGrid*>("dbgNumuri");
                // An empty serial, or one the number list cannot locate, rejects the list.
                if (serial.isEmpty() || !grid->dataset()->locate("IEN_SN", serial))
                    return int(QDialog::Rejected);
                emit grid->doubleClicked(grid->currentIndex());
                return d.result();
            }
            if (d.objectName() == "TfmCenasIzvele") {
                d.findChild<QPushButton*>("btnPreces")->click();
                if (lineAction) lineAction(d);
                return d.result();
            }
            auto* tree = d.findChild<QTreeWidget*>("tvGrupas");
            // Goods 102 is looked for in the Datori group, and every other goods in the Krāsu
            // group.
            const QString group = QString::fromUtf8(goods == 102 ? "Datori" : "Krāsu");
            tree->setCurrentItem(
                tree->findItems(group, Qt::MatchExactly | Qt::MatchRecursive).value(0));
            catalogue->Goods().locate("ISPRECE", goods);
            d.findChild<QPushButton*>("btnIzveleties")->click();
            // When the choice is not accepted, as after a cancelled number list, the browser is
            // closed with its close button.
            if (d.result() != QDialog::Accepted) d.findChild<QPushButton*>("btnAizvert")->click();
            return d.result();
        };
    }

    // The clock is the first member, so it is built before and destroyed after everything that may
    // read the time.
    util::FixedClock clock{QDateTime(QDate(2024, 3, 13), QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    // Declared after file, so the connection is closed before the test database goes.
    std::unique_ptr<db::Database> db;
    kit::Navigation navigation;
    std::unique_ptr<goods::TfmIzvele> catalogue;
    std::unique_ptr<goods::TfmCenasIzvele> lineDialog;
    std::unique_ptr<TServisaPietDati> data;
    std::unique_ptr<TServisaPiet> window;
    widgets::DialogRecorder dialogs;
    // Stays empty unless a test sets it; while it is empty, the line dialog gets no further input
    // after its goods are picked.
    std::function<void(QDialog&)> lineAction;
};

}  // namespace dx::service::test
