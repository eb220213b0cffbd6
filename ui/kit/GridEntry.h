#pragma once

#include <functional>

class QAbstractItemView;

namespace dx::kit {

/// Entering a register's list grid leaves the record being edited: when the
/// user gives the grid the focus (a click, Tab, its shortcut; not the focus
/// coming back after a message closes), and with `onKeys` also at each key
/// pressed in it, `cancel` runs (the window's "Atcelt" of that list) before
/// the grid handles the click or key, so a click on another row while a
/// record is edited cancels the edit and moves to that row.
void CancelOnEnteringGrid(QAbstractItemView& grid, std::function<void()> cancel,
                          bool onKeys = false);

}  // namespace dx::kit
