/*
 * Runs a Worker on the proxy's own thread that accepts local clients and pairs each with an
 * upstream socket to the target port, forwarding both ways. Every forwarding step reads the atomic
 * m_stalled flag that stall() sets from the test thread, so once it is set, bytes stay unread in
 * the sockets' buffers and disconnects are not passed on.
 */
#include "support/StallingProxy.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace dx::test {

class StallingProxy::Worker : public QObject {
public:
    Worker(int targetPort, const std::atomic<bool>& stalled)
        : m_target(targetPort), m_stalled(stalled) {}

    int listen() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0;
    }

private:
    void accept() {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            client->setParent(this);
            // After the stall a new client keeps an open socket parented to the worker but gets no
            // upstream, so it never receives anything.
            if (m_stalled) continue;  // taken, never answered
            auto* upstream = new QTcpSocket(this);
            pipe(client, upstream);
            pipe(upstream, client);
            upstream->connectToHost(QHostAddress::LocalHost, quint16(m_target));
        }
    }
    // Passes what `from` receives on to `to` until the proxy stalls.
    void pipe(QTcpSocket* from, QTcpSocket* to) {
        QObject::connect(from, &QTcpSocket::readyRead, this, [this, from, to] {
            if (m_stalled || to->state() != QAbstractSocket::ConnectedState) return;
            to->write(from->readAll());
        });
        QObject::connect(to, &QTcpSocket::connected, this, [this, from, to] {
            if (!m_stalled) to->write(from->readAll());
        });
        QObject::connect(from, &QTcpSocket::disconnected, to, [this, to] {
            if (!m_stalled) to->disconnectFromHost();
        });
    }

    QTcpServer m_server{this};
    const int m_target;
    const std::atomic<bool>& m_stalled;
};

StallingProxy::StallingProxy(int targetPort) {
    m_worker = new Worker(targetPort, m_stalled);
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // Blocks until the worker thread has listened, so port() is set when the constructor returns.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

StallingProxy::~StallingProxy() {
    m_thread.quit();
    m_thread.wait();
}

}  // namespace dx::test
