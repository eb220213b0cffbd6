#pragma once

#include <QString>
#include <QTemporaryDir>

#include "db/Database.h"

namespace dx::test {

/// A Firebird server of one test's own on a free port of 127.0.0.1, started
/// by scripts/test-fb-server in a temporary folder and stopped with the
/// object, for tests that stop and start a server under a running session
/// (the shared test server serves other tests meanwhile). It holds a copy of
/// the template database.
class PrivateServer {
public:
    /// Starts the server; available() says whether it runs.
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool available() const { return m_reason.isEmpty(); }
    /// Why the server does not run (empty when it does).
    const QString& missingReason() const { return m_reason; }

    int port() const { return m_port; }
    /// Parameters for the template copy on this server, through `port`
    /// (a proxy's; 0 for the server's own).
    db::ConnectParams params(int port = 0) const;

    /// Ends the server as a crash would; returns false (with the reason in
    /// missingReason()) when that fails.
    bool stop();
    /// Starts it again on the same port with the same files.
    bool start();

private:
    bool runScript(const QStringList& arguments, QString* output);

    QTemporaryDir m_dir;
    QString m_root, m_password, m_file, m_reason;
    int m_port = 0;
};

/// Fails the current test when the test script started the shared server
/// (so servers are expected to run) and skips it otherwise; for use in
/// SetUp() when `server` is not available.
#define DX_REQUIRE_PRIVATE_SERVER(server)                                                         \
    do {                                                                                          \
        if (!(server).available()) {                                                              \
            if (::dx::test::testServer().required)                                                \
                FAIL() << "no private Firebird server: " << qPrintable((server).missingReason()); \
            GTEST_SKIP() << "no private Firebird server: "                                        \
                         << qPrintable((server).missingReason());                                 \
        }                                                                                         \
    } while (false)

}  // namespace dx::test
