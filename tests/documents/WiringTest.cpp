// The other subsystems' windows reach the document windows through the
// calls RegisterDocumentsWindows sets: the service window's "Noskanētais
// dokuments" opens the attached documents of the request, the client
// register's "Piesaistītie dokumenti" the client's links.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "DocumentFixture.h"
#include "clients/TClientData.h"
#include "clients/TfmClientEd.h"
#include "documents/DocumentsWindows.h"
#include "documents/TDokLinki.h"
#include "documents/TPievDok.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "shell/WindowRegistry.h"

using namespace dx;
using namespace dx::documents;

namespace {

// Adds a window registry to DocumentFixture and registers the document windows into it, so buttons
// in the service and client windows open real document windows.
class Wiring : public dx::documents::test::DocumentFixture {
protected:
    void SetUp() override {
        // Request 500 belongs to client 10, and its PIEV_DOK holds one path; both tests read that
        // path back.
        Fill(false, {"INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS,"
                     " ISIZPILDITAJS, DATUMS, PIEV_DOK) VALUES (500, '            500', 10, 2,"
                     " 2, '12.03.2024', '/d/tame.pdf')"});
        // Fields are constructed before SetUp runs, so windows already exists when registration
        // writes into it.
        RegisterDocumentsWindows(app, windows, navigation);
    }
    // Declared before windows, so it is built first and destroyed after the registry it parents.
    QWidget owner;
    shell::WindowRegistry windows{&owner};
};

TEST_F(Wiring, ServiceRequestButtonOpensItsAttachedDocuments) {
    service::TServisaPietDati data(db());
    service::TServisaPiet window(data, app, &navigation);
    window.show();
    data::Dataset& requests = data.O_SERVIS_PIET;
    ASSERT_TRUE(requests.locate("ISN", 500));
    auto* button = child<QToolButton>(&window, "btnSkanets");
    ASSERT_TRUE(button->isEnabled());
    child<QAction>(&window, "tbEdit")->trigger();
    ASSERT_TRUE(requests.isEditing());
    // Stands in for running the dialog modally. It checks that row 0 shows the stored path, adds a
    // second path in row 1, closes with btAizvert and returns the dialog's result.
    dialogs.onDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<TPievDok*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return int(QDialog::Rejected);
        d.show();
        EXPECT_EQ(dialog->Row(0)->text(), "/d/tame.pdf");
        dialog->Row(1)->setText("/d/akts.pdf");
        child<QPushButton>(&d, "btAizvert")->click();
        return d.result();
    };
    button->click();
    // Every path is followed by CRLF, the last one included, so two rows give
    // "/d/tame.pdf\r\n/d/akts.pdf\r\n".
    EXPECT_EQ(requests.value("PIEV_DOK").toString(), "/d/tame.pdf\r\n/d/akts.pdf\r\n");
    EXPECT_TRUE(requests.isEditing());
    // Leaves edit mode through cancel rather than saving the changed paths.
    child<QAction>(&window, "tbCancel")->trigger();
}

TEST_F(Wiring, ClientRegisterButtonShowsTheClientsLinks) {
    clients::TfmClientEd window(app, &navigation);
    window.show();
    data::Dataset& list = window.Data().N_KLIENT;
    ASSERT_TRUE(list.locate("ISN", 10));
    // Run after locating client 10 so the button's enabled state follows the current row.
    window.UpdateCommands();
    auto* button = child<QPushButton>(&window, "btPiesaistDokumenti");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // Looked up in the registry by name, which shows the click went through the registered call.
    auto* links = qobject_cast<TDokLinki*>(windows.Existing("TDokLinki"));
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->isVisible());
    ASSERT_EQ(links->List()->count(), 1);
    EXPECT_EQ(links->List()->item(0)->text(), "/d/tame.pdf");
}

}  // namespace
