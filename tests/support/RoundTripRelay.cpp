/*
 * Runs a Worker on the relay's own thread that accepts local clients, opens an upstream socket to
 * the target port for each and forwards both ways. The round-trip count is an atomic shared with
 * the test thread, and quitting the thread deletes the worker along with every socket parented to
 * it.
 */
#include "support/RoundTripRelay.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace dx::test {

class RoundTripRelay::Worker : public QObject {
public:
    Worker(int targetPort, int delayMs, std::atomic<int>& roundTrips)
        : m_target(targetPort), m_delay(delayMs), m_roundTrips(roundTrips) {}

    int listen() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0;
    }

private:
    // One client's connection: whether its last request is still unanswered.
    struct Connection {
        bool asked = false;
    };

    void accept() {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            client->setParent(this);
            auto* upstream = new QTcpSocket(this);
            auto* connection = new Connection;
            // The flag lives as long as the client socket, which dies with the worker at the
            // latest.
            QObject::connect(client, &QObject::destroyed, [connection] { delete connection; });
            // A client chunk marks a request open; a server chunk counts only while one is open
            // and then closes it. So two client chunks and one answer count 1, and a server chunk
            // with nothing open counts 0.
            pipe(client, upstream, [connection] { connection->asked = true; });
            pipe(upstream, client, [this, connection] {
                if (!connection->asked) return;
                connection->asked = false;
                ++m_roundTrips;
            });
            upstream->connectToHost(QHostAddress::LocalHost, quint16(m_target));
        }
    }
    // Passes what `from` receives on to `to`, after half the delay.
    void pipe(QTcpSocket* from, QTcpSocket* to, std::function<void()> counted) {
        QObject::connect(from, &QTcpSocket::readyRead, this, [this, from, to, counted] {
            if (to->state() != QAbstractSocket::ConnectedState) return;
            const QByteArray chunk = from->readAll();
            if (chunk.isEmpty()) return;
            counted();
            pass(to, chunk);
        });
        // Data that arrived before the upstream connected stayed in the buffer of `from`, because
        // readyRead returned early; it is sent once `to` connects.
        QObject::connect(to, &QTcpSocket::connected, this, [this, from, to, counted] {
            const QByteArray chunk = from->readAll();
            if (chunk.isEmpty()) return;
            counted();
            pass(to, chunk);
        });
        QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    }
    void pass(QTcpSocket* to, const QByteArray& chunk) {
        if (m_delay <= 0) {
            to->write(chunk);
            return;
        }
        QPointer<QTcpSocket> target(to);
        // Each direction waits half, so a delay of 40 ms adds 20 ms each way; QPointer skips a
        // socket destroyed before the timer fires.
        QTimer::singleShot(m_delay / 2, Qt::PreciseTimer, this, [target, chunk] {
            if (target) target->write(chunk);
        });
    }

    QTcpServer m_server{this};
    const int m_target;
    const int m_delay;
    std::atomic<int>& m_roundTrips;
};

RoundTripRelay::RoundTripRelay(int targetPort, int delayMs) {
    m_worker = new Worker(targetPort, delayMs, m_roundTrips);
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

RoundTripRelay::~RoundTripRelay() {
    m_thread.quit();
    m_thread.wait();
}

}  // namespace dx::test
