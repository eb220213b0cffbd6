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

namespace dx::planning {

/// Registers the chart dialog "TLaikaGrafiks", the agents' time table
/// "TfmSchedule" and the calendar planning "TKalendaraPlanosanaForm" with
/// the main window. The time table reads again whenever the main window
/// records the user's presence mark.
void RegisterPlanningWindows(core::TData& app, shell::WindowRegistry& windows,
                             kit::Navigation& navigation);

}  // namespace dx::planning
