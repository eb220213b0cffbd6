/*
 * Registers factories for the three report windows in the window registry, each building its
 * window from the shared application data.
 */
#include "reports/ReportsWindows.h"

#include <QPointer>

#include "core/TData.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/TAtskaites.h"
#include "reports/TKMIzlietojumsAtskaiteForm.h"
#include "shell/WindowRegistry.h"

namespace dx::reports {

void RegisterReportsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation&) {
    // AtlaseAtskDll: the one selection builder, made on first use.
    windows.Register("TAtlaseAtsk", [&app](QWidget* owner) -> QWidget* {
        return new TAtlaseAtsk(app.Database(), app.IsPelnaksOrg(), owner);
    });
    windows.Register("TAtskaites", [&app, &windows](QWidget* owner) -> QWidget* {
        // TAtskaites gets a callback rather than the selection window itself. The callback asks
        // the registry for "TAtlaseAtsk" each time it runs, so that window is made only when first
        // needed.
        return new TAtskaites(
            app,
            [&windows]() -> TAtlaseAtsk& {
                return *qobject_cast<TAtlaseAtsk*>(windows.Window("TAtlaseAtsk"));
            },
            owner);
    });
    windows.Register("TKMIzlietojumsAtskaiteForm", [&app](QWidget* owner) -> QWidget* {
        return new TKMIzlietojumsAtskaiteForm(app, owner);
    });
}

}  // namespace dx::reports
