#include "settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace dx::settings {
namespace {

const char kOrganisation[] = "Pelnaks";
const char kProgram[] = "Dorvinex";

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
const QFile::Permissions kOwnerOnlyFolder = kOwnerOnly | QFile::ExeOwner;

// Makes the missing folders of `folder` readable by their owner only.
void MakeFolders(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists()) return;
    MakeFolders(info.absolutePath());
    QDir().mkdir(folder, kOwnerOnlyFolder);
}

// Creates the settings file readable and writable by its owner only, or
// takes those rights away from others on an existing one. QSettings then
// writes through a temporary file that gets the existing file's rights, so
// the file stays private when written again.
void KeepPrivate(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) {
        MakeFolders(info.absolutePath());
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) file.close();
        return;
    }
    // QFileInfo reports the owner's rights as the user's too; compare the
    // owner's and everyone else's only.
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if ((info.permissions() & all) != kOwnerOnly) QFile::setPermissions(fileName, kOwnerOnly);
}

// Opens the store positioned at `section` (the root for an empty section).
class Store {
public:
    explicit Store(const QString& section) : m_settings(kOrganisation, kProgram) {
        if (!section.isEmpty()) m_settings.beginGroup(section);
    }
    QSettings& operator*() { return m_settings; }
    QSettings* operator->() { return &m_settings; }
    /// Before a write: the file holds the connection password, so only its
    /// owner may read it.
    void prepareWrite() { KeepPrivate(m_settings.fileName()); }

private:
    QSettings m_settings;
};


}  // namespace

int ReadSettingInt(const QString& name, const QString& section) {
    Store store(section);
    const QVariant value = store->value(name);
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
    store.prepareWrite();
    store->setValue(name, value);
}

void WriteSettingString(const QString& value, const QString& name, const QString& section) {
    Store store(section);
    store.prepareWrite();
    store->setValue(name, value);
}

QStringList ReadSettingNames(const QString& section) {
    Store store(section);
    return store->childKeys();
}

bool SectionExists(const QString& section) { return !ReadSettingNames(section).isEmpty(); }

namespace {
QString g_databaseScope;  // "Datubazes/<code>", or empty
}  // namespace

void SetDatabaseScope(const QString& location) {
    const QString where = location.trimmed();
    g_databaseScope =
        where.isEmpty()
            ? QString()
            : "Datubazes/" + QString::fromLatin1(
                                 QCryptographicHash::hash(where.toUtf8(), QCryptographicHash::Sha1)
                                     .toHex()
                                     .left(12));
}

QString DatabaseSection(const QString& section) {
    if (g_databaseScope.isEmpty()) return section;
    return section.isEmpty() ? g_databaseScope : g_databaseScope + "/" + section;
}

}  // namespace dx::settings
