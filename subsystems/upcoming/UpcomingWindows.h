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

namespace dx::upcoming {

/// Registers "TGaidamieDarbi" with the main window and, after each login,
/// shows the notice of the user's missing time entries when the system
/// settings ask for it and there are any.
void RegisterUpcomingWindows(core::TData& app, shell::TfmMain& main, kit::Navigation& navigation);

/// The notice after a login (what RegisterUpcomingWindows runs): the
/// session agent's missing days read and, when there are any, the notice
/// shown over `main`. Returns the notice, or nullptr when none is shown.
class MissingEntriesNotice;
MissingEntriesNotice* ShowMissingEntries(core::TData& app, shell::TfmMain& main,
                                         const kit::Navigation& navigation);

}  // namespace dx::upcoming
