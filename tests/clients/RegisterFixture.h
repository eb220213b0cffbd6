#pragma once

// The clients subsystem's windows on a fresh test database under the
// offscreen platform: a session with the rights given, a small client
// register with units, and the dialog recorder answering message boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <initializer_list>
#include <memory>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::clients::test {

class RegisterFixture : public ::testing::Test {
protected:
    /// Writes and commits `rows` (SQL in UTF-8) and logs in a user with
    /// `rights` (a stored rights string; every right when empty) of the
    /// organisation `org`.
    void Start(std::initializer_list<const char*> rows, const QString& rights = {},
               const QString& org = "SIA Dārzi") {
        app.UseDatabase(file.connect());
        for (const char* sql : rows) run(QString::fromUtf8(sql));
        app.Database().defaultTransaction().commitRetaining();
        core::Session& s = app.session();
        s = core::Session();
        s.RightsMatrix.ParseRights(rights, rights.isEmpty());
        s.OrgName = org;
    }

    void run(const QString& sql) { db::Statement(app.Database(), sql).execute(); }
    /// A value as another workstation reads it: only what was committed.
    QVariant committed(const QString& sql) {
        auto other = file.connect();
        return db::Statement(*other, sql).scalar();
    }

    template <class T = QWidget>
    T* child(QWidget* window, const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    /// Shows `window` as the active one, so focus moves as for a user.
    void showActive(QWidget* window) {
        window->show();
        QApplication::setActiveWindow(window);
    }

    util::FixedClock clock{QDateTime(QDate(2024, 3, 13), QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
};

}  // namespace dx::clients::test
