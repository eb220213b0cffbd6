/*
 * Starts a private server through scripts/test-fb-server, reads the shell exports the script
 * prints to learn its password and data folder, and copies the template database there. Every
 * failing step stores its reason in m_reason, which available() reads, so a failed stop() or
 * start() also marks the server unavailable.
 */
#include "support/PrivateServer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

#include "support/TestDatabase.h"

namespace dx::test {
namespace {

const QString kScript = QStringLiteral(DX_SOURCE_DIR "/scripts/test-fb-server");

// A port nothing listens on just now.
int freePort() {
    QTcpServer probe;
    // Port 0 lets the system pick one; 0 comes back when listening fails, and the probe frees the
    // port on return.
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

}  // namespace

PrivateServer::PrivateServer() {
    m_root = m_dir.filePath("server");
    m_port = freePort();
    QString output;
    if (!runScript({m_root, QString::number(m_port)}, &output)) return;
    // The script prints shell exports: NAME='value' pairs, or a reason.
    QMap<QString, QString> env;
    // Optional single quotes are dropped and a value ends at a quote, space or newline:
    // DX_TEST_FB_DATA='/tmp/a/data' gives /tmp/a/data.
    const QRegularExpression pair(R"((\w+)='?([^' \n]*)'?)");
    for (auto it = pair.globalMatch(output); it.hasNext();) {
        const auto m = it.next();
        env[m.captured(1)] = m.captured(2);
    }
    // Without a password the whole printed text becomes the reason.
    if (env.contains("DX_TEST_FB_SKIP_REASON") || !env.contains("DX_TEST_FB_PASSWORD")) {
        m_reason = output.trimmed();
        return;
    }
    m_password = env["DX_TEST_FB_PASSWORD"];
    m_file = env["DX_TEST_FB_DATA"] + "/test.fdb";
    if (!QFile::copy(templateDatabasePath(), m_file)) {
        m_reason = "cannot copy the template database to " + m_file;
        return;
    }
    QFile(m_file).setPermissions(QFileDevice::Permissions(0x6666));
}

PrivateServer::~PrivateServer() { runScript({"stop", m_root}, nullptr); }

db::ConnectParams PrivateServer::params(int port) const {
    db::ConnectParams p;
    p.location = QString("127.0.0.1/%1:%2").arg(port ? port : m_port).arg(m_file);
    p.user = "SYSDBA";
    p.password = m_password;
    return p;
}

bool PrivateServer::stop() { return runScript({"stop", m_root}, nullptr); }

bool PrivateServer::start() { return runScript({"restart", m_root}, nullptr); }

bool PrivateServer::runScript(const QStringList& arguments, QString* output) {
    QProcess script;
    script.start(kScript, arguments);
    // A run longer than 60 seconds, a crash or a nonzero exit code all fail, with the script's
    // standard error in the reason.
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        m_reason = QString("%1 %2 failed: %3")
                       .arg(kScript, arguments.join(' '),
                            QString::fromLocal8Bit(script.readAllStandardError()));
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(script.readAllStandardOutput());
    return true;
}

}  // namespace dx::test
