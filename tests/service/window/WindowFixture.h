#pragma once

// The service request window on a fresh test database under the offscreen
// platform, with a session holding every right and a fixed clock on
// Wednesday, 13 March 2024, 10:00.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <initializer_list>
#include <memory>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::service::test {

inline const QDate kToday(2024, 3, 13);

class WindowFixture : public ::testing::Test {
protected:
    /// Connects, writes and commits `rows` (SQL in UTF-8), and opens the
    /// window on them for a user with `rights` (a stored rights string; every
    /// right when empty).
    void OpenWindow(std::initializer_list<const char*> rows, const QString& rights = {}) {
        db = Connect();
        for (const char* sql : rows) run(QString::fromUtf8(sql));
        db->defaultTransaction().commitRetaining();

        core::Session& s = app.session();
        s = core::Session();
        s.RightsMatrix.ParseRights(rights, rights.isEmpty());
        data = std::make_unique<TServisaPietDati>(*db);
        window = std::make_unique<TServisaPiet>(*data, app, nullptr);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    /// The window's connection: to the suite's own embedded database file.
    virtual std::unique_ptr<db::Database> Connect() { return file.connect(); }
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
    data::Dataset& requests() { return data->O_SERVIS_PIET; }

    /// Types into the search box and leaves it, as a user picks a client.
    void chooseClient(const QString& typed) {
        auto* search = child<QLineEdit>(controls::PietKlientaMekl);
        search->setFocus();
        search->setText(typed);
        child(controls::Veids)->setFocus();
    }

    util::FixedClock clock{QDateTime(kToday, QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<TServisaPietDati> data;
    std::unique_ptr<TServisaPiet> window;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::service::test
