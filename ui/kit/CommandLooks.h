#pragma once

#include "kit/RegisterPage.h"
#include "widgets/Looks.h"

namespace dx::kit {

using widgets::Look;

/// A standard command's icon and key, the same in every register window:
/// Ctrl+N new, F2 edit, Ctrl+S save, Esc cancel, Ctrl+D copy, Ctrl+Shift+D
/// quick copy, Ctrl+Delete reject, Ctrl+P print, Ctrl+L filter, F5 read again.
Look LookOf(Command command);

/// The looks of the windows' own commands that mean the same wherever they
/// stand, so a key does one thing in every window.
namespace looks {
Look Close();          ///< "Aizvērt", "Beigt": Ctrl+W
Look ListPrint();      ///< the list's printout: Ctrl+Shift+P
Look Clients();        ///< the client register: Ctrl+K
Look DocumentLinks();  ///< "Dok. saistība": Ctrl+Shift+L
Look AgentChange();    ///< "Aģentu maiņa": Ctrl+M
Look SendSchedule();   ///< the plan as a calendar file: Ctrl+G
Look Received();       ///< goods received by delivery notes: Ctrl+R
Look WriteOut();       ///< goods written out: Ctrl+I
Look Maintenance();    ///< maintenance plans: Ctrl+Shift+A
Look NewRequest();     ///< a service request made from a row: Ctrl+Shift+N
Look Letter();         ///< a prepared mail: Ctrl+E
Look MainSearch();     ///< the window's main search: Ctrl+F
Look Help();           ///< the window's chapter of the guide: F1
}  // namespace looks

}  // namespace dx::kit
