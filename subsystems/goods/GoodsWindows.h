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

namespace dx::goods {

/// Registers the goods catalogue browser "TfmIzvele" (the main window's
/// "Preces") and sets the navigation calls of the catalogue browser and the
/// line dialog, each dialog made on first use and kept.
void RegisterGoodsWindows(core::TData& app, shell::WindowRegistry& windows,
                          kit::Navigation& navigation);

}  // namespace dx::goods
