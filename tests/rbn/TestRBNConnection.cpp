// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNConnection.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "spots/SpotFilter.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
const QByteArray SpotLine = "DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z\r\n";
const QString NoConnection = QStringLiteral("lblNoConnectionToRBN");
const QString ReloadButton = QStringLiteral("cmdReloadSpotList");

// An RBN connection to the test server, with the state, settings, controls and view it works on.
struct Connection {
    TempAppFolder folder;
    TelnetTestServer server;
    RecordingMonitorView view;
    Controls controls;
    RBNConnectionState state;
    HiddenSettings hidden;
    QTimer timer;
    RBNConnection rbn{state, hidden, controls, view, timer};
    SpotFilter filter;
    TextCollection known, alertStations;
    AlertCollection alerts;
    SpotCollection recent, spots;

    Connection() {
        hidden.prvRBNHost = QStringLiteral("127.0.0.1");
        hidden.prvRBNPort = server.port();
        controls.txtRBNCallsign = QStringLiteral(" Q0QQ ");
        state.prvRBNCallsign = QStringLiteral("Q0QQ");
        filter.IncludeAllSpotTypes = true;
    }

    int open() {
        QString errString;
        return rbn.OpenRBNConnection(hidden.prvRBNHost, hidden.prvRBNPort, errString);
    }
    bool loggedIn() {
        return QTest::qWaitFor([this] { return state.prvRBNLoggedIn; }, 5000);
    }
    bool openAndLogIn() { return open() == -1 && state.prvRBNConnected && server.waitForLogin() && loggedIn(); }
    // Waits until the bytes sent so far have reached the socket in use.
    bool arrived(qint64 bytes) {
        return QTest::qWaitFor([&] { return rbn.sockets().BytesReceived(state.prvWinsockIndex) >= bytes; }, 5000);
    }
    int service() {
        spots.Clear();
        QString errString;
        return rbn.ServiceRBNConnection(filter, known, alertStations, alerts, recent, spots, errString);
    }
    QStringList log() const { return EventLogMessages(folder); }
};
} // namespace

class TestRBNConnection : public QObject {
    Q_OBJECT

private slots:
    void login_data() {
        QTest::addColumn<QList<QByteArray>>("greeting");
        QTest::newRow("banner and today's prompt")
            << QList<QByteArray>{TelnetTestServer::Banner, "Please enter your call: "};
        QTest::newRow("the long prompt") << QList<QByteArray>{"Please enter your callsign: "};
        QTest::newRow("prompt in pieces")
            << QList<QByteArray>{TelnetTestServer::Banner, "Please ent", "er your ca", "ll: "};
    }
    void login() {
        QFETCH(QList<QByteArray>, greeting);
        Connection c;
        c.server.greeting = greeting;
        c.timer.start(60000);
        QVERIFY(c.openAndLogIn());

        QCOMPARE(c.server.received(), QByteArray("Q0QQ\r\n"));
        QVERIFY(c.timer.isActive()); // paused for the wait, running again
        QVERIFY(c.view.isEnabled(ReloadButton, false));
        QVERIFY(!c.view.isVisible(NoConnection, true));
        const QStringList log = c.log();
        const QString port = QString::number(c.server.port());
        QVERIFY2(log.contains(QStringLiteral("WinsockArray_Connect(0) State=7")), qPrintable(log.join(u'\n')));
        QVERIFY(log.contains(QStringLiteral("OpenRBNConnection Successful, Host=127.0.0.1 Port=") + port +
                             QStringLiteral(" WinsockArray(0) StateAfterConnect=7")));
        QCOMPARE(log.count(QStringLiteral("WinsockArray_DataArrival(0) - Sending callsign Q0QQ")), 1);
        QVERIFY(log.contains(QStringLiteral("WinsockArray_SendProgress(0) BytesSent=6 BytesRemaining=0 State=7")));
        QVERIFY(log.contains(QStringLiteral("WinsockArray_SendComplete(0) State=7")));
    }

    void silentServer_isConnectedButNeverLoggedIn() {
        Connection c;
        c.server.greeting.clear();
        QCOMPARE(c.open(), -1);
        QVERIFY(c.state.prvRBNConnected);
        QTest::qWait(100);
        QVERIFY(!c.state.prvRBNLoggedIn);
        QCOMPARE(c.server.received(), QByteArray());
        QCOMPARE(c.service(), -1); // connected, not logged in: nothing to do
        QCOMPARE(c.server.connections(), 1);
    }

    void refusedConnection_endsTheWaitAtOnce() {
        Connection c;
        c.hidden.prvRBNPort = TelnetTestServer::RefusedPort();
        c.hidden.prvRBNConnectionTimeout = 5;
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(c.open(), -1);
        QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(!c.state.prvRBNConnected);
        QVERIFY(c.view.isVisible(NoConnection));
        QVERIFY(!c.view.isEnabled(ReloadButton));
        const QStringList log = c.log();
        QVERIFY2(log.filter(QStringLiteral("WinsockArray_Error(0) ")).size() == 1, qPrintable(log.join(u'\n')));
        QVERIFY(log.last().startsWith(QStringLiteral("OpenRBNConnection NOT Successful, Host=127.0.0.1 Port=")));
        QCOMPARE(c.rbn.sockets().State(0), int(WinsockArray::sckClosed));
    }

    // A peer that takes no more connections leaves the attempt connecting until the timeout.
    void unansweredConnection_endsAtTheTimeout() {
        QTcpServer full;
        full.setListenBacklogSize(0);
        full.listen(QHostAddress::LocalHost, 0);
        full.pauseAccepting();
        QList<QTcpSocket*> fillers;
        for (int i = 0; i < 8; ++i) {
            fillers.append(new QTcpSocket(&full));
            fillers.last()->connectToHost(QHostAddress::LocalHost, full.serverPort());
        }
        QTest::qWait(200);
        Connection c;
        c.hidden.prvRBNPort = full.serverPort();
        c.hidden.prvRBNConnectionTimeout = 1;
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(c.open(), -1);
        QVERIFY2(elapsed.elapsed() < 2500, qPrintable(QString::number(elapsed.elapsed())));
        if (c.state.prvRBNConnected)
            QSKIP("this system accepted the connection anyway");
        QVERIFY(c.view.isVisible(NoConnection));
        QVERIFY(c.log().last().endsWith(QStringLiteral("StateAfterConnect=6")));
    }

    void peerClose_nextAttemptReplacesTheStuckInstance() {
        Connection c;
        QVERIFY(c.openAndLogIn());
        for (int round = 1; round <= 2; ++round) {
            c.server.closeClient();
            QVERIFY(QTest::qWaitFor([&c] { return !c.state.prvRBNConnected; }, 5000));
            const int stuck = c.state.prvWinsockIndex;
            QCOMPARE(c.rbn.sockets().State(stuck), int(WinsockArray::sckClosing));
            QVERIFY(c.view.isVisible(NoConnection));
            QVERIFY(!c.state.prvRBNLoggedIn);
            QVERIFY(c.log().contains(QStringLiteral("WinsockArray_Close(%1) State=8").arg(stuck)));

            QCOMPARE(c.service(), -1); // down: the step connects again
            QCOMPARE(c.state.prvWinsockIndex, round);
            QVERIFY(c.state.prvRBNConnected);
            QVERIFY(c.server.waitForLogin() && c.loggedIn());
            const QStringList log = c.log();
            QVERIFY(log.contains(QStringLiteral("OpenRBNConnection - WinsockArray(%1) is in hung State=8, loading "
                                                "new control index=%2")
                                     .arg(stuck)
                                     .arg(round)));
            QVERIFY(
                log.contains(QStringLiteral("OpenRBNConnection - WinsockArray(%1) loaded successfully").arg(round)));
            QCOMPARE(
                log.contains(QStringLiteral("OpenRBNConnection - WinsockArray(%1) unloaded successfully").arg(stuck)),
                stuck > 0);
            QVERIFY(c.rbn.sockets().IsLoaded(0));
            QCOMPARE(c.rbn.sockets().IsLoaded(stuck), stuck == 0);
        }
        QCOMPARE(c.server.connections(), 3);
        QCOMPARE(c.rbn.sockets().Count(), 2);
    }

    // A line cut by the network reaches the parser once, whole.
    void service_lineCutAcrossReads_givesOneSpot_data() {
        QTest::addColumn<int>("cut");
        for (int cut : {1, 3, 5, 20, 70, int(SpotLine.size()) - 1})
            QTest::addRow("cut after %d", cut) << cut;
    }
    void service_lineCutAcrossReads_givesOneSpot() {
        QFETCH(int, cut);
        Connection c;
        QVERIFY(c.openAndLogIn());
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size()));
        c.server.send(SpotLine.left(cut));
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size() + cut));
        QCOMPARE(c.service(), -1);
        QCOMPARE(c.spots.Count(), 0);
        c.server.send(SpotLine.mid(cut));
        QVERIFY(c.arrived(SpotLine.size() - cut));
        QCOMPARE(c.service(), -1);
        QCOMPARE(c.spots.Count(), 1);
        QCOMPARE(c.spots.Item(1)->Station, QStringLiteral("G4ABC/P"));
        QCOMPARE(c.spots.Item(1)->UTCTime, QStringLiteral("10:00"));
        QVERIFY(!c.view.isVisible(NoConnection, true));
    }

    // The last spot line came ten minutes ago; keep-alive text without spots arrives now.
    void watchdog_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("reset");
        QTest::newRow("limit passed") << "3" << true << true;
        QTest::newRow("limit not passed") << "10" << true << false;
        QTest::newRow("limit 0") << "0" << true << false;
        QTest::newRow("limit not a number") << "soon" << true << false;
        QTest::newRow("silence never resets") << "3" << false << false;
    }
    void watchdog() {
        QFETCH(QString, limit);
        QFETCH(bool, text);
        QFETCH(bool, reset);
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30)));
        Connection c;
        c.controls.txtRBNMaxMinutesSinceLastRawSpotReceived = limit;
        QVERIFY(c.openAndLogIn());
        QVERIFY(c.arrived(1));
        if (!text) {
            c.state.prvLastRawRBNSpotTime = clock.LocalNow();
            c.service(); // takes the greeting; nothing more arrives
        }
        c.state.prvLastRawRBNSpotTime = clock.LocalNow().addSecs(-600);
        c.service();
        QCOMPARE(c.log().contains(QStringLiteral("CloseRBNConnection begin")), reset);
        QVERIFY(c.state.prvRBNConnected);
        QCOMPARE(c.server.connections(), reset ? 2 : 1);

        // A spot line sets the time of the last one.
        c.server.send(SpotLine);
        QVERIFY(c.arrived(SpotLine.size()) || reset);
        if (!reset) {
            c.service();
            QCOMPARE(c.state.prvLastRawRBNSpotTime, clock.LocalNow());
        }
    }

    void enableBox_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("unticked while connected") << true;
        QTest::newRow("unticked while down") << false;
    }
    void enableBox() {
        QFETCH(bool, connected);
        Connection c;
        if (connected)
            QVERIFY(c.openAndLogIn());
        c.view.SetControlVisible(NoConnection, true);
        c.controls.chkReverseBeaconSpotsEnabled = 0;
        c.rbn.chkReverseBeaconSpotsEnabled_Click();
        QVERIFY(!c.view.isVisible(NoConnection, true));
        QVERIFY(!c.state.prvRBNConnected && !c.state.prvRBNLoggedIn);
        QCOMPARE(c.log().contains(QStringLiteral("CloseRBNConnection successful")), connected);
        if (connected)
            QVERIFY(QTest::qWaitFor([&c] { return !c.server.hasClient(); }, 5000));
    }

    void enableBox_tickedWithoutCallsign_asksForOne() {
        Connection c;
        c.controls.txtRBNCallsign = QStringLiteral("  ");
        c.controls.chkReverseBeaconSpotsEnabled = 1;
        c.rbn.chkReverseBeaconSpotsEnabled_Click();
        QCOMPARE(c.view.messages.size(), 1);
        QCOMPARE(c.view.messages.at(0).text,
                 QStringLiteral("You must first enter your Reverse Beacon Network Login Callsign before enabling "
                                "spots from Reverse Beacon Network."));
        QCOMPARE(c.view.messages.at(0).icon, MonitorView::Icon::Exclamation);
        QCOMPARE(c.view.focused, QStringLiteral("txtRBNCallsign"));
        QCOMPARE(c.controls.chkReverseBeaconSpotsEnabled.value(), 0);
        QCOMPARE(c.server.connections(), 0); // ticking never connects by itself
    }

    // The running program: start-up logs in, a pass lists the spots, closing the window closes
    // the connection.
    void monitor_withRBNEnabled_logsInListsSpotsAndClosesOnUnload() {
        TempAppFolder folder;
        TelnetTestServer server;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        folder.write(QStringLiteral("Tarnlight.INI"), QByteArray("[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\n"
                                                                 "RBNCallsign=Q0QQ\r\nRBNHost=127.0.0.1\r\n"
                                                                 "RBNPort=") +
                                                          QByteArray::number(server.port()) +
                                                          "\r\nFilterKnownActivators=0\r\n"
                                                          "FilterSotawatchMatchingAlert=0\r\n" +
                                                          UnreachableSotawatchAddresses);
        Monitor monitor(view, sound, passwords);
        monitor.FormLoad(QString());
        QVERIFY(monitor.state().prvRBNConnected);
        QVERIFY(server.waitForLogin());
        QVERIFY(QTest::qWaitFor([&monitor] { return monitor.state().prvRBNLoggedIn; }, 5000));
        server.send(SpotLine);
        server.flush();
        QTest::qWait(100);
        monitor.CheckForSpots();
        QCOMPARE(monitor.state().prvColSpots.Count(), 1);
        QVERIFY(view.spotListText.contains(QStringLiteral("G4ABC/P")));

        monitor.FormQueryUnload();
        monitor.FormUnload();
        QVERIFY(EventLogMessages(folder).contains(QStringLiteral("CloseRBNConnection successful")));
        QVERIFY(QTest::qWaitFor([&server] { return !server.hasClient(); }, 5000));
    }
};

QTEST_GUILESS_MAIN(TestRBNConnection)
#include "TestRBNConnection.moc"
