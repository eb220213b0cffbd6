// The service window's client card ("i"): the client register opens
// modally on the request's client, and the service window finds that client
// again when it closes.
#include <QTimer>
#include <QToolButton>

#include "RegisterFixture.h"
#include "clients/ClientsWindows.h"
#include "clients/TClientData.h"
#include "clients/TfmClientEd.h"
#include "data/Dataset.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "shell/WindowRegistry.h"

namespace dx::clients::test {
namespace {

using ClientCard = RegisterFixture;

// Client 11, SIA Beta, is the client of request 101, between two other clients that must not be
// chosen.
TEST_F(ClientCard, OpensTheRegisterModallyOnTheRequestsClientAndComesBack) {
    Start({
        "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
        "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
        "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (10, 'SIA Alfa', 'T')",
        "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (11, 'SIA Beta', 'T')",
        "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (12, 'SIA Cēsis', 'T')",
        "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
        "KONS_VEIDS, DATUMS, PLAN_DAT) VALUES (101, '              9', 11, 3, 3, 3, "
        "'12.03.2024', '13.03.2024')",
    });
    // The registry gets the clients windows registered, so the card can find TfmClientEd by name.
    shell::WindowRegistry windows(nullptr);
    RegisterClientsWindows(app, windows, navigation);
    service::TServisaPietDati data(app.Database());
    service::TServisaPiet service(data, app, &navigation);
    showActive(&service);
    // Request 101 is made current, which enables the info button and sets the client the card must
    // open on.
    ASSERT_TRUE(data.O_SERVIS_PIET.locate("ISN", 101));
    auto* info = child<QToolButton>(&service, "btnKlientaInfo");
    ASSERT_TRUE(info->isEnabled());

    TfmClientEd* shown = nullptr;
    int current = 0;
    bool modal = false;
    // A zero-delay timer fires once the modal loop started by the click handles events, so it
    // looks at the register while it is shown and then closes it so the click returns; if no
    // window is found, shown stays null and the assertion below fails.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TfmClientEd*>(windows.Existing("TfmClientEd"));
        if (!shown) return;
        modal = shown->isModal() && shown->isVisible();
        current = shown->Data().N_KLIENT.value("ISN").toInt();
        shown->close();
    });
    info->click();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(modal);
    EXPECT_EQ(current, 11);
    // After closing, the window is neither visible nor modal, and the service window's client
    // dataset is on client 11 again.
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(data.N_KLIENT.value("ISN").toInt(), 11);
    // The window outlives its closing, so the test deletes it itself.
    delete shown;
}

}  // namespace
}  // namespace dx::clients::test
