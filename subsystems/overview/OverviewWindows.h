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

namespace dx::overview {

/// Registers "Pārskats" (`TfmParskats`) with the main window and opens it
/// after the login of a user who chose so and has the report right.
void RegisterOverviewWindows(core::TData& app, shell::TfmMain& main, kit::Navigation& navigation);

}  // namespace dx::overview
