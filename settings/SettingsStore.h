#pragma once

#include <QString>
#include <QStringList>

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

}  // namespace dx::settings
