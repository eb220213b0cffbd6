#pragma once

class QWidget;

namespace dx::core {
class TData;
}

namespace dx::shell {

/// Ends the program the way "Beigt darbu" does, without asking anyone (the
/// desktop ends the session, or the program was told to end by a signal):
/// from here on no box is shown and every question is answered "Nē", so a
/// record being edited is dropped as it is, never saved; the menus and
/// dialogs open now are closed; the main window closes every window as
/// "Beigt darbu" does (each stores its place and choices); the write
/// transaction's uncommitted work is rolled back; and the event loops end,
/// after which the program ends its attachment and exits. `mainWindow` is
/// null before the login. Further calls do nothing. GUI thread only.
void EndWithoutAsking(QWidget* mainWindow, core::TData& data);

/// Whether EndWithoutAsking has begun.
bool EndingWithoutAsking();

}  // namespace dx::shell
