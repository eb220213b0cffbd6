/*
 * Wires the upcoming subsystem into the main window. It registers a factory that makes the window
 * with a data module of its own, and an after-login step that shows the missing-entries notice.
 * ShowMissingEntries reads the settings and the session agent's missing days, shows a database
 * error as a dialog, and centres the notice over the main window.
 */
#include "upcoming/UpcomingWindows.h"

#include <memory>

#include "core/TData.h"
#include "db/DbError.h"
#include "kit/ModuleOwner.h"
#include "kit/Navigation.h"
#include "shell/TfmMain.h"
#include "shell/WindowRegistry.h"
#include "upcoming/MissingEntriesNotice.h"
#include "upcoming/TGaidamieDarbi.h"
#include "upcoming/TGaidamieDati.h"
#include "upcoming/logic/MissingEntries.h"
#include "upcoming/logic/UpcomingSettings.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

namespace dx::upcoming {
namespace {

const QString kWindow = QStringLiteral("TGaidamieDarbi");

// The window owns its data module (made before it, destroyed after it).
class Upcoming : private kit::ModuleOwner<TGaidamieDati>, public TGaidamieDarbi {
public:
    // `module` is set by ModuleOwner, the first base, before TGaidamieDarbi's constructor takes a
    // reference to it.
    Upcoming(std::unique_ptr<TGaidamieDati> data, core::TData& app,
             const kit::Navigation& navigation, QWidget* owner)
        : ModuleOwner(std::move(data)), TGaidamieDarbi(*module, app, &navigation, owner) {}
};

}  // namespace

MissingEntriesNotice* ShowMissingEntries(core::TData& app, shell::TfmMain& main,
                                         const kit::Navigation& navigation) {
    // Without a connection, or without a session agent key of 1 or more, nothing is read and no
    // notice is shown.
    if (!app.IsConnected() || app.session().AgentIsn < 1) return nullptr;
    QList<QDate> days;
    try {
        const UpcomingSettings settings = ReadUpcomingSettings(app.Database());
        if (!settings.missingNotice) return nullptr;
        days = ReadMissingDays(app.Database(), app.session().AgentIsn, util::Clock::today(),
                               settings.missingDays);
    } catch (const db::DbError& e) {
        widgets::Dialogs::systemError(&main, e.message());
        return nullptr;
    }
    if (days.isEmpty()) return nullptr;
    auto* notice = new MissingEntriesNotice(days, navigation.serviceSheetPage, &main);
    notice->adjustSize();
    // adjustSize comes first so that rect() gives the notice's final size when centring.
    notice->move(main.geometry().center() - notice->rect().center());
    notice->show();
    return notice;
}

void RegisterUpcomingWindows(core::TData& app, shell::TfmMain& main, kit::Navigation& navigation) {
    // The lambdas capture app, main and navigation by reference, so these must outlive the
    // registered factory and the after-login step.
    main.Windows().Register(kWindow, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new Upcoming(std::make_unique<TGaidamieDati>(app.Database()), app, navigation,
                            owner);
    });
    main.AddAfterLogin([&app, &main, &navigation] { ShowMissingEntries(app, main, navigation); });
}

}  // namespace dx::upcoming
