#pragma once

#include <QString>
#include <QStringList>

namespace dx::settings {

/// The per-user settings store: named integer and text values in sections
/// below the program's root ("Pelnaks/Dorvinex"); the empty section is the
/// root itself. Every function opens and closes the store itself and never
/// throws: a missing or unreadable value reads as -1 or empty text, and a
/// failed write is ignored.
///
/// The store's file (~/.config/Pelnaks/Dorvinex.conf) may hold the connection
/// password, so it is its owner's alone: a write creates it with mode 0600
/// (and the folders it makes with 0700), and takes the rights of others away
/// from a file that has them.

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

/// Choices that hold a database's keys (a chosen agent, client, kind,
/// department) are kept per database: in the section DatabaseSection gives,
/// below "Datubazes" and a short code of the database's location, so that
/// another database never takes them for keys of its own. Names, orders and
/// window places stay per user. Without a database set, `section` itself.
QString DatabaseSection(const QString& section);
/// Sets the database DatabaseSection keeps choices for: its location as the
/// login opened it (empty: none).
void SetDatabaseScope(const QString& location);

}  // namespace dx::settings
