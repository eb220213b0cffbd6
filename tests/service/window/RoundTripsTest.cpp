// What the service window's everyday actions cost on the wire: the window on
// the test server through a relay that counts round trips (a request and its
// answer), each action's count held to its budget, so that a change that adds
// calls to the server shows here before a workstation over a slow link
// feels it. The budgets are today's counts; where they are going: opening a
// register window 5, the next record 1, a title click 2, F2 1, a save 4.
#include <QTest>
#include <iostream>

#include "data/RecordWrite.h"
#include "support/RoundTripRelay.h"
#include "support/ServerDatabase.h"
#include "widgets/DbGrid.h"
#include "WindowFixture.h"

namespace dx::service::test {
namespace {

class RoundTrips : public WindowFixture {
protected:
    std::unique_ptr<db::Database> Connect() override {
        db::ConnectParams p = server.params();
        const QString host = p.location.left(p.location.indexOf(':'));
        relay = std::make_unique<dx::test::RoundTripRelay>(host.mid(host.indexOf('/') + 1).toInt());
        p.location = QString("127.0.0.1/%1:%2").arg(relay->port()).arg(p.location.mid(p.location.indexOf(':') + 1));
        return db::Database::attach(p);
    }
    template <typename F>
    int roundTripsOf(F&& action) {
        const int before = relay->roundTrips();
        action();
        QApplication::processEvents();
        return relay->roundTrips() - before;
    }

    dx::test::EngineDatabase server{dx::test::Engine::Server};
    std::unique_ptr<dx::test::RoundTripRelay> relay;
};

TEST_F(RoundTrips, OfTheServiceWindowsEverydayActions) {
    DX_REQUIRE_ENGINE(server);
    {
        auto setup = server.connect();
        for (const char* sql :
             {"INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
              "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
              "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
              "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (3, 'Remonts', 'F', 'F')",
              "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, LIGLIDZ) VALUES (10, 'SIA Alfa', 'T', "
              "'31.12.2030')",
              "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISIZPILDITAJS, ISPIETEICEJS, "
              "ISNODALA, KONS_VEIDS, DATUMS, LAIKS, PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS, PIEZIMES) VALUES (101, "
              "'              1', 10, 3, 3, 2, 3, '05.03.2024', '09:15', '12.03.2024', '10:00', 1, 'Pirmā')",
              "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISIZPILDITAJS, ISPIETEICEJS, "
              "ISNODALA, KONS_VEIDS, DATUMS, LAIKS, PLAN_DAT, PLAN_LAIKS, PLAN_ILGUMS, PIEZIMES) VALUES (102, "
              "'              2', 10, 3, 3, 2, 3, '06.03.2024', '09:15', '14.03.2024', '10:00', 1, 'Otrā')"})
            db::Statement(*setup, QString::fromUtf8(sql)).execute();
        setup->defaultTransaction().commit();
        setup->detach();
    }
    struct Measured {
        const char* action;
        int roundTrips;
        int budget;
    };
    std::vector<Measured> measured;
    int trips = 0;
    // The attach itself is the login's; the window's opening starts after it.
    db = Connect();
    core::Session& s = app.session();
    s = core::Session();
    s.RightsMatrix.ParseRights({}, true);
    trips = roundTripsOf([&] {
        data = std::make_unique<TServisaPietDati>(*db);
        window = std::make_unique<TServisaPiet>(*data, app, nullptr);
        window->show();
        QApplication::setActiveWindow(window.get());
        QTest::qWait(50);
    });
    measured.push_back({"open the window", trips, 40});
    ASSERT_TRUE(requests().locate("ISN", 101));
    QApplication::processEvents();
    trips = roundTripsOf([&] { ASSERT_TRUE(requests().locate("ISN", 102)); });
    measured.push_back({"next request", trips, 6});
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    trips = roundTripsOf([&] {
        emit grid->titleClicked("NUMURS", grid->datasetModel()->columnOfField("NUMURS"));
    });
    measured.push_back({"title click", trips, 12});
    ASSERT_TRUE(requests().locate("ISN", 102));
    QApplication::processEvents();
    // Editing the same request twice: the second time as every later time.
    for (const char* round : {"", " again"}) {
        const QString text = QString("Otrā, labota%1").arg(round);
        trips = roundTripsOf([&] { trigger("tbEdit"); });
        measured.push_back({round[0] ? "F2 again" : "F2", trips, round[0] ? 5 : 6});
        ASSERT_TRUE(requests().isEditing());
        requests().setValue("PIEZIMES", text);
        trips = roundTripsOf([&] { trigger("tbSave"); });
        measured.push_back({round[0] ? "save again" : "save", trips, round[0] ? 16 : 20});
        EXPECT_FALSE(requests().isEditing()) << dialogs.lastText().toStdString();
        EXPECT_EQ(scalar("SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = 102").toString(), text);
    }
    for (const Measured& m : measured) {
        std::cout << "  " << m.action << ": " << m.roundTrips << " round trips\n";
        EXPECT_LE(m.roundTrips, m.budget) << m.action;
    }
}

}  // namespace
}  // namespace dx::service::test
