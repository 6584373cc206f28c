// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace tarnlight {

// The one-shot listener on 127.0.0.1 that the browser is redirected to after the user signed in:
// a random free port, one redirect taken, then closed. Requests for other paths (a browser's icon
// request) are answered 404 and change nothing. A redirect whose state is not the expected one,
// or that holds an error, or not exactly one code, ends the sign-in with a failure; so does the
// time limit.
class LoopbackListener : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultTimeLimitMs = 5 * 60 * 1000;

    explicit LoopbackListener(QObject* parent = nullptr);
    ~LoopbackListener() override;

    // Starts listening for the redirect that carries expectedState. False when no port could be had.
    bool Listen(const QString& expectedState, int timeLimitMs = DefaultTimeLimitMs);
    // "http://127.0.0.1:<port>/"
    QString RedirectUri() const;
    bool IsListening() const { return m_server.isListening(); }

signals:
    // The redirect came with a code for this sign-in.
    void codeReceived(const QString& code);
    // The sign-in ended without a code: the reason.
    void failed(const QString& reason);

private:
    void acceptConnection();
    void readRequest(QTcpSocket* socket);
    // Answers the browser with a small page, then ends listening.
    void finish(QTcpSocket* socket, bool signedIn, const QString& reason, const QString& code);
    void stop();

    QTcpServer m_server;
    QTimer m_timeLimit;
    QString m_expectedState;
};

} // namespace tarnlight
