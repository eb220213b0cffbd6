/*
 * Adds the service request window to the main window's registry and connects the navigation calls
 * that other parts of the program use to reach it. The factory lambda builds a window together
 * with its own data module on the database connection of `app`. Each navigation call looks the
 * window up by the same key and hands the request, draft, filter or sheet to it. Only
 * `kindsChanged` uses `Existing`; every other call uses `Window`.
 */
#include "service/ServiceWindows.h"

#include "core/TData.h"
#include "kit/ModuleOwner.h"
#include "kit/Navigation.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "shell/WindowRegistry.h"

namespace dx::service {
namespace {

// The single registry key. Registration and every lookup must use this same text, or a lookup will
// not find the registered window.
const QString kWindow = QStringLiteral("TServisaPiet");

// The window owns its data module (made before it, destroyed after it); both
// live until the program ends.
class ServiceWindow : private kit::ModuleOwner<TServisaPietDati>, public TServisaPiet {
public:
    // Bases are built in the order they are declared, so ModuleOwner is complete and `module` is
    // set before TServisaPiet receives `*module`. They are destroyed in reverse order, so the
    // module outlives the window part that uses it.
    ServiceWindow(std::unique_ptr<TServisaPietDati> data, core::TData& app,
                  const kit::Navigation& navigation, QWidget* owner)
        : ModuleOwner(std::move(data)), TServisaPiet(*module, app, &navigation, owner) {}
};

}  // namespace

void RegisterServiceWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation) {
    // Each call of the factory makes a new data module on `app.Database()` and hands it to the
    // window that owns it. The lambda holds `app` and `navigation` by reference.
    windows.Register(kWindow, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new ServiceWindow(std::make_unique<TServisaPietDati>(app.Database()), app,
                                 navigation, owner);
    });
    navigation.serviceRequest = [&windows](int isn) {
        if (auto* w = qobject_cast<TServisaPiet*>(windows.Window(kWindow))) w->OpenOnRequest(isn);
    };
    navigation.newServiceRequest = [&windows](const kit::RequestDraft& draft) {
        if (auto* w = qobject_cast<TServisaPiet*>(windows.Window(kWindow)))
            w->NewRequestFrom(draft);
    };
    navigation.serviceSheetPage = [&windows] {
        auto* w = qobject_cast<TServisaPiet*>(windows.Window(kWindow));
        // If the window cannot be found, or the user does not leave the records being edited,
        // nothing is shown and the current page stays.
        if (!w || !w->LeaveEditedRecords()) return;
        // The window is shown and switched to page 1 before it is raised and activated, so those
        // calls act on a visible window.
        w->show();
        w->ShowPage(1);
        w->raise();
        w->activateWindow();
    };
    navigation.kindsChanged = [&windows] {
        if (auto* w = qobject_cast<TServisaPiet*>(windows.Existing(kWindow))) w->KindsChanged();
    };
    navigation.serviceRequestList = [&windows](const kit::ServiceRequestChoice& choice) {
        auto* w = qobject_cast<TServisaPiet*>(windows.Window(kWindow));
        if (!w) return;
        // `plannedTo` counts only when `choice.planned` is set. For example, planned = false
        // passes nullopt, whatever date `plannedTo` holds.
        const RequestFilter f = OpenRequestsFilter(
            choice.from, choice.to, choice.executor,
            choice.planned ? std::optional<QDate>(choice.plannedTo) : std::nullopt);
        w->OpenWithFilter(f);
    };
    navigation.serviceSheet = [&windows](int isn) {
        if (auto* w = qobject_cast<TServisaPiet*>(windows.Window(kWindow))) w->OpenOnSheet(isn);
    };
}

}  // namespace dx::service
