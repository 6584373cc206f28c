// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsCatalogue.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "support/FixedClock.h"
#include "support/GatewayScenario.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotliteAnswers.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QRegularExpression>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Skimmer lines of the FT8/FT4 feed: no speed field, the S/N often below 0, a locator or nothing
// where the speed stands on the CW feed.
const QByteArray FT8LineOfG4ABC = "DX de OH8XAT-#:  14074.0  G4ABC/P        FT8  -12 dB  IO84       CQ      1000Z\r\n";
const QByteArray FT4LineOfG4DUP = "DX de DK9IP-#:   10140.0  G4DUP          FT4    3 dB             CQ      1000Z\r\n";
// A line of the CW feed.
const QByteArray CWLineOfG4ABC = "DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z\r\n";

const QString CWLabel = QStringLiteral("lblNoConnectionToRBN");
const QString DigitalLabel = QStringLiteral("lblNoConnectionToRBNDigital");
// What the FT8/FT4 feed's own lines in the event log begin with.
const QString DigitalLog = QStringLiteral("RBN FT8/FT4 feed: ");

// The whole program with both RBN feeds on, each on its own cluster on 127.0.0.1 unless the FT8/FT4
// feed is pointed at the CW feed's, the alerts page, the feed and Spotlite on a local web server
// with the gateway on (see GatewayScenario), the clock half a minute after the skimmers heard the
// activators.
struct TwoFeeds {
    // Where the FT8/FT4 feed points; Alone: at its own cluster, with the CW feed off.
    enum class Digital { OwnCluster, CWCluster, Nowhere, Alone };

    TempAppFolder folder;
    FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30))};
    TestHttpServer web;
    TelnetTestServer cw;
    TelnetTestServer digital;
    RecordingMonitorView view;
    RecordingSoundPlayer sound;
    InMemoryPasswordStore passwords;
    const GatewayScenario scenario{QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC)};

    explicit TwoFeeds(const QByteArray& gateway = {}, Digital at = Digital::OwnCluster) : m_at(at) {
        scenario.serve(web);
        QByteArray ini = scenario.settings(web, cw, {}, gateway);
        const quint16 digitalPort = at == Digital::CWCluster ? cw.port()
                                    : at == Digital::Nowhere ? TelnetTestServer::RefusedPort()
                                                             : digital.port();
        if (at == Digital::Alone)
            ini.replace("RBNSpotsEnabled=1", "RBNSpotsEnabled=0");
        ini.replace("[ReverseBeaconNetwork]\r\n",
                    "[ReverseBeaconNetwork]\r\nRBNDigitalSpotsEnabled=1\r\nRBNDigitalPort=" +
                        QByteArray::number(digitalPort) + "\r\n");
        const QString settings = folder.write(QStringLiteral("Tarnlight.INI"), ini);
        passwords.secrets.insert(SotawatchPasswordStoreKey(settings), GatewayScenario::Password);
    }

    // Starts the program and lets the feeds log in; false when one did not.
    bool start(Monitor& monitor) {
        monitor.FormLoad(QString());
        const bool digitalOwnCluster = m_at == Digital::OwnCluster || m_at == Digital::Alone;
        const bool loggedIn =
            (m_at == Digital::Alone || cw.waitForLogin()) && (!digitalOwnCluster || digital.waitForLogin());
        QTest::qWait(200);
        return loggedIn;
    }
    // Sends the lines, lets them arrive and runs one pass.
    void pass(Monitor& monitor, TelnetTestServer& server, const QByteArray& lines) {
        server.send(lines);
        server.flush();
        QTest::qWait(200);
        monitor.tmrCheckSpots_Timer();
    }

    QStringList log() const { return EventLogMessages(folder); }
    // The spot list's lines of a station (the feed lists G4DUP too, on another frequency).
    QStringList spotListLines(const QString& station, const QString& mhz) const {
        return view.spotListText.split(u'\n').filter(station).filter(mhz);
    }
    // The spot of the list with this station and frequency, as the window state holds it.
    static SpotPtr listed(Monitor& monitor, const QString& station, float mhz) {
        for (const SpotPtr& spot : monitor.state().prvColSpots)
            if (spot->Station == station && qFuzzyCompare(spot->FrequencyInMhz, mhz))
                return spot;
        return nullptr;
    }
    QList<TestHttpServer::Request> posts() const { return web.requestsFor(spotlite::Path); }
    QStringList decisions() const {
        QStringList lines = QString::fromUtf8(folder.read(QStringLiteral("GatewaySpotLog.txt")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                .filter(QStringLiteral("DECISION|"));
        for (QString& line : lines)
            line = line.section(u'|', 2, 5);
        return lines;
    }

private:
    const Digital m_at;
};

} // namespace

class TestDigitalRBNFeed : public QObject {
    Q_OBJECT

private slots:
    void ft8Spot_isListedLoggedMatchedAndSentOnlyWithItsBox_data() {
        QTest::addColumn<QByteArray>("gateway");
        QTest::newRow("FT8/FT4 spots not sent") << QByteArray();
        QTest::newRow("FT8/FT4 spots sent") << QByteArray("PostDigitalRBNSpots=1\r\n");
    }
    void ft8Spot_isListedLoggedMatchedAndSentOnlyWithItsBox() {
        QFETCH(QByteArray, gateway);
        TwoFeeds f(gateway);
        Monitor monitor(f.view, f.sound, f.passwords);
        QVERIFY(f.start(monitor));
        f.pass(monitor, f.digital, FT8LineOfG4ABC);

        // Listed once, with the summit of its alert, the mode and the S/N from the line.
        const QStringList listed = f.spotListLines(QStringLiteral("G4ABC/P"), QStringLiteral("14.074"));
        QCOMPARE(listed.size(), 1);
        for (const char* shown : {"G/LD-003", "FT8", "-12 dB"})
            QVERIFY2(listed.at(0).contains(QLatin1String(shown)), shown);
        const QString spotLog = QString::fromUtf8(f.folder.read(QStringLiteral("SOTASpotLog.txt")));
        QVERIFY(spotLog.contains(QStringLiteral("G4ABC/P")) && spotLog.contains(QStringLiteral("FT8")));
        QVERIFY(!f.log().filter(QStringLiteral("ParseReverseBeaconSpots - Alert-matched spot received:")).isEmpty());
        const SpotPtr spot = TwoFeeds::listed(monitor, QStringLiteral("G4ABC/P"), 14.074f);
        QVERIFY(spot && spot->Origin == SpotOrigin::RBNDigital && spot->IsMatchedToAlert);
        QCOMPARE(spot->Speed, 0.0f);
        QCOMPARE(spot->SignalToNoiseRatio, -12.0f);

        // Each feed logs in under its own name, to its own port.
        const QString opened = QStringLiteral("OpenRBNConnection Successful, Host=127.0.0.1 Port=");
        QVERIFY(
            f.log().filter(QRegularExpression(QStringLiteral("^") + opened + QString::number(f.cw.port()))).size() ==
            1);
        QCOMPARE(f.log().filter(DigitalLog + opened + QString::number(f.digital.port())).size(), 1);
        QVERIFY(!f.view.isVisible(CWLabel) && !f.view.isVisible(DigitalLabel));

        if (gateway.isEmpty()) {
            QCOMPARE(f.posts().size(), 0);
            QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC/P|14074.0|refused|FT8/FT4 spots not sent")});
        } else {
            QCOMPARE(f.posts().size(), 1);
            const QByteArray body = f.posts().at(0).body;
            QCOMPARE(spotlite::FormValue(body, "mode"), QStringLiteral("data"));
            QCOMPARE(spotlite::FormValue(body, "comments"), QStringLiteral("FT8 at -12 dB {Via Cairnlink}"));
            QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC/P|14074.0|posted|all checks passed")});
        }
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    // With the CW feed off, the alerts are still read for the FT8/FT4 feed's spots.
    void ft8FeedAlone_hasItsSpotsMatchedToAlerts() {
        TwoFeeds f({}, TwoFeeds::Digital::Alone);
        Monitor monitor(f.view, f.sound, f.passwords);
        QVERIFY(f.start(monitor));
        f.pass(monitor, f.digital, FT8LineOfG4ABC);

        QCOMPARE(f.cw.connections(), 0);
        const SpotPtr spot = TwoFeeds::listed(monitor, QStringLiteral("G4ABC/P"), 14.074f);
        QVERIFY(spot && spot->IsMatchedToAlert);
        QCOMPARE(spot->SummitDesignator, QStringLiteral("G/LD-003"));
        QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC/P|14074.0|refused|FT8/FT4 spots not sent")});
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    // Both feeds on one host and port would read each line twice: the FT8/FT4 feed stays closed,
    // the CW feed takes every line once, and the event log says why, once.
    void bothFeedsOnOneHostAndPort_eachLineIsTakenOnce() {
        TwoFeeds f({}, TwoFeeds::Digital::CWCluster);
        Monitor monitor(f.view, f.sound, f.passwords);
        QVERIFY(f.start(monitor));
        f.pass(monitor, f.cw, CWLineOfG4ABC + FT4LineOfG4DUP);
        monitor.tmrCheckSpots_Timer();

        QCOMPARE(f.cw.connections(), 1);
        QCOMPARE(f.digital.connections(), 0);
        QCOMPARE(f.spotListLines(QStringLiteral("G4ABC/P"), QStringLiteral("7.032")).size(), 1);
        QCOMPARE(f.spotListLines(QStringLiteral("G4DUP"), QStringLiteral("10.14")).size(), 1);
        const SpotPtr ft4 = TwoFeeds::listed(monitor, QStringLiteral("G4DUP"), 10.14f);
        QVERIFY(ft4 && ft4->Origin == SpotOrigin::RBN);
        QCOMPARE(f.log().filter(DigitalLog).size(), 1);
        QCOMPARE(f.log().filter(DigitalLog).at(0),
                 DigitalLog + QStringLiteral("Not opened: its host and port, 127.0.0.1 port ") +
                     QString::number(f.cw.port()) + QStringLiteral(", are the CW feed's, which takes their lines"));
        QVERIFY(!f.view.isVisible(DigitalLabel));
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    void oneFeedRefusesTheLogin_theOtherGoesOn_data() {
        QTest::addColumn<bool>("cwRefuses");
        QTest::newRow("the CW cluster refuses") << true;
        QTest::newRow("the FT8/FT4 cluster refuses") << false;
    }
    void oneFeedRefusesTheLogin_theOtherGoesOn() {
        QFETCH(bool, cwRefuses);
        TwoFeeds f;
        TelnetTestServer& refusing = cwRefuses ? f.cw : f.digital;
        TelnetTestServer& working = cwRefuses ? f.digital : f.cw;
        refusing.afterLogin = "Login refused\r\n";
        Monitor monitor(f.view, f.sound, f.passwords);
        QVERIFY(f.start(monitor));
        refusing.closeClient();
        QVERIFY(QTest::qWaitFor([&] { return f.log().filter(QStringLiteral("WinsockArray_Close(0)")).size() == 1; }));
        f.pass(monitor, working, cwRefuses ? FT4LineOfG4DUP : CWLineOfG4ABC);

        // The refusing feed shows its own label and writes its own lines; the other goes on.
        const QString refused = cwRefuses ? CWLabel : DigitalLabel;
        const QString other = cwRefuses ? DigitalLabel : CWLabel;
        QVERIFY(f.view.isVisible(refused));
        QVERIFY(!f.view.isVisible(other));
        QVERIFY(f.view.texts.value(refused).startsWith(
            cwRefuses ? QStringLiteral("No Connection to Reverse Beacon Network - next attempt at ")
                      : QStringLiteral("No Connection to Reverse Beacon Network (FT8/FT4) - next attempt at ")));
        QCOMPARE(f.log().filter(QStringLiteral("WinsockArray_Close(0)")),
                 QStringList{(cwRefuses ? QString() : DigitalLog) + QStringLiteral("WinsockArray_Close(0) State=8")});
        QCOMPARE(cwRefuses ? f.spotListLines(QStringLiteral("G4DUP"), QStringLiteral("10.14")).size()
                           : f.spotListLines(QStringLiteral("G4ABC/P"), QStringLiteral("7.032")).size(),
                 1);
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    // Reload Spot List waits for the CW feed's connection only: the FT8/FT4 feed failing again and
    // again keeps it from nobody.
    void ft8FeedDown_reloadSpotListStaysTheCWFeeds() {
        TwoFeeds f({}, TwoFeeds::Digital::Nowhere);
        Monitor monitor(f.view, f.sound, f.passwords);
        QVERIFY(f.start(monitor));
        f.clock.advanceSeconds(10);
        f.pass(monitor, f.cw, CWLineOfG4ABC);

        QCOMPARE(f.log().filter(DigitalLog + QStringLiteral("OpenRBNConnection NOT Successful")).size(), 2);
        QVERIFY(f.view.isEnabled(QStringLiteral("cmdReloadSpotList")));
        QVERIFY(f.view.isVisible(DigitalLabel) && !f.view.isVisible(CWLabel));
        QCOMPARE(f.spotListLines(QStringLiteral("G4ABC/P"), QStringLiteral("7.032")).size(), 1);
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    // A CW line on the FT8/FT4 feed is that feed's spot, read as its line says, taken once.
    void ft8FeedSendsACWLine_itIsThatFeedsSpotTakenOnce() {
        TwoFeeds f;
        Monitor monitor(f.view, f.sound, f.passwords);
        QVERIFY(f.start(monitor));
        f.pass(monitor, f.digital, CWLineOfG4ABC);
        monitor.tmrCheckSpots_Timer();

        const QStringList listed = f.spotListLines(QStringLiteral("G4ABC/P"), QStringLiteral("7.032"));
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed.at(0).contains(QStringLiteral(" CW ")));
        const SpotPtr spot = TwoFeeds::listed(monitor, QStringLiteral("G4ABC/P"), 7.032f);
        QVERIFY(spot && spot->Origin == SpotOrigin::RBNDigital);
        QCOMPARE(spot->Speed, 22.0f);
        const QString spotLog = QString::fromUtf8(f.folder.read(QStringLiteral("SOTASpotLog.txt")));
        QCOMPARE(spotLog.count(QStringLiteral("G4ABC/P")), 1);
        // A CW spot for the gateway, whichever feed brought it.
        QCOMPARE(f.posts().size(), 1);
        QCOMPARE(spotlite::FormValue(f.posts().at(0).body, "mode"), QStringLiteral("cw"));
        QCOMPARE(spotlite::FormValue(f.posts().at(0).body, "comments"),
                 QStringLiteral("CQ CQ at 22 wpm. S/N=18 dB at EA5XX {Via Cairnlink}"));
        QVERIFY(!f.view.isVisible(CWLabel) && !f.view.isVisible(DigitalLabel));
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }
};

QTEST_GUILESS_MAIN(TestDigitalRBNFeed)
#include "TestDigitalRBNFeed.moc"
