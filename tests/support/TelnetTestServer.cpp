// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TelnetTestServer.h"

#include <QTest>
#include <QTimer>

namespace tarnlight::test {

namespace {
// Plays a scripted login on each connection, driven by the test's event loop: accept() takes the
// client, sendPieces() writes the greeting step by step, and the first newline back releases
// afterLogin. The newest client replaces the one before, and send(), closeClient() and flush() act
// on it alone. The texts are read when they are due, so a test sets them before it connects.
constexpr int PieceGapMs = 15;
} // namespace

TelnetTestServer::TelnetTestServer(QObject* parent) : QObject(parent) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &TelnetTestServer::accept);
}

quint16 TelnetTestServer::RefusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TelnetTestServer::accept() {
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        ++m_connections;
        if (m_client)
            m_client->deleteLater();
        m_client = client;
        // Login is tracked for the newest client only, so waitForLogin() waits again after a
        // reconnect.
        m_loggedIn = false;
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            const QByteArray bytes = client->readAll();
            m_received += bytes;
            // Late bytes from a replaced client are still recorded but do not count as a login.
            if (!m_loggedIn && bytes.contains('\n') && client == m_client) {
                m_loggedIn = true;
                if (!afterLogin.isEmpty())
                    client->write(afterLogin);
            }
        });
        sendPieces(client, greeting);
    }
}

// The QPointer turns null if the client is deleted between two pieces, which ends the chain.
void TelnetTestServer::sendPieces(QPointer<QTcpSocket> client, QList<QByteArray> pieces) {
    if (!client || pieces.isEmpty())
        return;
    client->write(pieces.takeFirst());
    // Pushes this piece out now, so that it is not joined with the next one, 15 ms later.
    client->flush();
    if (!pieces.isEmpty())
        QTimer::singleShot(PieceGapMs, this, [this, client, pieces] { sendPieces(client, pieces); });
}

void TelnetTestServer::send(const QByteArray& bytes) {
    if (m_client) {
        m_client->write(bytes);
        m_client->flush();
    }
}

void TelnetTestServer::closeClient() {
    if (m_client) {
        m_client->flush();
        m_client->disconnectFromHost();
    }
}

bool TelnetTestServer::waitForLogin(int timeoutMs) {
    return QTest::qWaitFor([this] { return m_loggedIn; }, timeoutMs);
}

void TelnetTestServer::flush() {
    // A client that stops reading leaves bytes unwritten; the test's own checks then fail.
    static_cast<void>(QTest::qWaitFor([this] { return !m_client || m_client->bytesToWrite() == 0; }, 5000));
}

} // namespace tarnlight::test
