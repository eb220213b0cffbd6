/*
 * Registers the window factories for the search window and the service coverage card, and wires
 * the main window's search box to the search window. Each lambda captures app, navigation and the
 * registry by reference, so those objects must outlive every window the registry creates. A search
 * window's coverage card request opens the card window only when the card accepts the text.
 */
#include "search/SearchWindows.h"

#include "core/TData.h"
#include "search/TApkalposanasKarte.h"
#include "search/TMeklesana.h"
#include "shell/TfmMain.h"
#include "shell/WindowRegistry.h"

namespace dx::search {

void RegisterSearchWindows(core::TData& app, shell::TfmMain& main, kit::Navigation& navigation) {
    shell::WindowRegistry& windows = main.Windows();
    windows.Register("TApkalposanasKarte", [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TApkalposanasKarte(app, navigation, owner);
    });
    windows.Register("TMeklesana", [&app, &navigation, &windows](QWidget* owner) -> QWidget* {
        auto* search = new TMeklesana(app, navigation, owner);
        // The connection's context object is the search window, so it is dropped when that window
        // is destroyed. The card window opens only when the card exists and ShowFor returns true.
        QObject::connect(search, &TMeklesana::CoverageCardRequested, search,
                         [&windows](const QString& text) {
                             auto* card = qobject_cast<TApkalposanasKarte*>(
                                 windows.Window("TApkalposanasKarte"));
                             if (card && card->ShowFor(text)) windows.Open("TApkalposanasKarte");
                         });
        return search;
    });
    main.SetSearch([&windows](const QString& text) {
        // The callback gets the opened window and calls Search on it only if it really is a
        // TMeklesana.
        windows.Open("TMeklesana", [text](QWidget* w) {
            if (auto* search = qobject_cast<TMeklesana*>(w)) search->Search(text);
        });
    });
}

}  // namespace dx::search
