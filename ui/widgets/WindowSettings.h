#pragma once

class QTableView;
class QWidget;

namespace dx::widgets {

/// What the settings store keeps of windows and grids (see
/// settings/SettingsStore.h for the store itself).

/// Saves the window's left and top (and, with `withSize`, height and width)
/// at the root under its objectName followed by Left, Top, Height, Width.
void SaveWindowPlacement(const QWidget& window, bool withSize);
/// Applies the saved values in the order left, top, height, width, stopping
/// silently at the first one missing.
void RestoreWindowPlacement(QWidget& window, bool withSize);

/// Saves the grid's columns in display order (field name, caption, width,
/// visibility) as one text value in section "GridSetup" named like the grid.
/// The field name of a column is the model's horizontal header data in
/// Qt::UserRole, or its caption when the model gives none.
void SaveGridLayout(const QTableView& grid);
/// Loads a saved layout; a stored layout whose column count differs from the
/// grid's current columns is dropped and the grid stays as it is. True when
/// a stored layout was applied.
bool RestoreGridLayout(QTableView& grid);

}  // namespace dx::widgets
