/*
 * Registers factories for four client windows with the window registry and sets the navigation
 * calls that open or drive the client register. The factories capture app and navigation by
 * reference, and the navigation lambdas capture windows the same way, so all three must outlive
 * every registered window and call. The register is found again by its name kRegister through
 * windows.Window.
 */
#include "clients/ClientsWindows.h"

#include "clients/AgentChangeWindows.h"
#include "clients/TClientData.h"
#include "clients/TfmAgenti.h"
#include "clients/TfmClientEd.h"
#include "clients/TfmVeidi.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "shell/WindowRegistry.h"
#include "widgets/FieldLink.h"

namespace dx::clients {
namespace {

const QString kRegister = QStringLiteral("TfmClientEd");

}  // namespace

void RegisterClientsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation) {
    windows.Register(kRegister, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TfmClientEd(app, &navigation, owner);
    });
    windows.Register("TfmAgenti", [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TfmAgenti(app, &navigation, owner);
    });
    // navigation.kindsChanged is read only when the callback fires, so one set after this
    // registration is still called. An unset one is skipped.
    windows.Register("TfmVeidi", [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TfmVeidi(
            app,
            [&navigation] {
                if (navigation.kindsChanged) navigation.kindsChanged();
            },
            owner);
    });
    windows.Register("TAgentuMaina",
                     [&app](QWidget* owner) -> QWidget* { return new TAgentuMaina(app, owner); });

    // However it is opened, the register comes up on its client list.
    windows.OnOpen(kRegister, [](QWidget* window) {
        if (auto* w = qobject_cast<TfmClientEd*>(window)) w->ShowPage(TfmClientEd::Klienti);
    });
    navigation.clientRegister = [&windows] { windows.Open(kRegister); };
    // Stops quietly if there is no register window, if the edited records can't be left, if the
    // client isn't found or if it can't be edited. Only when all of these pass is LIGNR written.
    // ShowRegister runs before these checks.
    navigation.clientContractNumber = [&windows](int client, const QString& number) {
        auto* w = qobject_cast<TfmClientEd*>(windows.Window(kRegister));
        if (!w) return;
        w->ShowRegister();
        data::Dataset& list = w->Data().N_KLIENT;
        if (!w->LeaveEditedRecords() || !list.locate("ISN", client)) return;
        if (!w->EditClient()) return;
        // The extra-data page is shown whatever TryDataAction returns.
        widgets::TryDataAction(w, [&] { list.setValue("LIGNR", number); });
        w->ShowPage(TfmClientEd::PapildusDati);
    };
    // Uses windows.Window rather than windows.Open, so only an existing register shows the card.
    navigation.clientCard = [&windows](int client) {
        if (auto* w = qobject_cast<TfmClientEd*>(windows.Window(kRegister))) w->ShowModalOn(client);
    };
}

}  // namespace dx::clients
