/*
 * Registers the sales request window and wires the navigation's sales-request and sales-sheet
 * hooks to open that window on a given record.
 */
#include "sales/SalesWindows.h"

#include <memory>

#include "core/TData.h"
#include "kit/Navigation.h"
#include "sales/TRealizPiet.h"
#include "sales/TRealizPietData.h"
#include "shell/WindowRegistry.h"

namespace dx::sales {
namespace {

const QString kWindow = QStringLiteral("TRealizPiet");

// Holds the data module; a base before the window, so it goes after it.
struct ModuleHolder {
    explicit ModuleHolder(db::Database& db) : module(std::make_unique<TRealizPietData>(db)) {}
    std::unique_ptr<TRealizPietData> module;
};

// Base classes are built in declaration order, so ModuleHolder's module exists before TRealizPiet
// receives *module. It is also destroyed only after the TRealizPiet part is gone.
class SalesWindow : private ModuleHolder, public TRealizPiet {
public:
    SalesWindow(core::TData& app, const kit::Navigation& navigation, QWidget* owner)
        : ModuleHolder(app.Database()), TRealizPiet(*module, app, &navigation, owner) {}
};

}  // namespace

void RegisterSalesWindows(core::TData& app, shell::WindowRegistry& windows,
                          kit::Navigation& navigation) {
    windows.Register(kWindow, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new SalesWindow(app, navigation, owner);
    });
    // Both hooks fetch the window through the registry each time and do nothing when the result is
    // not a TRealizPiet.
    navigation.salesRequest = [&windows](int isn) {
        if (auto* w = qobject_cast<TRealizPiet*>(windows.Window(kWindow))) w->OpenOnRequest(isn);
    };
    navigation.salesSheet = [&windows](int isn) {
        if (auto* w = qobject_cast<TRealizPiet*>(windows.Window(kWindow))) w->OpenOnSheet(isn);
    };
}

}  // namespace dx::sales
