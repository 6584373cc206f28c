// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNConnection.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "spots/SpotFilter.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/MonitorHarness.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// A complete skimmer line with its closing CR LF. Tests that cut it, repeat it or swap its
// callsign rely on its length and on the time 1000Z, which the parser gives back as "10:00".
const QByteArray SpotLine = "DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z\r\n";
const QString NoConnection = QStringLiteral("lblNoConnectionToRBN");
const QString ReloadButton = QStringLiteral("cmdReloadSpotList");

// An RBN connection to the test server, with the settings and view it works on; a test changes
// the settings, which are handed in again before each step.
struct Connection {
    TempAppFolder folder;
    // Declared ahead of settings because the initialiser of settings asks the server for its port.
    // In the same way rbn follows settings, view and timer, which its constructor takes, and state
    // follows rbn, since it refers to the state inside it. Members are built in the order they are
    // declared, so moving one of these breaks the fixture.
    TelnetTestServer server;
    RecordingMonitorView view;
    QTimer timer;
    RBNSourceSettings settings{.name = QStringLiteral("Reverse Beacon Network"),
                               .logName = QString(),
                               .host = QStringLiteral("127.0.0.1"),
                               .port = server.port(),
                               .callsign = QStringLiteral("Q0QQ"),
                               .enabled = true,
                               .connectionTimeoutSeconds = DefaultRBNConnectionTimeout,
                               .silenceTimeoutSeconds = DefaultRBNSilenceTimeoutInSeconds,
                               .noConnectionLabel = NoConnection,
                               .noConnectionText = QStringLiteral("No Connection to Reverse Beacon Network"),
                               .reloadButton = ReloadButton};
    RBNConnection rbn{settings, view, timer};
    RBNConnectionState& state = rbn.state();
    SpotFilter filter;
    // These lists and the alerts stay empty in the tests that use this struct, so a spot counts
    // here without being a known activator's or matching an alert.
    TextCollection known, alertStations;
    AlertCollection alerts;
    // Holds the spots of the latest service() only, as each call clears it first.
    SpotCollection spots;

    Connection() {
        state.prvRBNCallsign = QStringLiteral("Q0QQ");
        filter.IncludeAllSpotTypes = true;
    }

    // Hands the settings in again first, because a test may have changed the port or a timeout
    // since rbn was built. The result says nothing about success: a refused attempt gives -1 as
    // well, so callers look at state.prvRBNConnected.
    int open() {
        QString errString;
        rbn.UseSettings(settings);
        return rbn.OpenRBNConnection(settings.host, settings.port, errString);
    }
    // Runs the event loop until the client itself notes the login. server.waitForLogin() watches
    // the other end, and the two can change at different moments.
    bool loggedIn() {
        return QTest::qWaitFor([this] { return state.prvRBNLoggedIn; }, 5000);
    }
    // The order matters: && stops at the first failure, so a connection that did not come up fails
    // here at once without sitting through the login waits.
    bool openAndLogIn() { return open() == -1 && state.prvRBNConnected && server.waitForLogin() && loggedIn(); }
    // Waits until the bytes sent so far have reached the socket in use.
    bool arrived(qint64 bytes) {
        // Tests count the bytes from the last service() on, as that call takes what has arrived. A
        // line cut after 20 bytes is therefore awaited as AfterLogin.size() + 20 before the first
        // service(), but as SpotLine.size() - 20 after it.
        return QTest::qWaitFor([&] { return rbn.sockets().BytesReceived(state.prvWinsockIndex) >= bytes; }, 5000);
    }
    // One pass as the program's check would run it: new settings first, then the step that reads,
    // parses, resets or reconnects. It returns -1 also when there was nothing to do or a new
    // attempt was made, so tests judge it by spots, the log and the server's connection count.
    int service() {
        spots.Clear();
        QString errString;
        rbn.UseSettings(settings);
        return rbn.ServiceRBNConnection(filter, known, alertStations, alerts, spots, errString);
    }
    QStringList log() const { return EventLogMessages(folder); }
};
} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data gives rows. Every run builds its own server and connection, so no state passes between
// rows. Time limits are reached by moving a FixedClock, while socket traffic needs real waits that
// keep the event loop running. A test that uses the clock creates it before the connection.
class TestRBNConnection : public QObject {
    Q_OBJECT

private slots:
    // The prompt has two wordings, and the last row splits it over several pieces, so it has to be
    // recognised in the joined text and not in a single read.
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
        // The timer must be running beforehand, or finding it active after the connect would prove
        // nothing. A minute is long enough that it does not fire during the test.
        c.timer.start(60000);
        QVERIFY(c.openAndLogIn());

        // The whole of what the server got: the callsign and CR LF, six bytes, which is the
        // BytesSent=6 expected in the log below.
        QCOMPARE(c.server.received(), QByteArray("Q0QQ\r\n"));
        QVERIFY(c.timer.isActive()); // paused for the wait, running again
        QVERIFY(c.view.isEnabled(ReloadButton, false));
        QVERIFY(!c.view.isVisible(NoConnection, true));
        const QStringList log = c.log();
        const QString port = QString::number(c.server.port());
        QVERIFY2(log.contains(QStringLiteral("WinsockArray_Connect(0) State=7")), qPrintable(log.join(u'\n')));
        QVERIFY(log.contains(QStringLiteral("OpenRBNConnection Successful, Host=127.0.0.1 Port=") + port +
                             QStringLiteral(" WinsockArray(0) StateAfterConnect=7")));
        // Exactly one answer, also when the prompt came in pieces: a later piece must not trigger
        // a second callsign.
        QCOMPARE(log.count(QStringLiteral("WinsockArray_DataArrival(0) - Sending callsign Q0QQ")), 1);
        QVERIFY(log.contains(QStringLiteral("WinsockArray_SendProgress(0) BytesSent=6 BytesRemaining=0 State=7")));
        QVERIFY(log.contains(QStringLiteral("WinsockArray_SendComplete(0) State=7")));
    }

    void silentServer_isConnectedButNeverLoggedIn() {
        Connection c;
        // With an empty greeting the server accepts the connection but sends no prompt, so there
        // is nothing to answer.
        c.server.greeting.clear();
        QCOMPARE(c.open(), -1);
        QVERIFY(c.state.prvRBNConnected);
        // Gives a callsign sent without a prompt the time to reach the server, where the check
        // below would find it.
        QTest::qWait(100);
        QVERIFY(!c.state.prvRBNLoggedIn);
        QCOMPARE(c.server.received(), QByteArray());
        QCOMPARE(c.service(), -1); // connected, not logged in: nothing to do
        // Still the first connection: the pass did not reset it, as only a fraction of the time
        // allowed for a prompt has gone by.
        QCOMPARE(c.server.connections(), 1);
    }

    void refusedConnection_endsTheWaitAtOnce() {
        Connection c;
        c.settings.port = TelnetTestServer::RefusedPort();
        // Set well above the 4000 ms checked below, so that a refusal which merely waited for the
        // timeout would fail the test.
        c.settings.connectionTimeoutSeconds = 5;
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(c.open(), -1);
        QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(!c.state.prvRBNConnected);
        QVERIFY(c.view.isVisible(NoConnection));
        QVERIFY(!c.view.isEnabled(ReloadButton));
        const QStringList log = c.log();
        // The refusal is reported by a single error event; a second line would mean that it was
        // handled twice.
        QVERIFY2(log.filter(QStringLiteral("WinsockArray_Error(0) ")).size() == 1, qPrintable(log.join(u'\n')));
        QVERIFY(log.last().startsWith(QStringLiteral("OpenRBNConnection NOT Successful, Host=127.0.0.1 Port=")));
        // A refused instance ends up closed, unlike one whose peer hung up, which stays in
        // sckClosing and has to be replaced.
        QCOMPARE(c.rbn.sockets().State(0), int(WinsockArray::sckClosed));
    }

    // A peer that takes no more connections leaves the attempt connecting until the timeout.
    void unansweredConnection_endsAtTheTimeout() {
        // A listener with the smallest queue that takes nothing from it. The backlog size has to
        // be set before listen() to have effect, and pauseAccepting() keeps Qt from emptying the
        // queue.
        QTcpServer full;
        full.setListenBacklogSize(0);
        full.listen(QHostAddress::LocalHost, 0);
        full.pauseAccepting();
        QList<QTcpSocket*> fillers;
        // More connections than the queue should hold, so that the one under test finds no room.
        // The sockets are children of the server and are deleted with it.
        for (int i = 0; i < 8; ++i) {
            fillers.append(new QTcpSocket(&full));
            fillers.last()->connectToHost(QHostAddress::LocalHost, full.serverPort());
        }
        // Lets the event loop start the fillers' connections before the attempt being measured.
        QTest::qWait(200);
        Connection c;
        c.settings.port = full.serverPort();
        c.settings.connectionTimeoutSeconds = 1;
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(c.open(), -1);
        // The limit is 1 s; the margin up to 2.5 s is for a slow machine, yet small enough to show
        // that the set timeout ended the wait.
        QVERIFY2(elapsed.elapsed() < 2500, qPrintable(QString::number(elapsed.elapsed())));
        // How many connections a full queue still takes is up to the operating system, so the test
        // is skipped where the attempt got through.
        if (c.state.prvRBNConnected)
            QSKIP("this system accepted the connection anyway");
        QVERIFY(c.view.isVisible(NoConnection));
        // State 6 is an attempt still connecting, against the 7 that a successful one logs.
        QVERIFY(c.log().last().endsWith(QStringLiteral("StateAfterConnect=6")));
    }

    void peerClose_nextAttemptReplacesTheStuckInstance() {
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Connection c;
        QVERIFY(c.openAndLogIn());
        // Two rounds, because instance 0 is treated differently. In round 1 it is stuck, instance
        // 1 takes over and 0 stays loaded; in round 2 instance 1 is stuck, 2 takes over and 1 is
        // unloaded.
        for (int round = 1; round <= 2; ++round) {
            c.server.closeClient();
            QVERIFY(QTest::qWaitFor([&c] { return !c.state.prvRBNConnected; }, 5000));
            const int stuck = c.state.prvWinsockIndex;
            QCOMPARE(c.rbn.sockets().State(stuck), int(WinsockArray::sckClosing));
            QVERIFY(c.view.isVisible(NoConnection));
            QVERIFY(!c.state.prvRBNLoggedIn);
            QVERIFY(c.log().contains(QStringLiteral("WinsockArray_Close(%1) State=8").arg(stuck)));

            // Moves past the longest wait there can be between attempts, so the next pass is sure
            // to try again whatever the back-off has reached.
            clock.advanceSeconds(RBNConnection::LongestRetrySeconds);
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
            // The unload line is expected only for an index above 0: absent in round 1 (stuck is
            // 0), present in round 2 (stuck is 1).
            QCOMPARE(
                log.contains(QStringLiteral("OpenRBNConnection - WinsockArray(%1) unloaded successfully").arg(stuck)),
                stuck > 0);
            QVERIFY(c.rbn.sockets().IsLoaded(0));
            QCOMPARE(c.rbn.sockets().IsLoaded(stuck), stuck == 0);
        }
        // The first login and one reconnect per round. Two instances are left, 0 and 2.
        QCOMPARE(c.server.connections(), 3);
        QCOMPARE(c.rbn.sockets().Count(), 2);
    }

    // Spot lines that arrived just before the peer closed are parsed at the next pass, before the
    // instance is replaced.
    void peerClose_textItStillHeldIsParsed() {
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Connection c;
        QVERIFY(c.openAndLogIn());
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size()));
        // Takes the text that follows the login, so that the pass after the close has only the two
        // spot lines to read.
        c.service();
        const QByteArray second = QByteArray(SpotLine).replace("G4ABC/P", "G4DEF/P");
        c.server.send(SpotLine + second);
        // The lines must be on their way before the server closes, or there would be no held text
        // to test.
        c.server.flush();
        c.server.closeClient();
        QVERIFY(QTest::qWaitFor([&c] { return !c.state.prvRBNConnected; }, 5000));

        // The clock has not moved since the close, so the held text is read without waiting for
        // the next attempt to fall due.
        QCOMPARE(c.service(), -1);
        QCOMPARE(c.spots.Count(), 2);
        // Item() counts from 1, so this is the second line sent.
        QCOMPARE(c.spots.Item(2)->Station, QStringLiteral("G4DEF/P"));
        // Read once: the next pass finds nothing more.
        clock.advanceSeconds(RBNConnection::LongestRetrySeconds);
        c.service();
        QCOMPARE(c.spots.Count(), 0);
    }

    // Attempts after a failure wait 5 s, doubling to 5 minutes; the label says when the next one is.
    void refusedAttempts_backOff() {
        // Starts from 10:00 UTC turned into local time, so the label's 10:00:05 UTC comes out the
        // same in whatever time zone the test runs.
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC).toLocalTime());
        Connection c;
        c.settings.port = TelnetTestServer::RefusedPort();
        // Counts the failures in the event log, since a refused port leaves no server on which to
        // count connections.
        const auto attempts = [&c] {
            return c.log().filter(QStringLiteral("OpenRBNConnection NOT Successful")).size();
        };
        QCOMPARE(c.open(), -1);
        QCOMPARE(c.view.texts.value(NoConnection),
                 QStringLiteral("No Connection to Reverse Beacon Network - next attempt at 10:00:05 UTC"));

        QList<int> waits;
        int waited = 0;
        // One pass per simulated second, as a wait is measured by the first pass that makes a new
        // attempt. Nine waits add up to 1215 passes.
        while (waits.size() < 9) {
            clock.advanceSeconds(1);
            ++waited;
            const qsizetype before = attempts();
            c.service();
            if (attempts() > before) {
                waits.append(waited);
                waited = 0;
            }
        }
        // Each wait is twice the one before until 160, whose double, 320, is cut to the limit of
        // 300.
        QCOMPARE(waits, (QList<int>{5, 10, 20, 40, 80, 160, 300, 300, 300}));
        QVERIFY(c.view.isVisible(NoConnection));
    }

    // A connection that delivered spot lines starts the waits again from 5 s; one without does not.
    void backoff_startsAgainAfterAConnectionThatDeliveredSpots_data() {
        // The rows differ in what the third wait is. After 5 and 10 s the series would go on with
        // 20, which holds if the connection brought no spot line; a spot line puts it back to 5.
        QTest::addColumn<bool>("spots");
        QTest::addColumn<int>("wait");
        QTest::newRow("spots delivered") << true << 5;
        QTest::newRow("no spots") << false << 20;
    }
    void backoff_startsAgainAfterAConnectionThatDeliveredSpots() {
        QFETCH(bool, spots);
        QFETCH(int, wait);
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Connection c;
        const quint16 port = c.settings.port;
        c.settings.port = TelnetTestServer::RefusedPort();
        c.open(); // waits of 5 and 10 s are used up
        clock.advanceSeconds(5);
        c.service();
        // The real port comes back just before the attempt that is due 10 s after the second
        // failure, so this one succeeds.
        c.settings.port = port;
        clock.advanceSeconds(10);
        c.service();
        QVERIFY(c.state.prvRBNConnected && c.server.waitForLogin() && c.loggedIn());
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size()));
        if (spots)
            c.server.send(SpotLine);
        c.server.flush();
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size() + (spots ? SpotLine.size() : 0)));
        // Parses what came in, which is what tells a connection that delivered spots from one that
        // only logged in.
        c.service();
        c.server.closeClient();
        QVERIFY(QTest::qWaitFor([&c] { return !c.state.prvRBNConnected; }, 5000));

        // One second short of the wait there must be no new attempt, and at the full wait there
        // must be one; together they fix the length exactly. The server counts 1 until then
        // because the refused attempts went to another port.
        clock.advanceSeconds(wait - 1);
        c.service();
        QCOMPARE(c.server.connections(), 1);
        clock.advanceSeconds(1);
        c.service();
        QTRY_COMPARE(c.server.connections(), 2);
    }

    // A connection that sends no byte for the silence timeout, or no prompt within 30 s, is
    // closed and opened again, with one event-log line; a byte every 179 s keeps it.
    void stalledConnection_isReset_data() {
        // prompt tells whether the login completes. Without it the 30 s limit applies although the
        // silence limit is still 180 s; with it the silence limit from the settings does.
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<int>("silenceLimit");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("line");
        QTest::newRow("silent for the default 180 s")
            << true << DefaultRBNSilenceTimeoutInSeconds << 180
            << "ServiceRBNConnection - No data received for 180 seconds, resetting WinsockArray(0)";
        QTest::newRow("silent for a shorter limit")
            << true << 60 << 60 << "ServiceRBNConnection - No data received for 60 seconds, resetting WinsockArray(0)";
        QTest::newRow("no prompt within 30 s")
            << false << DefaultRBNSilenceTimeoutInSeconds << 30
            << "ServiceRBNConnection - No login prompt received within 30 seconds, resetting WinsockArray(0)";
    }
    void stalledConnection_isReset() {
        QFETCH(bool, prompt);
        QFETCH(int, silenceLimit);
        QFETCH(int, seconds);
        QFETCH(QString, line);
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Connection c;
        c.settings.silenceTimeoutSeconds = silenceLimit;
        if (prompt) {
            QVERIFY(c.openAndLogIn());
            QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size()));
        } else {
            // The banner alone: the link is up and has received text, but no prompt follows.
            c.server.greeting = {TelnetTestServer::Banner};
            QCOMPARE(c.open(), -1);
            QVERIFY(c.state.prvRBNConnected);
            QTest::qWait(100);
        }
        // Takes the text received so far while the clock still stands at the start, so the seconds
        // below are counted from 10:00:00.
        c.service();

        // The limit is reached at the full second: at 179 of 180 s the connection is kept, at 180
        // it is reset.
        clock.advanceSeconds(seconds - 1);
        c.service();
        QCOMPARE(c.server.connections(), 1);
        clock.advanceSeconds(1);
        c.service();
        QCOMPARE(c.log().count(line), 1);
        QTRY_COMPARE(c.server.connections(), 2);
        // Connected again after that same pass, with the clock standing still: a reset does not
        // have to sit out a back-off wait first.
        QVERIFY(c.state.prvRBNConnected);
    }

    void byteEvery179Seconds_keepsTheConnection() {
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Connection c;
        QVERIFY(c.openAndLogIn());
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size()));
        c.service();
        // Four rounds make 716 s, far beyond the 180 s limit, so the connection survives only if
        // each byte starts the count anew. A blank is enough; it need not be a line or a spot.
        for (int round = 0; round < 4; ++round) {
            clock.advanceSeconds(179);
            c.server.send(" ");
            QVERIFY(c.arrived(1));
            c.service();
        }
        QCOMPARE(c.server.connections(), 1);
        QVERIFY(c.log().filter(QStringLiteral("ServiceRBNConnection - ")).isEmpty());
    }

    // A second link is a second instance with its own settings: the one that cannot connect shows
    // its own label and logs under its own name; the spots of the other reach only the other's
    // duplicate window.
    void twoLinks_keepTheirOwnStateLabelAndLogLines() {
        Connection c;
        // A copy of the first link's settings in which only the names, the port and the label
        // differ. View and timer are shared, so whatever gets mixed up between the links would
        // show there or in the common log.
        RBNSourceSettings secondSettings = c.settings;
        secondSettings.name = secondSettings.logName = QStringLiteral("Second feed");
        secondSettings.port = TelnetTestServer::RefusedPort();
        secondSettings.noConnectionLabel = QStringLiteral("lblNoConnectionToSecondFeed");
        RBNConnection second(secondSettings, c.view, c.timer);

        QVERIFY(c.openAndLogIn());
        QString errString;
        // Connect() is given no host or port and takes them from the settings passed at
        // construction.
        QCOMPARE(second.Connect(errString), -1);
        QVERIFY(c.state.prvRBNConnected);
        QVERIFY(!second.state().prvRBNConnected);
        QVERIFY(c.view.isVisible(QStringLiteral("lblNoConnectionToSecondFeed")));
        QVERIFY(!c.view.isVisible(NoConnection, true));
        const QStringList log = c.log();
        QCOMPARE(log.filter(QStringLiteral("Second feed OpenRBNConnection NOT Successful, Host=127.0.0.1 Port=") +
                            QString::number(secondSettings.port))
                     .size(),
                 1);
        // Anchored at the start, because the first link has an empty logName and its lines must
        // carry no prefix; an unanchored search would also accept a line of the second link.
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^OpenRBNConnection Successful, Host=127.0.0.1 Port=") +
                                               QString::number(c.settings.port)))
                     .size(),
                 1);

        c.server.send(SpotLine);
        QVERIFY(c.arrived(TelnetTestServer::AfterLogin.size() + SpotLine.size()));
        QCOMPARE(c.service(), -1);
        QCOMPARE(c.spots.Count(), 1);
        // The window that suppresses duplicates belongs to one connection: the spot is in the
        // first link's and not in the second's.
        QCOMPARE(c.rbn.recentSpots().Count(), 1);
        QVERIFY(second.recentSpots().isEmpty());
    }

    // A line cut by the network reaches the parser once, whole.
    void service_lineCutAcrossReads_givesOneSpot_data() {
        // The cuts fall at awkward places: 1, 3 and 5 inside "DX de", 20 in the middle of the
        // frequency ("70" and "32.0"), 70 just before the time, and the last between CR and LF.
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
        // The incomplete line gives no spot yet, even when only the LF is missing; it is kept for
        // the next pass.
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
        // The last spot is 10 minutes old in each row. A limit of 3 is exceeded and resets; a
        // limit of 10 is only just reached, which is not enough; 0 turns the check off; and
        // without new text even a limit of 3 does nothing.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("reset");
        QTest::newRow("limit passed") << qint64(3) << true << true;
        QTest::newRow("limit not passed") << qint64(10) << true << false;
        QTest::newRow("limit 0") << qint64(0) << true << false;
        QTest::newRow("silence never resets") << qint64(3) << false << false;
    }
    void watchdog() {
        QFETCH(qint64, limit);
        QFETCH(bool, text);
        QFETCH(bool, reset);
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30)));
        Connection c;
        c.settings.watchdogMinutes = limit;
        QVERIFY(c.openAndLogIn());
        // Text sent after the login is waiting unread. In the rows with text it plays the part of
        // the keep-alive that the pass below finds.
        QVERIFY(c.arrived(1));
        if (!text) {
            // Keeps the pass that takes the waiting text from resetting the link itself, as the
            // last spot then counts as just received.
            c.state.prvLastRawRBNSpotTime = clock.LocalNow();
            c.service(); // takes the greeting; nothing more arrives
        }
        c.state.prvLastRawRBNSpotTime = clock.LocalNow().addSecs(-600);
        c.service();
        QCOMPARE(c.log().contains(QStringLiteral("CloseRBNConnection begin")), reset);
        // Connected in every row: where the watchdog closed the link, the same pass opened it
        // again, hence two connections.
        QVERIFY(c.state.prvRBNConnected);
        QCOMPARE(c.server.connections(), reset ? 2 : 1);

        // A spot line sets the time of the last one.
        c.server.send(SpotLine);
        QVERIFY(c.arrived(SpotLine.size()) || reset);
        if (!reset) {
            c.service();
            // The time noted is that of the program's clock, 10:00:30, and not the 10:00 written
            // in the line.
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
        // Shown on purpose beforehand, so that finding it hidden proves that unticking the box hid
        // it, also when no connection was ever tried.
        c.view.SetControlVisible(NoConnection, true);
        c.settings.enabled = false;
        // EnabledChanged() takes no argument, so the new value of enabled must be handed in before
        // it is called.
        c.rbn.UseSettings(c.settings);
        c.rbn.EnabledChanged();
        QVERIFY(!c.view.isVisible(NoConnection, true));
        QVERIFY(!c.state.prvRBNConnected && !c.state.prvRBNLoggedIn);
        // The closing line is written only if there was a connection to close.
        QCOMPARE(c.log().contains(QStringLiteral("CloseRBNConnection successful")), connected);
        if (connected)
            QVERIFY(QTest::qWaitFor([&c] { return !c.server.hasClient(); }, 5000));
    }

    void enableBox_tickedWithoutCallsign_asksForOne() {
        MonitorHarness h;
        h.monitor.FormLoad(QString());
        // Blanks alone count as no callsign.
        h.controls().txtRBNCallsign = QStringLiteral("  ");
        // The box is set before the click handler runs, as a real click would leave it; the
        // handler then has to put it back to 0.
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.monitor.ReverseBeaconSpotsEnabledClick();
        QCOMPARE(h.view.messages.size(), 1);
        QCOMPARE(h.view.messages.at(0).text,
                 QStringLiteral("You must first enter your Reverse Beacon Network Login Callsign before enabling "
                                "spots from Reverse Beacon Network."));
        QCOMPARE(h.view.messages.at(0).icon, MonitorView::Icon::Exclamation);
        QCOMPARE(h.view.focused, QStringLiteral("txtRBNCallsign"));
        QCOMPARE(h.controls().chkReverseBeaconSpotsEnabled.value(), 0);
        QVERIFY(!h.monitor.rbnSource().Enabled());
        h.monitor.CheckForSpots();
        QCOMPARE(h.rbn.connections(), 0); // ticking never connects by itself, nor does a pass without a callsign
    }

    // The running program: start-up logs in, a pass lists the spots, closing the window closes
    // the connection.
    void monitor_withRBNEnabled_logsInListsSpotsAndClosesOnUnload() {
        TempAppFolder folder;
        TelnetTestServer server;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        // Written before the program loads, as FormLoad() reads it. Both filters are off because
        // the test has neither a known activator nor an alert for the station, and the spot would
        // otherwise not be listed.
        folder.write(QStringLiteral("Tarnlight.INI"), QByteArray("[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\n"
                                                                 "RBNCallsign=Q0QQ\r\nRBNHost=127.0.0.1\r\n"
                                                                 "RBNPort=") +
                                                          QByteArray::number(server.port()) +
                                                          "\r\nFilterKnownActivators=0\r\n"
                                                          "FilterSotawatchMatchingAlert=0\r\n" +
                                                          UnreachableSotawatchAddresses);
        Monitor monitor(view, sound, passwords);
        monitor.FormLoad(QString());
        // Already true when FormLoad() returns, while the login needs further turns of the event
        // loop and is awaited below.
        QVERIFY(monitor.rbnSource().state().prvRBNConnected);
        QVERIFY(server.waitForLogin());
        QVERIFY(QTest::qWaitFor([&monitor] { return monitor.rbnSource().state().prvRBNLoggedIn; }, 5000));
        server.send(SpotLine);
        server.flush();
        QTest::qWait(100);
        // Runs the pass directly instead of waiting for the program's timer.
        monitor.CheckForSpots();
        QCOMPARE(monitor.state().prvColSpots.Count(), 1);
        QVERIFY(view.spotListText.contains(QStringLiteral("G4ABC/P")));

        monitor.FormQueryUnload();
        monitor.FormUnload();
        QVERIFY(EventLogMessages(folder).contains(QStringLiteral("CloseRBNConnection successful")));
        QVERIFY(QTest::qWaitFor([&server] { return !server.hasClient(); }, 5000));
    }
};

// Runs without a display: the window is replaced by a recording view, and the sockets and timers
// need only the event loop of a QCoreApplication.
QTEST_GUILESS_MAIN(TestRBNConnection)
#include "TestRBNConnection.moc"
