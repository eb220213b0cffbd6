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

namespace dx::sales {

/// Registers the sales window "TRealizPiet" (its data module made with it,
/// both kept until the program ends) and sets the navigation calls
/// salesRequest and salesSheet.
void RegisterSalesWindows(core::TData& app, shell::WindowRegistry& windows,
                          kit::Navigation& navigation);

}  // namespace dx::sales
