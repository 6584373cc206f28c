// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rig/RigControl.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

namespace tarnlight {

// The radio behind Hamlib's network daemon, over its line protocol on one persistent connection:
// "F <Hz>" and "M <mode> <passband>" set, "f" and "m" read, a set is answered "RPRT <n>" (0 for
// done). One command is on the way at a time and each has a bounded wait for its answer. While
// connected, the frequency and mode are read every few seconds for the status; while not, the
// connection is tried again every few seconds. An answer that is late, cut off or not understood
// ends the connection, since what comes after it could no longer be told apart; the next attempt
// starts afresh.
class RigctldControl : public RigControl {
    Q_OBJECT

public:
    RigctldControl(const QString& host, quint16 port, QObject* parent = nullptr);
    RigctldControl(const QString& host, quint16 port, RigTiming timing, QObject* parent = nullptr);
    ~RigctldControl() override;

    void Tune(const RigTuning& tuning) override;

private:
    enum class Kind { Set, ReadFrequency, ReadMode };
    struct Command {
        QByteArray line;
        Kind kind;
        QString what; // for the status when it fails: "the frequency 14.062000 MHz"
    };

    void connectNow();
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void onAnswerLate();
    void poll();
    void sendNext();
    // Takes an answer line of the command on the way; true when the command is done.
    bool takeLine(const QString& line);
    void finishCommand();
    // Ends the connection after an answer that leaves the exchange out of step.
    void dropConnection(const QString& why);

    QString m_host;
    quint16 m_port;
    RigTiming m_timing;
    QTcpSocket m_socket;
    QTimer m_answerTimer;
    QTimer m_pollTimer;
    QTimer m_retryTimer;
    // The commands waiting to be sent, and the one on the way.
    QList<Command> m_queue;
    std::optional<Command> m_current;
    QByteArray m_received;
    QStringList m_answer;
    qint64 m_readFrequency = -1;
    // The end of the connection was dealt with (a close can be reported twice).
    bool m_down = false;
};

} // namespace tarnlight
