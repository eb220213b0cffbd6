#pragma once

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::shell {
class WindowRegistry;
}

namespace dx::projects {

/// Registers "Projekti" (`TfmProjects`) and sets `Navigation::project`.
void RegisterProjectsWindows(core::TData& app, shell::WindowRegistry& windows,
                             kit::Navigation& navigation);

}  // namespace dx::projects
