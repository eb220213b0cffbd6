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

namespace dx::reports {

/// Registers the report catalogue "TAtskaites", the kilometre report's
/// dialog "TKMIzlietojumsAtskaiteForm", the client reports' dialogs, the
/// requests report "TAtskPieteikumiForm" and the contracts report
/// "TfmLigAtlase" with the main window; the selection builder is made once,
/// on first use, and shared.
void RegisterReportsWindows(core::TData& app, shell::WindowRegistry& windows,
                            kit::Navigation& navigation);

}  // namespace dx::reports
