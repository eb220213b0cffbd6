#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "db/Database.h"

namespace dx::test {

/// The ADMIN password of every test database.
inline constexpr char kAdminPassword[] = "TESTPASS1";

/// A fresh database for one test suite: a copy of a template file made once
/// per schema version from the program's own definition, in a temporary
/// folder that is removed with the object.
class TestDatabase {
public:
    TestDatabase();
    /// The file's path, for a second connection.
    const QString& path() const { return m_path; }
    /// Connection parameters for this file (embedded engine).
    db::ConnectParams params() const;
    /// Attaches a new connection to the file.
    std::unique_ptr<db::Database> connect() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

/// The template database file, created on first use.
QString templateDatabasePath();

/// Location of the Firebird server the test script started for tests that
/// need several users ("127.0.0.1/port:"), and its user and password; empty
/// when no server is running (such tests skip with the reason).
struct TestServer {
    QString host;  ///< e.g. "127.0.0.1/3051"
    QString user;
    QString password;
    QString dataDir;  ///< a folder the server can create files in
    bool available() const { return !host.isEmpty(); }
};
TestServer testServer();

}  // namespace dx::test

namespace dx::test {

/// Points the per-user settings store at a fresh temporary folder for the
/// lifetime of the object, so tests start from an empty store.
class ScopedSettings {
public:
    ScopedSettings();
    ~ScopedSettings();
    const QString& folder() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

}  // namespace dx::test
