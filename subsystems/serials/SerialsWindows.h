#pragma once

class QWidget;

namespace dx::core {
class TData;
}
namespace dx::kit {
struct Navigation;
}
namespace dx::shell {
class WindowRegistry;
}

namespace dx::serials {

/// Registers the serial number register "TSerialNr" (the main window's
/// "Detaļas") with the main window.
void RegisterSerialsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation);

}  // namespace dx::serials
