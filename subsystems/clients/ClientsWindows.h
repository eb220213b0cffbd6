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

namespace dx::clients {

/// Registers the windows of the clients and agents subsystem with the main
/// window's registry: the client register "TfmClientEd", the agents
/// "TfmAgenti", the consultation types "TfmVeidi" and the agent change
/// "TAgentuMaina"; and sets the navigation calls for the client register
/// (ShowClientRegister) and the client card. Each window is made on first
/// use (after the login) on `app`'s connection and kept. The three objects
/// must outlive the program's windows.
void RegisterClientsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation);

}  // namespace dx::clients
