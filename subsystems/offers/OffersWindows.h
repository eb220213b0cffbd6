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

namespace dx::offers {

/// Registers the offer texts dialog and the warehouse order window, and sets
/// the navigation calls of the offers, the warehouse order and the sales
/// printouts (`offerTexts`, `offerPrintout`, `warehouseOrder`,
/// `salesRequestPrintout`, `listPrintout`).
void RegisterOffersWindows(core::TData& app, shell::WindowRegistry& windows,
                           kit::Navigation& navigation);

}  // namespace dx::offers
