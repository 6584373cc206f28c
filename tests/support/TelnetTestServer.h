// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace tarnlight::test {

// A telnet-style cluster on 127.0.0.1 for tests, on a free port. Each client gets the greeting
// (a banner and a login prompt, as pieces written a few milliseconds apart so that they arrive
// in separate reads), and once a line comes back, the text after login. Tests then send it text
// cut wherever they like, close it from the server's side, or leave it silent.
class TelnetTestServer : public QObject {
public:
    static inline const QByteArray Prompt = "Please enter your call: ";
    static inline const QByteArray Banner = "Welcome to the test cluster node\r\n\r\n";
    static inline const QByteArray AfterLogin = "Hello Q0QQ, this is TESTNODE\r\nLocal users = 1\r\n"
                                                "Q0QQ de TESTNODE 18-Dec-2026 1000Z >\r\n\r\n";

    explicit TelnetTestServer(QObject* parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    // A port on 127.0.0.1 where nothing listens: connecting to it is refused.
    static quint16 RefusedPort();

    // What each new client is sent before it logs in; empty for a silent server.
    QList<QByteArray> greeting = {Banner, Prompt};
    // What a client is sent once its first line (the callsign) has arrived.
    QByteArray afterLogin = AfterLogin;

    // Sends bytes to the current client as they are, in one write.
    void send(const QByteArray& bytes);
    // Closes the current client's connection from the server's side.
    void closeClient();

    // Lets events run until a client has sent its first line, or the milliseconds have passed.
    bool waitForLogin(int timeoutMs = 5000);
    // Lets events run until every byte sent has left this side.
    void flush();

    int connections() const { return m_connections; }
    // Everything the clients have sent, in order.
    const QByteArray& received() const { return m_received; }
    bool hasClient() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }

private:
    void accept();
    void sendPieces(QPointer<QTcpSocket> client, QList<QByteArray> pieces);

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    bool m_loggedIn = false;
    int m_connections = 0;
    QByteArray m_received;
};

} // namespace tarnlight::test
