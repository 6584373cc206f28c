// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigTuning.h"
#include "rig/RigctldControl.h"
#include "settings/HiddenSettings.h"
#include "spots/Spot.h"
#include "support/RigctldProcess.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Drives RigctldControl over real TCP connections on the local machine. Two tests use a
// RigctldProcess, which can be asked directly what it holds; the others use ScriptedDaemon, whose
// answers the test chooses and whose counters show what arrived. The control works in the event
// loop, so a test makes a call and then waits with a QTRY macro until the expected state is seen.
// An answer does not name its command, so one test also checks the order of the commands on the
// connection.
const QString Loopback = QStringLiteral("127.0.0.1");
// Handed to each RigctldControl here. The timeout and reconnect tests must see their result within
// WaitMs, so these times have to stay well below it.
const RigTiming Quick{500, 200, 200};
// An upper limit, not a pause: the QTRY macros go on as soon as their condition holds.
constexpr int WaitMs = 5000;

// A stand-in daemon on 127.0.0.1 that answers each command line as the test says: with a text
// (maybe without a line end), by closing the connection (null), or not at all (empty); each answer
// leaves delayMs after its command came.
class ScriptedDaemon : public QObject {
public:
    explicit ScriptedDaemon(std::function<QByteArray(const QByteArray&)> answer) : m_answer(std::move(answer)) {
        // Port 0 lets the system pick a free port, which port() then reports, so runs side by side
        // do not collide.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // TCP keeps no message bounds: one readyRead can bring several commands or
                    // part of one. A part stays buffered until its line end comes.
                    while (socket->canReadLine()) {
                        const QByteArray line = socket->readLine().trimmed();
                        // Recorded before any delay, so a test can act while the answer is still
                        // to come.
                        commands.append(line);
                        const QByteArray reply = m_answer(line);
                        // Null and empty differ here: QByteArray() closes the connection, while
                        // QByteArray("") passes on and writes nothing.
                        if (reply.isNull()) {
                            socket->disconnectFromHost();
                            return;
                        }
                        // With the socket as context, the write is dropped if the socket is
                        // deleted before the delay is over.
                        QTimer::singleShot(delayMs, socket, [socket, reply] { socket->write(reply); });
                    }
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    // Counts accepted connections and does not go down when one closes, so a rise means a
    // reconnect.
    int connections = 0;
    int delayMs = 0;
    QList<QByteArray> commands;

private:
    QTcpServer m_server;
    std::function<QByteArray(const QByteArray&)> m_answer;
};
} // namespace

class TestRigctldControl : public QObject {
    Q_OBJECT

private slots:
    void tuneToSpot_daemonReadsBackFrequencyAndMode_data();
    void tuneToSpot_daemonReadsBackFrequencyAndMode();
    void daemonStoppedAndStartedAgain_reconnects();
    void daemonThatNeverAnswers_waitIsBounded();
    void tuneWhileAReadingIsOnTheWay_waitsForItsAnswer();
    void badAnswers_clearStatus_data();
    void badAnswers_clearStatus();
};

void TestRigctldControl::tuneToSpot_daemonReadsBackFrequencyAndMode_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("hz");
    QTest::addColumn<QByteArray>("rigMode");
    QTest::newRow("CW") << "14.062"
                        << "CW" << QByteArray("14062000") << QByteArray("CW");
    QTest::newRow("SSB on 40 m") << "7.150"
                                 << "SSB" << QByteArray("7150000") << QByteArray("LSB");
    QTest::newRow("FM") << "145.500"
                        << "FM" << QByteArray("145500000") << QByteArray("FM");
    QTest::newRow("FT8") << "14.074"
                         << "FT8" << QByteArray("14074000") << QByteArray("PKTUSB");
}

void TestRigctldControl::tuneToSpot_daemonReadsBackFrequencyAndMode() {
    QFETCH(QString, frequency);
    QFETCH(QString, mode);
    QFETCH(QByteArray, hz);
    QFETCH(QByteArray, rigMode);
    RigctldProcess daemon;
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    RigctldControl rig(Loopback, daemon.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);

    Spot spot;
    spot.Station = QStringLiteral("OE/DL1ABC/P");
    spot.FrequencyString = frequency;
    spot.ModeString = mode;
    QString whyNot;
    const std::optional<RigTuning> tuning = TuningForSpot(spot, RigModesOf(HiddenSettings()), whyNot);
    QVERIFY(tuning);
    rig.Tune(*tuning);

    QTRY_COMPARE_WITH_TIMEOUT(QByteArray::number(rig.FrequencyHz()), hz, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Mode().toLatin1(), rigMode, WaitMs);
    QCOMPARE(rig.StatusText(), RigReadingText(hz.toLongLong(), QString::fromLatin1(rigMode)));
    // Asks the daemon itself, so a control that merely repeated what it was told to tune would
    // fail here.
    QCOMPARE(daemon.ask("f"), hz);
    QCOMPARE(daemon.ask("m").split('\n').value(0), rigMode);
}

void TestRigctldControl::daemonStoppedAndStartedAgain_reconnects() {
    RigctldProcess daemon;
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    RigctldControl rig(Loopback, daemon.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);

    daemon.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.IsConnected(), WaitMs);
    QCOMPARE(rig.StatusText(), QStringLiteral("No connection to the rig"));
    // Without a connection the request ends in a "not tuned" status. The tune after the restart
    // uses another frequency, so the two cannot be mixed up.
    rig.Tune({7032000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(), QStringLiteral("No connection to the rig: not tuned"), WaitMs);

    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    // The control got its port once, at construction, so this relies on the restarted daemon using
    // the same one.
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    rig.Tune({10118000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.FrequencyHz(), qint64(10118000), WaitMs);
    QCOMPARE(daemon.ask("f"), QByteArray("10118000"));
}

void TestRigctldControl::daemonThatNeverAnswers_waitIsBounded() {
    ScriptedDaemon silent([](const QByteArray&) { return QByteArray(""); });
    RigctldControl rig(Loopback, silent.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections >= 1, WaitMs);
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(), QStringLiteral("The rig did not answer in time"), WaitMs);
    QVERIFY(!rig.IsConnected());
    // The connection is tried again afresh.
    const int before = silent.connections;
    QTRY_VERIFY_WITH_TIMEOUT(silent.connections > before, WaitMs);
}

void TestRigctldControl::tuneWhileAReadingIsOnTheWay_waitsForItsAnswer() {
    // The captures of the lambda below are const; through the pointer "F" can still change what
    // later "f" commands return.
    auto frequency = std::make_shared<QByteArray>("7032000");
    ScriptedDaemon daemon([frequency](const QByteArray& command) -> QByteArray {
        if (command.startsWith("F ")) {
            *frequency = command.mid(2);
            return "RPRT 0\n";
        }
        if (command == "f")
            return *frequency + '\n';
        if (command == "m")
            return "CW\n500\n";
        return "RPRT 0\n";
    });
    // Leaves time to call Tune before the first answer goes out, and is less than each number in
    // Quick.
    daemon.delayMs = 150;
    RigctldControl rig(Loopback, daemon.port(), Quick);
    QTRY_COMPARE_WITH_TIMEOUT(daemon.commands.value(0), QByteArray("f"), WaitMs);
    // The reading's answer is still to come: the tune goes after it, and neither answer is taken
    // for the other's.
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(), QStringLiteral("Rig: 14.062000 MHz CW"), WaitMs);
    QCOMPARE(daemon.connections, 1);
    // The tune goes out ahead of the reading's "m", which would otherwise follow the first "f".
    // Later readings add more commands, so just the first four are compared.
    QCOMPARE(daemon.commands.mid(0, 4), QList<QByteArray>({"f", "F 14062000", "M CW 0", "f"}));
}

void TestRigctldControl::badAnswers_clearStatus_data() {
    QTest::addColumn<QByteArray>("answerToF");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("staysConnected");
    // A refusal is a complete answer, so the connection is still in step and stays in use.
    QTest::newRow("refused") << QByteArray("RPRT -1\n") << "The rig refused the frequency 14.062000 MHz (RPRT -1)"
                             << true;
    // The control character is shown as a blank, which with the blank after it gives the two in
    // the status.
    QTest::newRow("garbage") << QByteArray("Hello\x07 there\n") << "The rig's answer was not understood: Hello  there"
                             << false;
    QTest::newRow("closed mid-command") << QByteArray() << "No connection to the rig: not tuned" << false;
    // Without a line end the answer is not complete, so this ends as a timeout and not as garbage.
    QTest::newRow("partial line") << QByteArray("RPR") << "The rig did not answer in time" << false;
}

void TestRigctldControl::badAnswers_clearStatus() {
    QFETCH(QByteArray, answerToF);
    QFETCH(QString, status);
    QFETCH(bool, staysConnected);
    ScriptedDaemon daemon([answerToF](const QByteArray& command) -> QByteArray {
        if (command.startsWith("F "))
            return answerToF;
        if (command == "f")
            return "7032000\n";
        if (command == "m")
            return "CW\n500\n";
        return "RPRT 0\n";
    });
    RigctldControl rig(Loopback, daemon.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(), status, WaitMs);
    // The readings go on, on the same connection after a refusal, on a new one otherwise; the
    // status keeps saying what went wrong meanwhile.
    if (staysConnected) {
        const int commands = daemon.commands.size();
        QTRY_VERIFY_WITH_TIMEOUT(daemon.commands.size() > commands + 2, WaitMs);
        QCOMPARE(daemon.connections, 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(daemon.connections > 1, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    }
    QCOMPARE(rig.StatusText(), status);
    // Good readings still update the frequency while the status keeps the error.
    QCOMPARE(rig.FrequencyHz(), qint64(7032000));
}

QTEST_GUILESS_MAIN(TestRigctldControl)
#include "TestRigctldControl.moc"
