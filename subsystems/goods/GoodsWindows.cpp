/*
 * Hooks the goods dialogs into the window registry and the navigation calls. The registry makes
 * each dialog through its factory, and each navigation call fetches its window by name, casts it
 * and runs it. The line dialog's catalogue callback goes through navigation.goodsCatalogue as it
 * stands at call time.
 */
#include "goods/GoodsWindows.h"

#include "core/TData.h"
#include "goods/TfmCenasIzvele.h"
#include "goods/TfmIzvele.h"
#include "kit/Navigation.h"
#include "shell/WindowRegistry.h"

namespace dx::goods {
namespace {

const QString kCatalogue = QStringLiteral("TfmIzvele");
const QString kLineDialog = QStringLiteral("TfmCenasIzvele");

}  // namespace

void RegisterGoodsWindows(core::TData& app, shell::WindowRegistry& windows,
                          kit::Navigation& navigation) {
    // The factories and calls capture app, windows and navigation by reference, so all three must
    // outlive every registered window and call.
    windows.Register(kCatalogue, [&app](QWidget* owner) -> QWidget* {
        return new TfmIzvele(app.Database(), owner);
    });
    navigation.goodsCatalogue = [&windows](int department, bool serialMode) {
        auto* catalogue = qobject_cast<TfmIzvele*>(windows.Window(kCatalogue));
        // When the window is missing or of another type, the result is an empty GoodsChoice.
        return catalogue ? catalogue->Execute(serialMode, department) : kit::GoodsChoice{};
    };
    windows.Register(kLineDialog, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TfmCenasIzvele(
            app.Database(), app.session(),
            [&navigation](int department) {
                // When no catalogue call is set this gives 0; otherwise the catalogue opens
                // outside serial mode and only the chosen goods is passed on.
                return navigation.goodsCatalogue
                           ? navigation.goodsCatalogue(department, false).goods
                           : 0;
            },
            owner);
    });
    navigation.goodsLine = [&windows](const kit::GoodsLine& line) -> std::optional<kit::GoodsLine> {
        auto* dialog = qobject_cast<TfmCenasIzvele*>(windows.Window(kLineDialog));
        // When the dialog cannot be had, no line comes back, just as when it is cancelled.
        if (!dialog) return std::nullopt;
        return dialog->Execute(line);
    };
}

}  // namespace dx::goods
