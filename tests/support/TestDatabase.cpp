#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcessEnvironment>
#include <stdexcept>

#include "schema/OwnObjects.h"
#include "schema/Schema.h"
#include "settings/SettingsStore.h"

namespace dx::test {
namespace {

void removePath(const QString& path) {
    if (QFileInfo(path).isDir()) {
        QDir(path).removeRecursively();
    } else {
        QFile::remove(path);
    }
}

// Makes `target` (a file or a folder) with `make`, given the path to create,
// unless it exists. It is made under another name and renamed when done, so
// nobody ever sees it half made, and test processes running side by side take
// turns through a lock file, so it is made once.
void makeOnce(const QString& target, const std::function<void(const QString& path)>& make) {
    if (QFileInfo::exists(target)) return;
    QLockFile lock(target + ".lock");
    lock.setStaleLockTime(0);  // stale only when the process holding it is gone
    if (!lock.lock()) throw std::runtime_error("cannot lock " + target.toStdString());
    if (QFileInfo::exists(target)) return;
    const QString building = target + ".tmp";
    removePath(building);
    make(building);
    if (!QDir().rename(building, target))
        throw std::runtime_error("cannot rename " + building.toStdString());
}

}  // namespace

QString templateDatabasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QByteArray hash =
        // The program's own objects are part of every database create makes.
        QCryptographicHash::hash((schema::definitionScript() + "own objects " +
                                  QString::number(schema::kOwnObjectsVersion))
                                     .toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    QDir().mkpath(DX_TEST_CACHE_DIR);
    const QString target = QString(DX_TEST_CACHE_DIR) + "/template-" + hash + ".fdb";
    makeOnce(target, [](const QString& building) {
        db::ConnectParams params;
        params.location = building;
        schema::createDatabase(params, kAdminPassword)->detach();
    });
    path = target;
    return path;
}

QString sharedDatabase(const QString& name,
                       const std::function<void(db::Database& db, const QString& folder)>& fill) {
    QString root = qEnvironmentVariable("DX_TEST_RUN_DIR");
    if (root.isEmpty()) {
        static QTemporaryDir own;  // this process's, removed when it ends
        root = own.path();
    }
    QDir().mkpath(root);
    const QString folder = root + "/" + name;
    makeOnce(folder, [&](const QString& building) {
        QDir().mkpath(building);
        db::ConnectParams params;
        params.location = building + "/database.fdb";
        if (!QFile::copy(templateDatabasePath(), params.location))
            throw std::runtime_error("cannot copy the template database");
        const auto database = db::Database::attach(params);
        fill(*database, building);
        database->detach();
    });
    return folder + "/database.fdb";
}

TestDatabase::TestDatabase() : TestDatabase(templateDatabasePath()) {}

TestDatabase::TestDatabase(const QString& source) {
    m_path = m_dir.filePath("test.fdb");
    if (!QFile::copy(source, m_path))
        throw std::runtime_error("cannot copy the database " + source.toStdString());
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                 QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
}

db::ConnectParams TestDatabase::params() const {
    db::ConnectParams p;
    p.location = m_path;
    return p;
}

std::unique_ptr<db::Database> TestDatabase::connect() const { return db::Database::attach(params()); }

TestServer testServer() {
    const auto env = QProcessEnvironment::systemEnvironment();
    TestServer s;
    s.host = env.value("DX_TEST_FB_HOST");
    s.user = env.value("DX_TEST_FB_USER", "SYSDBA");
    s.password = env.value("DX_TEST_FB_PASSWORD");
    s.dataDir = env.value("DX_TEST_FB_DATA");
    s.required = env.value("DX_TEST_FB_REQUIRED") == "1";
    if (s.host.isEmpty())
        s.missingReason = env.value("DX_TEST_FB_SKIP_REASON", "DX_TEST_FB_HOST is not set");
    else if (s.dataDir.isEmpty())
        s.missingReason = "DX_TEST_FB_DATA is not set";
    return s;
}

}  // namespace dx::test

#include <QSettings>
#include <QStandardPaths>

namespace dx::test {

ScopedSettings::ScopedSettings() {
    m_folder = m_dir.path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder);
    LogInto(kFirstDatabase);
}

void ScopedSettings::LogInto(const QString& location) { settings::SetDatabaseScope(location); }

ScopedSettings::~ScopedSettings() {
    // Later stores must not write into a removed folder by accident.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::tempPath() + "/dx-settings-unused");
    settings::SetDatabaseScope({});
}

}  // namespace dx::test
