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

namespace dx::service {

/// Registers the service request window "TServisaPiet" with the main
/// window's registry and sets the service calls of `navigation` (a request,
/// an execution sheet). The service data module is made on the first opening
/// (after the login) on `app`'s connection and kept with the window. The
/// three objects must outlive the program's windows.
void RegisterServiceWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation);

}  // namespace dx::service
