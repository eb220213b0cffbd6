#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

namespace dx::test {

/// A real SMTP server on 127.0.0.1 for mail tests: Debian's aiosmtpd, run by
/// the system interpreter with a small handler that refuses recipients whose
/// address begins with "refuse" and writes every accepted message, decoded
/// by Python's own e-mail parser, as one JSON file.
class SmtpServer {
public:
    SmtpServer() = default;
    ~SmtpServer();

    /// Starts the server on a free port and waits until it accepts
    /// connections. Returns an empty text on success, else why it failed.
    QString start();
    void stop();

    int port() const { return m_port; }

    /// Every message received so far, oldest first: envelope ("mail_from",
    /// "rcpt_tos"), decoded header values, "body", "charset" (of the text
    /// part when the message has files), "attachments" (each "filename",
    /// "content_type", "charset" and its "data" decoded as UTF-8), and checks
    /// on the raw bytes ("raw_non_ascii", "max_line", "defects").
    QList<QJsonObject> messages() const;

    /// A port on 127.0.0.1 that nothing listens on just now.
    static int freePort();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

/// A mail server that hangs: a port on 127.0.0.1 that takes connections and
/// never says a word, not even the greeting.
class SilentServer {
public:
    /// Starts listening on a free port. Returns an empty text on success,
    /// else why it failed.
    QString start();
    int port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

}  // namespace dx::test
