/*
 * Registers the projects window so the registry can build it on demand, each instance with its own
 * TProjektiData over the application's database. It also points Navigation::project at that
 * window, so other parts can open it on a given project key.
 */
#include "projects/ProjectsWindows.h"

#include <memory>

#include "core/TData.h"
#include "kit/ModuleOwner.h"
#include "kit/Navigation.h"
#include "projects/TProjektiData.h"
#include "projects/TfmProjects.h"
#include "shell/WindowRegistry.h"

namespace dx::projects {
namespace {

const QString kWindow = QStringLiteral("TfmProjects");

// The window owns its data module (made before it, destroyed after it); both
// live until the program ends.
class Projects : private kit::ModuleOwner<TProjektiData>, public TfmProjects {
public:
    // ModuleOwner is the first base, so it is built first and destroyed last. `module` therefore
    // already exists when TfmProjects receives a reference to it, and it is still alive while the
    // window is torn down.
    Projects(std::unique_ptr<TProjektiData> data, core::TData& app,
             const kit::Navigation& navigation, QWidget* owner)
        : ModuleOwner(std::move(data)), TfmProjects(*module, app, &navigation, owner) {}
};

}  // namespace

void RegisterProjectsWindows(core::TData& app, shell::WindowRegistry& windows,
                             kit::Navigation& navigation) {
    windows.Register(kWindow, [&app, &navigation](QWidget* owner) -> QWidget* {
        return new Projects(std::make_unique<TProjektiData>(app.Database()), app, navigation,
                            owner);
    });
    // The registry is captured by reference. When the registry gives back no window for kWindow,
    // or one that is not a TfmProjects, qobject_cast yields null and the call does nothing.
    navigation.project = [&windows](int isn) {
        if (auto* w = qobject_cast<TfmProjects*>(windows.Window(kWindow))) w->OpenOnProject(isn);
    };
}

}  // namespace dx::projects
