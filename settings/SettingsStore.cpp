/*
 * Reads and writes named values with QSettings under a fixed organisation and program root. Each
 * function builds a fresh Store for its section, does one read, write or listing, and lets the
 * store go out of scope. Nothing is cached between calls.
 */
#include "settings/SettingsStore.h"

#include <QSettings>

namespace dx::settings {
namespace {

const char kOrganisation[] = "Pelnaks";
const char kProgram[] = "Dorvinex";

// Opens the store positioned at `section` (the root for an empty section).
class Store {
public:
    explicit Store(const QString& section) : m_settings(kOrganisation, kProgram) {
        // An empty section leaves the store at the root; any other is entered with beginGroup
        // before the value is reached.
        if (!section.isEmpty()) m_settings.beginGroup(section);
    }
    QSettings& operator*() { return m_settings; }
    QSettings* operator->() { return &m_settings; }

private:
    QSettings m_settings;
};


}  // namespace

int ReadSettingInt(const QString& name, const QString& section) {
    Store store(section);
    const QVariant value = store->value(name);
    // A missing value gives -1. Present text is trimmed before parsing, so " 12 " reads as 12 and
    // "12a" as -1.
    if (!value.isValid()) return -1;
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString ReadSettingString(const QString& name, const QString& section) {
    Store store(section);
    return store->value(name).toString();
}

void WriteSettingInt(int value, const QString& name, const QString& section) {
    Store store(section);
    store->setValue(name, value);
}

void WriteSettingString(const QString& value, const QString& name, const QString& section) {
    Store store(section);
    store->setValue(name, value);
}

QStringList ReadSettingNames(const QString& section) {
    Store store(section);
    return store->childKeys();
}

// A section counts as existing only when it holds values of its own; one holding only subgroups
// reads as missing, since childKeys lists no groups.
bool SectionExists(const QString& section) { return !ReadSettingNames(section).isEmpty(); }

}  // namespace dx::settings
