#pragma once

namespace dx::widgets {

/// Makes the GUI thread wait for a database server that does not answer at
/// once without freezing: its windows keep painting (user input and timers
/// are held back meanwhile), and after a few seconds a dialog
/// ("ServerWait") says how long the server has been silent and offers
/// "Pārtraukt gaidīšanu" (also Esc and its close box). Giving up ends the
/// connection: the call fails with ConnectionLost, which the windows report
/// as a lost connection, keeping the record being edited. Every program that
/// shows messages through Dialogs has it installed from the start.
void InstallServerWait();

}  // namespace dx::widgets
