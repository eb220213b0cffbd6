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

namespace dx::datamanagement {

/// Registers "Datu vadība" (`TDatVadForm`) and sets
/// `Navigation::dataManagement`.
void RegisterDataManagementWindows(core::TData& app, shell::WindowRegistry& windows,
                                   kit::Navigation& navigation);

}  // namespace dx::datamanagement
