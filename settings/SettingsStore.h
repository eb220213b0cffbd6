#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class QTableView;

namespace dx::settings {

/// The per-user settings store: named integer and text values in sections
/// below the program's root ("Pelnaks/Dorvinex"); the empty section is the
/// root itself. Every function opens and closes the store itself and never
/// throws: a missing or unreadable value reads as -1 or empty text, and a
/// failed write is ignored.

/// The value, or -1 when the section or value is missing or not an integer.
int ReadSettingInt(const QString& name, const QString& section);
/// The value, or empty text when missing.
QString ReadSettingString(const QString& name, const QString& section);
void WriteSettingInt(int value, const QString& name, const QString& section);
void WriteSettingString(const QString& value, const QString& name, const QString& section);
/// The value names of a section (none when it is missing).
QStringList ReadSettingNames(const QString& section);
/// True when the section exists (has at least one value).
bool SectionExists(const QString& section);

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
/// grid's current columns is dropped and the grid stays as it is.
void RestoreGridLayout(QTableView& grid);

}  // namespace dx::settings
