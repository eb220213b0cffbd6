/*
 * Registers the sales window under one name and fills the navigation entries that open a request,
 * a filtered request list or a sheet in it. Each entry looks up the registered window and does
 * nothing when the result is not a TRealizPiet.
 */
#include "sales/SalesWindows.h"

#include <memory>

#include "core/TData.h"
#include "kit/ModuleOwner.h"
#include "kit/Navigation.h"
#include "sales/TRealizPiet.h"
#include "sales/TRealizPietData.h"
#include "shell/WindowRegistry.h"

namespace dx::sales {
namespace {

const QString kWindow = QStringLiteral("TRealizPiet");

// The window owns its data module (made before it, destroyed after it).
class SalesWindow : private kit::ModuleOwner<TRealizPietData>, public TRealizPiet {
public:
    // ModuleOwner is listed as the first base, so the module exists before TRealizPiet receives
    // *module.
    SalesWindow(core::TData& app, const kit::Navigation& navigation, QWidget* owner)
        : ModuleOwner(std::make_unique<TRealizPietData>(app.Database())),
          TRealizPiet(*module, app, &navigation, owner) {}
};

}  // namespace

void RegisterSalesWindows(core::TData& app, shell::WindowRegistry& windows,
                          kit::Navigation& navigation) {
    // The lambdas capture app, navigation and windows by reference, so all three must outlive
    // these registrations.
    windows.Register(kWindow, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new SalesWindow(app, navigation, owner);
    });
    navigation.salesRequest = [&windows](int isn) {
        if (auto* w = qobject_cast<TRealizPiet*>(windows.Window(kWindow))) w->OpenOnRequest(isn);
    };
    navigation.salesRequestList = [&windows](const kit::SalesRequestChoice& choice) {
        auto* w = qobject_cast<TRealizPiet*>(windows.Window(kWindow));
        if (!w) return;
        w->OpenWithFilter(SalesStatusFilter(choice.from, choice.to, choice.status));
    };
    navigation.salesSheet = [&windows](int isn) {
        if (auto* w = qobject_cast<TRealizPiet*>(windows.Window(kWindow))) w->OpenOnSheet(isn);
    };
}

}  // namespace dx::sales
