/*
 * Registers a factory for each report window under its name, so the registry builds a window from
 * its factory when asked for it. A single TAtlaseAtsk selection builder is registered, and
 * TAtskaites and TfmKlAgenti reach it through one shared lambda, so both work on the same
 * selections. app, windows and navigation are captured by reference, so they must outlive the
 * registered factories.
 */
#include "reports/ReportsWindows.h"

#include <QPointer>

#include "core/TData.h"
#include "reports/ClientReportDialogs.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/TAtskPieteikumiForm.h"
#include "reports/TAtskaites.h"
#include "reports/TKMIzlietojumsAtskaiteForm.h"
#include "reports/TRealizPietAtsakite.h"
#include "reports/TRealiz_pr_form.h"
#include "reports/TfmLigAtlase.h"
#include "shell/WindowRegistry.h"

namespace dx::reports {

void RegisterReportsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation) {
    // AtlaseAtskDll: the one selection builder, made on first use.
    windows.Register("TAtlaseAtsk", [&app](QWidget* owner) -> QWidget* {
        // The builder gets the database and the organisation flag once, when it is made; the flag
        // decides whether its contract page is offered.
        return new TAtlaseAtsk(app.Database(), app.IsPelnaksOrg(), owner);
    });
    const auto builder = [&windows]() -> TAtlaseAtsk& {
        // Each call asks the registry for the builder window and dereferences the cast without a
        // check, so this name must stay registered as a TAtlaseAtsk.
        return *qobject_cast<TAtlaseAtsk*>(windows.Window("TAtlaseAtsk"));
    };
    windows.Register("TAtskaites", [&app, builder](QWidget* owner) -> QWidget* {
        return new TAtskaites(app, builder, owner);
    });
    windows.Register("TKMIzlietojumsAtskaiteForm", [&app](QWidget* owner) -> QWidget* {
        return new TKMIzlietojumsAtskaiteForm(app, owner);
    });
    windows.Register("TKl_IntAtlAtsk", [&app](QWidget* owner) -> QWidget* {
        return new TKl_IntAtlAtsk(app, owner);
    });
    windows.Register("TPasKlAtlaseForm", [&app](QWidget* owner) -> QWidget* {
        return new TPasKlAtlaseForm(app, owner);
    });
    windows.Register("TAtskKlients", [&app](QWidget* owner) -> QWidget* {
        return new TAtskKlients(app, owner);
    });
    // The main window's item "Klienti un aģenti" names it so.
    windows.Register("TfmKlientiAgenti", [&app, builder](QWidget* owner) -> QWidget* {
        return new TfmKlAgenti(app, builder, owner);
    });
    windows.Register("TAtskPieteikumiForm", [&app](QWidget* owner) -> QWidget* {
        return new TAtskPieteikumiForm(app, owner);
    });
    windows.Register("TRealizPietAtsakite", [&app](QWidget* owner) -> QWidget* {
        return new TRealizPietAtsakite(app, owner);
    });
    windows.Register("TRealiz_pr_form", [&app](QWidget* owner) -> QWidget* {
        return new TRealiz_pr_form(app, owner);
    });
    windows.Register("TfmLigAtlase", [&app, &navigation](QWidget* owner) -> QWidget* {
        // The contracts report is the only one here that also needs navigation.
        return new TfmLigAtlase(app, navigation, owner);
    });
}

}  // namespace dx::reports
