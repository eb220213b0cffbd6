/*
 * Registers the overview window's factory with the main window, and after each login opens the
 * window for an administrator or a user with the report right whose own setting asks for it.
 */
#include "overview/OverviewWindows.h"

#include "core/TData.h"
#include "overview/TfmParskats.h"
#include "shell/TfmMain.h"

namespace dx::overview {

void RegisterOverviewWindows(core::TData& app, shell::TfmMain& main, kit::Navigation& navigation) {
    const QString window = QStringLiteral("TfmParskats");
    main.Windows().Register(window, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new TfmParskats(app, navigation, owner);
    });
    main.AfterLogin([&app, &main, window] {
        const core::Session& s = app.session();
        if ((s.IsAdmin || s.RtAtskaites()) && OpensAtLogin(s.UserName)) main.Windows().Open(window);
    });
}

}  // namespace dx::overview
