/*
 * Wires the offers subsystem into the shell. Two dialogs are registered under their object names,
 * each with a factory that builds it over the application's database. The navigation hooks either
 * open those windows or show a printout. Each window hook fetches its window from the registry at
 * call time and does nothing when the result is not of the expected type.
 */
#include "offers/OffersWindows.h"

#include <QApplication>

#include "core/TData.h"
#include "kit/Navigation.h"
#include "offers/SalesPrintouts.h"
#include "offers/TRealizIzpSetHeaderFooterForm.h"
#include "offers/TUzGrevoPasutijumi.h"
#include "shell/WindowRegistry.h"
#include "widgets/DbGrid.h"

namespace dx::offers {
namespace {

// The registry key of the offer texts dialog; it matches the object name the dialog gives itself.
const QString kOfferTexts = QStringLiteral("TRealizIzpSetHeaderFooterForm");
const QString kOrder = QStringLiteral("TUzGrevoPasutijumi");

}  // namespace

void RegisterOffersWindows(core::TData& app, shell::WindowRegistry& windows,
                           kit::Navigation& navigation) {
    // The factories and hooks capture `app` and `windows` by reference, so both must outlive every
    // later navigation call.
    windows.Register(kOfferTexts, [&app](QWidget* owner) -> QWidget* {
        return new TRealizIzpSetHeaderFooterForm(app.Database(), owner);
    });
    navigation.offerTexts = [&windows](data::Dataset& sheet) {
        if (auto* d = qobject_cast<TRealizIzpSetHeaderFooterForm*>(windows.Window(kOfferTexts)))
            d->Execute(sheet);
    };
    windows.Register(kOrder, [&app](QWidget* owner) -> QWidget* {
        return new TUzGrevoPasutijumi(app, owner);
    });
    navigation.warehouseOrder = [&windows](int department, int request) {
        if (auto* w = qobject_cast<TUzGrevoPasutijumi*>(windows.Window(kOrder)))
            w->Execute(department, request);
    };
    // These printouts open over whichever window is active when the hook is called, while the list
    // printout uses the grid's own window.
    navigation.offerPrintout = [&app](int sheet, bool withTotal) {
        PreviewOffer(QApplication::activeWindow(), app.Database(), sheet, withTotal);
    };
    navigation.salesRequestPrintout = [&app](int request) {
        PreviewSalesRequest(QApplication::activeWindow(), app.Database(), request);
    };
    navigation.listPrintout = [](const QString& title, widgets::DbGrid& list) {
        PreviewList(list.window(), title, list);
    };
}

}  // namespace dx::offers
