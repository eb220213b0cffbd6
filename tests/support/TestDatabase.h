#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "db/Database.h"

namespace dx::test {

/// The ADMIN password of every test database.
inline constexpr char kAdminPassword[] = "TESTPASS1";

/// A fresh database for one test suite: a copy of a template file made once
/// per schema version from the program's own definition (or of another
/// database file), in a temporary folder that is removed with the object.
class TestDatabase {
public:
    TestDatabase();
    /// A copy of the database file at `source` (see sharedDatabase()).
    explicit TestDatabase(const QString& source);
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

/// A database that the test processes of one run share, for suites whose
/// database takes long to fill: a copy of the template that `fill` fills
/// (and commits), made by the first process that asks for `name` while the
/// others wait for it. Returns the file's path; copy it (TestDatabase(path))
/// rather than writing to it. `fill` may leave more files beside it in
/// `folder`, the database's folder.
///
/// A run's processes find their shared folder in DX_TEST_RUN_DIR, which
/// ctest sets and empties before the first test and after the last. A test
/// program run by hand without it fills its own copy once per process.
QString sharedDatabase(const QString& name,
                       const std::function<void(db::Database& db, const QString& folder)>& fill);

/// Location of the Firebird server the test script started for tests that
/// need several users ("127.0.0.1/port:"), and its user and password; empty
/// when no server is running.
struct TestServer {
    QString host;  ///< e.g. "127.0.0.1/3051"
    QString user;
    QString password;
    QString dataDir;  ///< a folder the server can create files in
    /// Set when the test script started the server or was told that one is
    /// required (DX_TEST_FB_REQUIRED=1): without a server such tests then
    /// fail instead of skipping.
    bool required = false;
    /// Why no server is available (the script's reason or the missing
    /// variable); empty when one is.
    QString missingReason;
    bool available() const { return missingReason.isEmpty(); }
};
TestServer testServer();

}  // namespace dx::test

namespace dx::test {

/// Points the per-user settings store at a fresh temporary folder for the
/// lifetime of the object, so tests start from an empty store, logged into
/// a database as a login is: the choices kept per database go below
/// "Datubazes" (settings::DatabaseSection), not into their plain section.
class ScopedSettings {
public:
    /// The database location the store starts logged into.
    static constexpr const char* kFirstDatabase = "serveris:/srv/firma/dati.fdb";

    ScopedSettings();
    ~ScopedSettings();
    const QString& folder() const { return m_folder; }
    /// As a login into the database at `location` does (empty: none).
    void LogInto(const QString& location);

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

}  // namespace dx::test
