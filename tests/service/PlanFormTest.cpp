// The planned execution dialog of the service request window.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "data/Dataset.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPiet_plan_izpForm.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

using dx::db::Statement;
using dx::service::TServisaPiet_plan_izpForm;
using dx::service::TServisaPietDati;

namespace {

// Two requests of one client, the second with a reminder date, in the
// service data module's request list.
class PlanForm : public ::testing::Test {
protected:
    // Tests the planned-execution dialog TServisaPiet_plan_izpForm against the request dataset of
    // TServisaPietDati. SetUp inserts one client, one agent and two requests, commits them, and
    // opens the request list ordered by key. Each test drives the dialog through DialogRecorder,
    // whose onDialog callback receives the dialog the form shows and returns its result. The
    // second test passes the form three callbacks, which start an edit, count saves, and count and
    // cancel edits.
    void SetUp() override {
        db = file.connect();
        for (const char* sql : {
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (2, 'Beta SIA', 'T')",
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Jānis')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                 "PLAN_LAIKS) VALUES (101, '            101', 2, 2, 2, '09:00')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
                 "TODO_DATE) VALUES (102, '            102', 2, 2, 2, '20.06.2023')",
             })
            Statement(*db, sql).execute();
        // commitRetaining commits the inserts so the module's dataset reads them, while keeping
        // the transaction open.
        db->defaultTransaction().commitRetaining();
        dm = std::make_unique<TServisaPietDati>(*db);
        // Ordering by ISN gives locate a list holding requests 101 and 102.
        dm->O_SERVIS_PIET.setSelectSql(dx::service::kPietBaseSql + " ORDER BY O_SERVIS_PIET.ISN");
        dm->O_SERVIS_PIET.open();
    }
    dx::test::TestDatabase file;
    std::unique_ptr<dx::db::Database> db;
    std::unique_ptr<TServisaPietDati> dm;
};

}  // namespace

TEST_F(PlanForm, TheReminderDateIsTheRequestsOrTodayByTheProgramsClock) {
    TServisaPietDati& dm = *this->dm;
    TServisaPiet_plan_izpForm form(dm, {});
    dx::widgets::DialogRecorder dialogs;
    QDate shown;
    dialogs.onDialog = [&](QDialog& dialog) {
        // The callback records the date dtpTodo shows, then rejects the dialog so nothing is
        // saved.
        shown = dialog.findChild<QDateEdit*>("dtpTodo")->date();
        return int(QDialog::Rejected);
    };
    // A day the system clock cannot be showing.
    const dx::util::FixedClock clock(QDateTime(QDate(2001, 2, 3), QTime(9, 0)));

    struct Case {
        int request;
        QDate shown;
    };
    for (const Case& c : {Case{101, QDate(2001, 2, 3)}, Case{102, QDate(2023, 6, 20)}}) {
        ASSERT_TRUE(dm.O_SERVIS_PIET.locate("ISN", c.request));
        form.Execute();
        EXPECT_EQ(shown, c.shown) << c.request << ": " << qPrintable(shown.toString(Qt::ISODate));
    }
}

// "Aizvērt", Escape and the close box end the editing the dialog's
// "Rediģēt" started alike: the window's cancel runs, the typed value is
// gone. "OK" saves instead.
TEST_F(PlanForm, AizvertEscapeAndTheCloseBoxAllCancelTheEditingTheDialogStarted) {
    TServisaPietDati& dm = *this->dm;
    dx::data::Dataset& request = dm.O_SERVIS_PIET;
    ASSERT_TRUE(request.locate("ISN", 101));
    int cancels = 0, saves = 0;
    // These are the form's three callbacks: the first starts editing the request, the second
    // counts saves, the third counts cancels and cancels the edit.
    TServisaPiet_plan_izpForm form(dm, {[&] {
                                            request.edit();
                                            return true;
                                        },
                                        [&] {
                                            ++saves;
                                            return true;
                                        },
                                        [&] {
                                            ++cancels;
                                            request.cancel();
                                            return true;
                                        }});
    dx::widgets::DialogRecorder dialogs;
    struct Way {
        const char* what;
        std::function<void(QDialog&)> leave;
    };
    const Way ways[] = {
        {"Aizvērt", [](QDialog& d) { d.findChild<QPushButton*>("btnAizvert")->click(); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The count is reset for each way, so each way alone must reach the cancel callback
        // exactly once.
        cancels = 0;
        bool hidden = false;
        // Each way shows the dialog, presses btnRedigit (which must start editing through the
        // first callback), types 13:00 and leaves. The stored 09:00 must then be read back.
        dialogs.onDialog = [&](QDialog& d) {
            d.show();
            d.findChild<QPushButton*>("btnRedigit")->click();
            EXPECT_TRUE(request.isEditing());
            request.setValue("PLAN_LAIKS", "13:00");
            way.leave(d);
            hidden = !d.isVisible();
            return d.result();
        };
        form.Execute();
        EXPECT_TRUE(hidden);
        EXPECT_EQ(cancels, 1);
        EXPECT_FALSE(request.isEditing());
        EXPECT_EQ(request.value("PLAN_LAIKS").toString(), "09:00");
    }
    // The editing the window started is the window's to end: the dialog
    // leaves it as it is.
    cancels = 0;
    // Here the edit starts before the dialog opens and btnRedigit is never pressed, so leaving
    // with Escape must call no cancel.
    request.edit();
    dialogs.onDialog = [&](QDialog& d) {
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    };
    form.Execute();
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(request.isEditing());
    request.cancel();
    // No way of leaving in this test may have reached the save callback.
    EXPECT_EQ(saves, 0);
}
