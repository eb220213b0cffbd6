#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include "schema/Schema.h"

namespace dx::test {

QString templateDatabasePath() {
    static QString path;
    if (!path.isEmpty()) return path;
    const QByteArray hash =
        QCryptographicHash::hash(schema::definitionScript().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    QDir().mkpath(DX_TEST_CACHE_DIR);
    const QString target = QString(DX_TEST_CACHE_DIR) + "/template-" + hash + ".fdb";
    if (!QFile::exists(target)) {
        // Built under a private name and renamed, so test binaries running side
        // by side never copy a half-made file.
        const QString building =
            target + QString(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(building);
        db::ConnectParams params;
        params.location = building;
        schema::createDatabase(params, kAdminPassword)->detach();
        QFile::rename(building, target);
        QFile::remove(building);
    }
    path = target;
    return path;
}

TestDatabase::TestDatabase() {
    m_path = m_dir.filePath("test.fdb");
    if (!QFile::copy(templateDatabasePath(), m_path))
        throw std::runtime_error("cannot copy the template database");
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
}

ScopedSettings::~ScopedSettings() {
    // Later stores must not write into a removed folder by accident.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::tempPath() + "/dx-settings-unused");
}

}  // namespace dx::test
