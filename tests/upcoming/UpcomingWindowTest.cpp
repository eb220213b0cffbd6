// "Gaidāmie darbi" on a real database under the offscreen platform: the list
// with an overdue maintenance in red, a service request made from a due item
// through the service window's own new request (numbering, device, the same
// values as a request typed in by hand), the item's due date moving after
// the visit's sheet, the rights, the serial register's "Apkope" dialog and
// the missing-entries notice.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/TData.h"
#include "data/DatasetModel.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Navigation.h"
#include "serials/TApkopesPlans.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "upcoming/MissingEntriesNotice.h"
#include "upcoming/TGaidamieDarbi.h"
#include "upcoming/TGaidamieDati.h"
#include "upcoming/TGaidamieFiltrs.h"
#include "upcoming/logic/MaintenancePlans.h"
#include "util/Clock.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

using namespace dx;
using namespace dx::upcoming;

namespace {

// The same fixed day the window's clock returns. Plan 1 starts 01.03.2024 with a one-month
// interval and has no visits, so it is overdue on this day.
const QDate kToday(2024, 3, 13);

// Each test calls Open itself, choosing all rights or the restricted set, before anything touches
// the window.
class UpcomingWindow : public ::testing::Test {
protected:
    /// Every right, or only viewing and editing service requests.
    void Open(bool allRights = true) {
        db = file.connect();
        // Kind 4 has both of its mail flags set to 'F'. The existing request 105 has NUMURS '8'
        // padded with spaces, so the next request numbers expected are 9 and then 10.
        for (const char* sql : {
                 "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
                 "INSERT INTO N_AGENTS (ISN, GNOS, ISNODALA) VALUES (5, 'Anna', 2)",
                 "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
                 "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (4, 'Apkope', 'F', 'F')",
                 "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, ADRESE, LIGLIDZ) VALUES "
                 "(10, 'SIA Alfa', 'T', 5, 'Rīga, Brīvības 1', '31.12.2030')",
                 "INSERT INTO N_KLPREC (ISN, GNOS) VALUES (20, 'Kase K-1')",
                 "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPIRCEJS, ADRESE) VALUES "
                 "(30, 20, 'A-30', 10, 'Rīga, Brīvības 1')",
                 "INSERT INTO DX_APKOPES_PLANI (ISN, ISSN, MENESI, KONS_VEIDS, ISIZPILDITAJS, "
                 "SAKUMS) VALUES (1, 30, 1, 4, 5, '01.03.2024')",
                 "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, "
                 "ISIZPILDITAJS, KONS_VEIDS, DATUMS) VALUES (105, '              8', 10, 5, 5, 4, "
                 "'20.02.2024')",
             })
            db::Statement(*db, QString::fromUtf8(sql)).execute();
        // commitRetaining makes the rows visible to the datasets while keeping the default
        // transaction open for the statements that follow.
        db->defaultTransaction().commitRetaining();

        core::Session& s = app.session();
        // The shared session is replaced with a fresh one, so no rights or agent carry over from
        // an earlier test.
        s = core::Session();
        s.AgentIsn = 5;
        s.RightsMatrix.ParseRights({}, allRights);
        if (!allRights) {
            // The restricted set grants only these two cells, which the test below checks leaves
            // RtServissJauns false.
            s.RightsMatrix.setRight(0, 0, true);
            s.RightsMatrix.setRight(0, 1, true);
        }
        serviceData = std::make_unique<service::TServisaPietDati>(*db);
        service = std::make_unique<service::TServisaPiet>(*serviceData, app, nullptr);
        // The upcoming window asks for a new request through Navigation. This routes that request
        // into the service window's own NewRequestFrom, so the drafted request follows the same
        // save path as one typed in.
        navigation.newServiceRequest = [this](const kit::RequestDraft& d) {
            service->NewRequestFrom(d);
        };
        data = std::make_unique<TGaidamieDati>(*db);
        window = std::make_unique<TGaidamieDarbi>(*data, app, &navigation);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // The windows are destroyed in reverse order of creation, while the clock, database and dialog
    // recorder still exist. If left to member destruction, the recorder, declared last, would be
    // destroyed before the windows.
    void TearDown() override {
        window.reset();
        data.reset();
        service.reset();
        serviceData.reset();
    }
    data::Dataset& list() { return data->ibqGaidamie; }
    data::Dataset& requests() { return serviceData->O_SERVIS_PIET; }
    QVariant scalar(const QString& sql) { return db::Statement(*db, sql).scalar(); }
    /// The request columns a user sees, of the request `isn`.
    QStringList requestValues(int isn) {
        // The eleven columns a user fills in. Comparing them as text lets two requests be checked
        // for equal values while ISN and NUMURS differ. A missing request gives an empty list.
        db::Statement st(*db,
                         "SELECT ISKLIENT, KONS_VEIDS, ISIZPILDITAJS, ISPIETEICEJS, ISNODALA, "
                         "ADRESE, PERSONA, TELEFONS, PLAN_DAT, STATUSS, PIEZIMES FROM "
                         "O_SERVIS_PIET WHERE ISN = :ISN");
        st.set("ISN", isn).execute();
        QStringList out;
        if (st.next())
            for (int i = 0; i < 11; ++i) out << st.value(i).toString();
        return out;
    }

    // Fixed at 10:00 on kToday, so "overdue" and "tomorrow" in the window are measured from
    // 13.03.2024.
    util::FixedClock clock{QDateTime(kToday, QTime(10, 0))};
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    core::TData app;
    std::unique_ptr<db::Database> db;
    kit::Navigation navigation;
    std::unique_ptr<service::TServisaPietDati> serviceData;
    std::unique_ptr<service::TServisaPiet> service;
    std::unique_ptr<TGaidamieDati> data;
    std::unique_ptr<TGaidamieDarbi> window;
    widgets::DialogRecorder dialogs;
};

TEST_F(UpcomingWindow, RequestFromADueItemIsTheSameAsOneTypedInAndTheDueDateMoves) {
    Open();
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().value("KAS").toString(), "Apkope: Apkope");
    EXPECT_EQ(list().value("DATUMS").toDate(), QDate(2024, 3, 1));
    // Overdue: red.
    const QModelIndex cell = window->Grid()->model()->index(0, 0);
    // The first cell of the overdue row is painted red through ForegroundRole.
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));

    window->findChild<QAction*>("tbPieteikums")->trigger();
    data::Dataset& p = requests();
    ASSERT_EQ(p.state(), data::DatasetState::Insert);
    EXPECT_TRUE(service->isVisible());
    EXPECT_EQ(p.value("ISKLIENT").toInt(), 10);
    EXPECT_EQ(p.value("KONS_VEIDS").toInt(), 4);
    EXPECT_EQ(p.value("ISIZPILDITAJS").toInt(), 5);
    // The plan is already overdue, so the draft's planned date is the day after today, not the due
    // date itself.
    EXPECT_EQ(p.value("PLAN_DAT").toDate(), kToday.addDays(1));  // overdue: tomorrow
    EXPECT_EQ(p.value("ADRESE").toString(), "Rīga, Brīvības 1");
    const QString description = p.value("PIEZIMES").toString();
    EXPECT_EQ(description, "Apkope: Apkope - Kase K-1, S/N A-30");
    // The requester and the department, as the user picks them.
    p.setValue("ISPIETEICEJS", 5);
    p.setValue("ISNODALA", 2);
    service->findChild<QAction*>("tbSave")->trigger();
    // Browse state after tbSave means the insert succeeded. Otherwise any dialog texts are printed
    // to show why it failed.
    ASSERT_EQ(p.state(), data::DatasetState::Browse) << qPrintable(dialogs.texts().join('\n'));
    const int drafted = p.value("ISN").toInt();
    // NUMURS is stored padded, so it is trimmed before comparing. One more than the highest
    // existing 8 gives 9.
    EXPECT_EQ(p.value("NUMURS").toString().trimmed(), "9");
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM O_DETALAS WHERE ISSPIET = %1 AND ISSN = 30 "
                             "AND ISPRECE = 20")
                         .arg(drafted))
                  .toInt(),
              1);

    // The same request typed in by hand.
    service->findChild<QAction*>("tbNew")->trigger();
    ASSERT_EQ(p.state(), data::DatasetState::Insert);
    auto* search = service->findChild<QLineEdit*>(service::controls::PietKlientaMekl);
    // Typing into the client search and then moving focus to the kind control copies the steps a
    // user takes to pick the client.
    search->setFocus();
    search->setText("SIA Alfa");
    service->findChild<QWidget*>(service::controls::Veids)->setFocus();
    p.setValue("KONS_VEIDS", 4);
    p.setValue("ISIZPILDITAJS", 5);
    p.setValue("ISPIETEICEJS", 5);
    p.setValue("ISNODALA", 2);
    p.setValue("PLAN_DAT", kToday.addDays(1));
    p.setValue("ADRESE", QString::fromUtf8("Rīga, Brīvības 1"));
    p.setValue("PIEZIMES", description);
    service->findChild<QAction*>("tbSave")->trigger();
    ASSERT_EQ(p.state(), data::DatasetState::Browse) << qPrintable(dialogs.texts().join('\n'));
    const int typed = p.value("ISN").toInt();
    EXPECT_EQ(p.value("NUMURS").toString().trimmed(), "10");
    // Both requests must hold identical user-visible values. The only difference expected is the
    // device row, which only the drafted request gets.
    EXPECT_EQ(requestValues(drafted), requestValues(typed));
    EXPECT_EQ(
        scalar(QString("SELECT COUNT(*) FROM O_DETALAS WHERE ISSPIET = %1").arg(typed)).toInt(), 0);

    // The visit's sheet: the next maintenance a month after it.
    db::Statement(*db, QString("INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, "
                               "ISKLIENT, DATUMS, DATU_VEIDS) VALUES (900, %1, 'SP', 5, 10, "
                               "'14.03.2024', 4)")
                           .arg(drafted))
        .execute();
    // The new sheet on the drafted request becomes the item's last kind-4 visit: 14.03.2024 plus
    // the one-month interval gives 14.04.2024. A 60-day period, reaching 12.05.2024, keeps that
    // row in view.
    db->defaultTransaction().commitRetaining();
    UpcomingFilter f;
    f.days = 60;
    // The choices are shown and built into the filter before ApplyFilter re-runs the list with
    // them.
    window->Filter().ShowChoices(f);
    window->Filter().Build();
    window->ApplyFilter();
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().value("DATUMS").toDate(), QDate(2024, 4, 14));
    EXPECT_EQ(list().value("PEDEJA").toDate(), QDate(2024, 3, 14));
}

TEST_F(UpcomingWindow, WithoutTheRightToCreateRequestsNoRequestIsMade) {
    Open(false);
    ASSERT_FALSE(app.session().RtServissJauns());
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_FALSE(window->findChild<QAction*>("tbPieteikums")->isEnabled());
    // Calling the handler directly, with the action disabled, must still be refused with the
    // no-right text and must leave the request dataset out of editing.
    window->tbPieteikumsClick();
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    EXPECT_FALSE(requests().isEditing());
}

TEST_F(UpcomingWindow, ApkopeDialogWritesThePlanWithTheRegistersRights) {
    Open();
    {
        // The three flags give every right in the dialog for item 30 of client 10. The existing
        // plan 1 has no visits, so its next date is its start, 01.03.2024.
        serials::TApkopesPlans plans(*db, 30, 10, {true, true, true});
        ASSERT_EQ(plans.lbPlani->count(), 1);
        EXPECT_EQ(plans.lbNakama->text(), "Pēdējā apkope: nav bijusi; nākamā apkope: 01.03.2024");
        plans.btnJauns->click();
        // An interval of 0 months is rejected with a message and nothing is saved. The retry with
        // 12 months and "all of the client's items" adds a second plan.
        plans.seMenesi->setValue(0);
        plans.dblcbVeids->setKeyValue(4);
        plans.btnSaglabat->click();
        EXPECT_EQ(dialogs.lastText(), "Intervālam jābūt no 1 līdz 120 mēnešiem!");
        plans.seMenesi->setValue(12);
        plans.cbVisasKlienta->setChecked(true);
        plans.btnSaglabat->click();
        EXPECT_EQ(plans.lbPlani->count(), 2);
    }
    // A plan for all of the client's items is stored with the client set and ISSN NULL.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DX_APKOPES_PLANI WHERE ISKLIENT = 10 AND ISSN IS NULL "
                     "AND MENESI = 12")
                  .toInt(),
              1);
    {
        // With no rights, the save button is disabled, and both SavePlan and DeletePlan return
        // false after showing the no-right text. The table stays at two plans.
        serials::TApkopesPlans plans(*db, 30, 10, {false, false, false});
        EXPECT_FALSE(plans.btnSaglabat->isEnabled());
        EXPECT_FALSE(plans.SavePlan());
        EXPECT_FALSE(plans.DeletePlan());
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DX_APKOPES_PLANI").toInt(), 2);
}

TEST(MissingEntriesNoticeWindow, ListsTheDaysAndLinksToTheSheets) {
    int opened = 0;
    QWidget owner;
    // The notice is parented to owner, and the callback counts how often the sheets are opened.
    auto* notice = new MissingEntriesNotice(
        {QDate(2024, 3, 6), QDate(2024, 3, 8)}, [&] { ++opened; }, &owner);
    notice->show();
    EXPECT_TRUE(notice->findChild<QLabel*>("lbDienas")->text().endsWith("06.03.2024, 08.03.2024"));
    EXPECT_FALSE(notice->isModal());
    QPointer<MissingEntriesNotice> watch(notice);
    notice->findChild<QPushButton*>("btnIzpildesLapas")->click();
    EXPECT_EQ(opened, 1);
    QApplication::processEvents();
    // Clicking the button calls the callback once and schedules the notice for deletion. Posted
    // deferred deletes are sent explicitly so the QPointer can be seen to go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    // With an empty callback there is nothing to open, so the button is disabled.
    auto* without = new MissingEntriesNotice({QDate(2024, 3, 6)}, {}, &owner);
    EXPECT_FALSE(without->findChild<QPushButton*>("btnIzpildesLapas")->isEnabled());
}

}  // namespace
