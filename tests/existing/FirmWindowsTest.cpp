// Every command of the main window on the firm's database, as it stands and
// once prepared: each opens its window without an error.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include "core/Login.h"
#include "core/TData.h"
#include "existing/AllWindows.h"
#include "schema/OwnObjects.h"
#include "shell/TfmMain.h"
#include "support/FirmDatabase.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

namespace dx {
namespace {

// The main window's commands: toolbar buttons and menu items, with the
// window each opens ("Beigt darbu" left out).
const std::vector<std::pair<const char*, const char*>> kCommands = {
    {"m_pSBtnServiss", "TServisaPiet"},
    {"m_pSBtnRealiz", "TRealizPiet"},
    {"sbDetalas", "TSerialNr"},
    {"sbDokReg", "TDokRegForm"},
    {"sbProjekti", "TfmProjects"},
    {"sbDatuVadiba", "TDatVadForm"},
    {"sbAgentuLaiki", "TfmSchedule"},
    {"sbKlienti", "TfmClientEd"},
    {"sbGaidamie", "TGaidamieDarbi"},
    {"iGaidamieDarbi", "TGaidamieDarbi"},
    {"Agenti", "TfmAgenti"},
    {"Preces1", "TfmIzvele"},
    {"Konsultcijasveidi1", "TfmVeidi"},
    {"Agentumaina1", "TAgentuMaina"},
    {"Stunduizlietojums1", "TAtskaites"},
    {"Kilometriizlietojums1", "TKMIzlietojumsAtskaiteForm"},
    {"Pieteikumuatskaite1", "TAtskPieteikumiForm"},
    {"iSalesReport", "TRealizPietAtsakite"},
    {"iGanttChart", "TLaikaGrafiks"},
    {"iLgumi", "TfmLigAtlase"},
    {"Realizetaspreces1", "TRealiz_pr_form"},
    {"Pasivieklienti", "TPasKlAtlaseForm"},
    {"Atskaiteparklientu1", "TAtskKlients"},
    {"KlPersAtsk", "TKl_IntAtlAtsk"},
    {"Klientiunaenti1", "TfmKlientiAgenti"},
    {"Dokumenti2", "TDokumentiAtlaseForm"},
    {"Kalendrplno1", "TKalendaraPlanosanaForm"},
    {"Dokumentutips1", "TDokumentuTipuMainaForm"},
    {"PerioduBloe1", "TAtlautasDienas"},
    {"Lietotjutiesbas", "TLietotajuTiesibas"},
    {"Sistmasiestatjumi1", "TSistemasIestatijumiForm"},
};

class FirmWindows : public ::testing::TestWithParam<bool> {};

TEST_P(FirmWindows, EveryMainWindowCommandOpensItsWindowWithoutAnError) {
    const bool prepared = GetParam();
    test::ScopedSettings settings;
    test::TestDatabase file(prepared ? test::preparedFirmDatabasePath()
                                     : test::firmDatabasePath());
    widgets::DialogRecorder dialogs;
    dialogs.defaultAnswer = false;
    core::TData data;
    shell::TfmMain main(data);
    test::RegisterAllWindows(data, main);
    // ILZE has every right but the administrator's own.
    ASSERT_EQ(core::Login(data, file.path(), "ILZE", "KALNS7").outcome,
              core::LoginOutcome::LoggedIn);
    main.GateCommands(data.session());
    main.DisableCommandsWithoutWindow();
    // A window that runs a modal loop of its own instead of through
    // widgets::Dialogs would hang the test: it is closed and named.
    QStringList modal;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            modal << w->objectName();
            w->close();
        }
    });
    guard.start(2000);

    for (const auto& [command, window] : kCommands) {
        SCOPED_TRACE(command);
        dialogs.messages.clear();
        EXPECT_EQ(main.WindowOfCommand(command), window);
        if (auto* button = main.findChild<QToolButton*>(command))
            button->click();
        else if (auto* action = main.findChild<QAction*>(command))
            action->trigger();
        else
            ADD_FAILURE() << "no command " << command;
        QApplication::processEvents();
        QWidget* opened = main.Windows().Existing(window);
        EXPECT_NE(opened, nullptr) << window;
        for (const auto& m : dialogs.messages)
            EXPECT_NE(m.kind, widgets::MessageKind::Error) << qPrintable(m.text);
        if (opened) opened->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(modal.isEmpty()) << qPrintable(modal.join(", "));
}

INSTANTIATE_TEST_SUITE_P(Firm, FirmWindows, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Prepared" : "AsItStands"; });

}  // namespace
}  // namespace dx
