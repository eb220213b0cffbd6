// The planned execution dialog of the service request window.
#include <gtest/gtest.h>

#include <QDateEdit>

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

TEST(PlanForm, TheReminderDateIsTheRequestsOrTodayByTheProgramsClock) {
    dx::test::TestDatabase file;
    auto db = file.connect();
    for (const char* sql : {
             "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (2, 'Beta SIA', 'T')",
             "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Jānis')",
             "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS) "
             "VALUES (101, '            101', 2, 2, 2)",
             "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
             "TODO_DATE) VALUES (102, '            102', 2, 2, 2, '20.06.2023')",
         })
        Statement(*db, sql).execute();
    db->defaultTransaction().commitRetaining();
    TServisaPietDati dm(*db);
    dm.O_SERVIS_PIET.setSelectSql(dx::service::kPietBaseSql + " ORDER BY O_SERVIS_PIET.ISN");
    dm.O_SERVIS_PIET.open();
    TServisaPiet_plan_izpForm form(dm, {});
    dx::widgets::DialogRecorder dialogs;
    QDate shown;
    dialogs.onDialog = [&](QDialog& dialog) {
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
