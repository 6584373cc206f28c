// SPDX-License-Identifier: GPL-3.0-or-later
#include "RigctldProcess.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace tarnlight::test {

// Runs rigctld as a child process for tests. The constructor takes a loopback port that the system
// picks, start() launches the daemon on it and polls until a connection succeeds, ask() sends one
// command per connection, and the destructor stops the child. The port stays the same for the
// object's life, and the server that found it closes on return so that the daemon can bind it.
quint16 FreeLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

RigctldProcess::RigctldProcess() : m_port(FreeLoopbackPort()) {}

RigctldProcess::~RigctldProcess() {
    stop();
}

bool RigctldProcess::start() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("rigctld"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("rigctld is not installed (Debian package libhamlib-utils)");
        return false;
    }
    m_process.start(program, {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(m_port)});
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    // A started process may not listen yet, so a probe connects about every 50 ms, for roughly 10
    // s at most.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (probe.waitForConnected(500))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    m_error = QStringLiteral("rigctld took no connection: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

QByteArray RigctldProcess::ask(const QByteArray& command) const {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(command + '\n');
    QByteArray answer;
    // Nothing marks the end of an answer here, so 300 ms without new bytes ends it.
    while (socket.waitForReadyRead(300))
        answer += socket.readAll();
    return answer.trimmed();
}

void RigctldProcess::stop() {
    // Lets the destructor follow an explicit stop().
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace tarnlight::test
