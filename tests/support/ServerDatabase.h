#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include "db/Database.h"
#include "support/TestDatabase.h"

namespace dx::test {

/// Where a test's database lives: a local file for the embedded engine, or a
/// copy on the private Firebird server that scripts/test starts (for what
/// several users do to one database).
enum class Engine { Embedded, Server };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Embedded ? "Embedded" : "Server";
}

/// A fresh database for one test on `engine`: a copy of the template, or of
/// the database file `source`. On the server the copy is placed in the
/// server's data folder and removed again. Start
/// SetUp with DX_REQUIRE_ENGINE: without a server the test fails when the
/// server is required (scripts/test started one) and is skipped otherwise.
class EngineDatabase {
public:
    explicit EngineDatabase(Engine engine, const QString& source = QString())
        : m_local(source.isEmpty() ? templateDatabasePath() : source) {
        if (engine == Engine::Embedded) {
            m_params = m_local.params();
            return;
        }
        const TestServer server = testServer();
        if (!server.available()) {
            m_missing = server.missingReason;
            m_required = server.required;
            return;
        }
        m_serverFile = server.dataDir + "/" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
        QFile::copy(source.isEmpty() ? templateDatabasePath() : source, m_serverFile);
        QFile(m_serverFile).setPermissions(QFileDevice::Permissions(0x6666));
        m_params.location = server.host + ":" + m_serverFile;
        m_params.user = server.user;
        m_params.password = server.password;
    }
    ~EngineDatabase() {
        if (!m_serverFile.isEmpty()) QFile::remove(m_serverFile);
    }

    bool available() const { return m_missing.isEmpty(); }
    bool required() const { return m_required; }
    const QString& missingReason() const { return m_missing; }
    std::unique_ptr<db::Database> connect() const { return db::Database::attach(m_params); }
    /// Where the database is and who connects, for a second program.
    const db::ConnectParams& params() const { return m_params; }

private:
    TestDatabase m_local;
    db::ConnectParams m_params;
    QString m_serverFile, m_missing;
    bool m_required = false;
};

}  // namespace dx::test

/// Fails (server required) or skips the test when `database` has no server.
#define DX_REQUIRE_ENGINE(database)                                    \
    do {                                                               \
        if (!(database).available()) {                                 \
            if ((database).required())                                 \
                FAIL() << "the Firebird server for tests is missing: " \
                       << qPrintable((database).missingReason());      \
            GTEST_SKIP() << "no Firebird server for tests: "           \
                         << qPrintable((database).missingReason());    \
        }                                                              \
    } while (0)
