#pragma once

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::shell {
class TfmMain;
}

namespace dx::search {

/// Registers "TMeklesana" and "TApkalposanasKarte" with the main window and
/// gives its "Meklēt" box to the search: Return opens the search window on
/// the typed text.
void RegisterSearchWindows(core::TData& app, shell::TfmMain& main, kit::Navigation& navigation);

}  // namespace dx::search
