#pragma once

namespace dx::core {
class TData;
}
namespace dx::shell {
class TfmMain;
}

namespace dx::app {

/// Lets each subsystem register its windows with the main window (created
/// on first use) and its calls for the other subsystems' windows.
void RegisterWindows(core::TData& data, shell::TfmMain& mainWindow);

}  // namespace dx::app
