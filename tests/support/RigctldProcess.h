// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

namespace tarnlight::test {

// Hamlib's real rig daemon with its dummy rig (rigctld -m 1) on 127.0.0.1 and a free port, for
// tests of the rig control. It can be stopped and started again on the same port.
class RigctldProcess {
public:
    RigctldProcess();
    ~RigctldProcess();

    // Starts the daemon and waits until it takes connections; false (with the reason in error())
    // when it cannot be started.
    bool start();
    void stop();
    quint16 port() const { return m_port; }
    // Asks the daemon on a connection of its own, as another program would; its answer, trimmed.
    QByteArray ask(const QByteArray& command) const;
    const QString& error() const { return m_error; }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

// A free TCP port of 127.0.0.1 at the time of asking.
quint16 FreeLoopbackPort();

} // namespace tarnlight::test
