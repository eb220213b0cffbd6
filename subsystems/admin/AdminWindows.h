#pragma once

namespace dx::core {
class TData;
}
namespace dx::shell {
class WindowRegistry;
}

namespace dx::admin {

/// Registers the user rights window "TLietotajuTiesibas" and the system
/// settings "TSistemasIestatijumiForm" (modal) with the main window's
/// registry. `app` and `windows` must outlive the program's windows.
void RegisterAdminWindows(core::TData& app, shell::WindowRegistry& windows);

}  // namespace dx::admin
