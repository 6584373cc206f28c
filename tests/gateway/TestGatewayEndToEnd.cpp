// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlertReader.h"
#include "rbn/RBNConnection.h"
#include "settings/INIFile.h"
#include "settings/SettingsCatalogue.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "signon/SotaSignOn.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "support/FixedClock.h"
#include "support/GatewayScenario.h"
#include "support/InMemoryPasswordStore.h"
#include "support/OidcTestProvider.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotliteAnswers.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

const QString Password = GatewayScenario::Password;

// Starts the program, lets it log in to the cluster, sends the skimmer lines and runs one pass
// (beforePass runs just before it). False when the program did not log in.
bool StartAndRunOnePass(Monitor& monitor, TelnetTestServer& rbn, const QByteArray& skimmerLines,
                        const std::function<void()>& beforePass = nullptr) {
    monitor.FormLoad(QString());
    if (!rbn.waitForLogin() ||
        !QTest::qWaitFor([&monitor] { return monitor.rbnSource().state().prvRBNLoggedIn; }, 5000))
        return false;
    rbn.send(skimmerLines);
    rbn.flush();
    QTest::qWait(200);
    if (beforePass)
        beforePass();
    monitor.tmrCheckSpots_Timer();
    return true;
}

QStringList LinesOf(const QByteArray& text) {
    return QString::fromUtf8(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList Messages(const TempAppFolder& folder) {
    QStringList messages;
    for (const QString& line : LinesOf(folder.read(QStringLiteral("TarnlightEventLog.txt"))))
        messages.append(line.mid(line.indexOf(QStringLiteral(": ")) + 2));
    return messages;
}

// A person's spot of the alerted S57QQT/P on the frequency the skimmer hears, on the SOTA API.
const QByteArray HumanSpotOfS57QQT =
    R"({"id":412500,"timeStamp":"2026-09-12T16:00:30Z","activatorCallsign":"S57QQT/P","callsign":"S51ABC",)"
    R"("comments":"tnx","frequency":14.062,"mode":"CW","summitCode":"S5/GR-001","summitName":"Triglav",)"
    R"("type":"NORMAL"})";

} // namespace

class TestGatewayEndToEnd : public QObject {
    Q_OBJECT

private slots:
    // The whole program: the settings file points it at local servers; one pass reads the
    // alerts page and the feed, takes the skimmer lines and posts the one spot that is news.
    void onePass_postsTheAlertedActivatorOnceAndNothingElse() {
        TempAppFolder folder;
        FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30))};
        TestHttpServer web;
        TelnetTestServer rbn;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        const GatewayScenario scenario(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));
        scenario.serve(web);
        const QString settings = folder.write(QStringLiteral("Tarnlight.INI"), scenario.settings(web, rbn));
        passwords.secrets.insert(SotawatchPasswordStoreKey(settings), Password);

        Monitor monitor(view, sound, passwords);
        QVERIFY(StartAndRunOnePass(monitor, rbn, scenario.skimmerLines()));

        // Exactly one post, of the alerted activator, with the comment from the template.
        const QList<TestHttpServer::Request> posts = web.requestsFor(spotlite::Path);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.at(0).body, GatewayScenario::ExpectedPost);

        // The event log tells each decision.
        const QStringList messages = Messages(folder);
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - The spot was sent successfully!")));
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - Spot not sent because the gateway sent a "
                                                 "spot for the same station 0 seconds ago (min sec for respot=15).")));
        QVERIFY(!messages.filter(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch:"))
                     .filter(QStringLiteral("G4DUP"))
                     .isEmpty());
        QVERIFY(messages.filter(QStringLiteral("M0OPT")).filter(QStringLiteral("PerformGatewayProcessing")).isEmpty());

        // The gateway spot log: the sent spot with its outcome, the duplicate with the spot it repeats,
        // and a decision line for each alert-matched spot.
        const QStringList gatewayLog = LinesOf(folder.read(QStringLiteral("GatewaySpotLog.txt")));
        QCOMPARE(gatewayLog.size(), 12);
        QVERIFY(gatewayLog.at(1).contains(QStringLiteral("G4ABC/P")));
        QCOMPARE(gatewayLog.at(2), QStringLiteral("Spot submission succeeded."));
        QCOMPARE(gatewayLog.at(3).section(u'|', 2, 5), QStringLiteral("G4ABC/P|7032.0|posted|all checks passed"));
        QCOMPARE(gatewayLog.at(4).section(u'|', 2, 5),
                 QStringLiteral("G4ABC/P|14062.0|refused|repeat within the minimum"));
        QVERIFY(gatewayLog.at(6).contains(QStringLiteral("G4DUP")));
        QCOMPARE(gatewayLog.at(7), QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch."));
        QCOMPARE(gatewayLog.at(8), QStringLiteral("This is the duplicate spot:"));
        QVERIFY(gatewayLog.at(9).contains(QStringLiteral("Loud")));
        QCOMPARE(gatewayLog.at(11).section(u'|', 2, 5), QStringLiteral("G4DUP|14062.0|refused|duplicate on Sotawatch"));
        QCOMPARE(view.gatewayDecisions, gatewayLog.filter(QRegularExpression(QStringLiteral("^DECISION\\|"))));

        // The server response log holds the one answer, the password masked.
        const QStringList responses = LinesOf(folder.read(QStringLiteral("GatewayServerResponseLog.txt")));
        QVERIFY(responses.at(1).contains(QStringLiteral("&password=********&")));

        // The spot list and the spot log show the RBN spots with the gateway's lines around them.
        QCOMPARE(view.spotListText.count(QStringLiteral("G4ABC/P")), 2);
        QVERIFY(view.spotListText.contains(QStringLiteral("G4DUP")));
        QVERIFY(!view.spotListText.contains(QStringLiteral("M0OPT")));
        const QString spotLog = QString::fromUtf8(folder.read(QStringLiteral("SOTASpotLog.txt")));
        QVERIFY(spotLog.contains(QStringLiteral("Spot submission succeeded.")));
        QVERIFY(spotLog.contains(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch.")));

        // No file of the folder holds the password but the settings store, which here is memory.
        for (const QString& name : folder.files())
            QVERIFY2(!folder.read(name).contains(Password.toUtf8()) &&
                         !folder.read(name).contains(QUrl::toPercentEncoding(Password)),
                     qPrintable(name));

        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    void restartBetweenTwoSpots_keepsTheMinimumInterval_data() {
        QTest::addColumn<bool>("sendTimesKept");
        QTest::newRow("the send times are kept") << true;
        QTest::newRow("their file is removed between the runs") << false;
    }
    // The program runs, posts a spot of G4ABC/P, and is closed; 25 seconds later it runs again and
    // a skimmer hears the activator on another band. With a minimum of 60 seconds between two
    // posts of a station, the second is not posted.
    void restartBetweenTwoSpots_keepsTheMinimumInterval() {
        QFETCH(bool, sendTimesKept);
        TempAppFolder folder;
        FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30))};
        TestHttpServer web;
        const GatewayScenario scenario(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));
        scenario.serve(web);
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        const auto run = [&](const QByteArray& skimmerLine) {
            TelnetTestServer rbn;
            const QString settings =
                folder.write(QStringLiteral("Tarnlight.INI"),
                             scenario.settings(web, rbn, {}, "GatewayMinimumSecondsBetweenSpotsOfSameStation=60\r\n"));
            passwords.secrets.insert(SotawatchPasswordStoreKey(settings), Password);
            Monitor monitor(view, sound, passwords);
            QVERIFY(StartAndRunOnePass(monitor, rbn, skimmerLine));
            monitor.FormQueryUnload();
            monitor.FormUnload();
        };

        run("DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z\r\n");
        QCOMPARE(web.requestsFor(spotlite::Path).size(), 1);
        QCOMPARE(folder.read(QStringLiteral("GatewaySendTimes.txt")), QByteArray("G4ABC|2026-12-18T10:00:30Z\r\n"));
        if (!sendTimesKept)
            QVERIFY(QFile::remove(folder.file(QStringLiteral("GatewaySendTimes.txt"))));

        clock.advanceSeconds(25);
        run("DX de DL8LAS-#:  14062.0  G4ABC/P        CW    12 dB  20 WPM  CQ      1000Z\r\n");
        QCOMPARE(web.requestsFor(spotlite::Path).size(), sendTimesKept ? 1 : 2);
        QCOMPARE(
            Messages(folder).contains(QStringLiteral("PerformGatewayProcessing - Spot not sent because the gateway "
                                                     "sent a spot for the same station 25 seconds ago (min sec for "
                                                     "respot=60).")),
            sendTimesKept);
    }

    void sotaApiSpotDuringTheDelay_stopsThePost_data() {
        QTest::addColumn<bool>("spotAppears");
        QTest::newRow("a person spots the activator during the delay") << true;
        QTest::newRow("nobody does") << false;
    }
    // The whole program with the SOTA API as its source: while the gateway waits before its final
    // check, a person's spot of the same station and frequency appears on the service. The final
    // check asks the service at once, gate or no gate, and the gateway posts nothing.
    void sotaApiSpotDuringTheDelay_stopsThePost() {
        QFETCH(bool, spotAppears);
        TempAppFolder folder;
        FixedClock clock{QDateTime(QDate(2026, 9, 12), QTime(16, 0, 30), Qt::UTC).toLocalTime()};
        TestHttpServer web;
        TelnetTestServer rbn;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        // The service's spots are those of the morning until the person's spot comes.
        const QByteArray morning = readDataFile(QStringLiteral("sotaapi/spots.json"));
        QByteArray spotsEpoch = "spots-1";
        QByteArray spots = morning;
        web.setHandler([&](const TestHttpServer::Request& request) {
            const QByteArray path = request.pathOnly();
            if (path == spotlite::Path)
                return spotlite::Accepted(request);
            if (path == SotaApiSpotReader::EpochPath)
                return TestHttpServer::Answer::page(spotsEpoch);
            if (path == SotaApiSpotReader::ListPath)
                return TestHttpServer::Answer::page(spots, "application/json");
            if (path == SotaApiAlertReader::EpochPath)
                return TestHttpServer::Answer::page("alerts-1");
            if (path == SotaApiAlertReader::ListPath)
                return TestHttpServer::Answer::page(readDataFile(QStringLiteral("sotaapi/alerts.json")),
                                                    "application/json");
            return TestHttpServer::Answer::withStatus(404);
        });
        const QString settings = folder.file(QStringLiteral("Tarnlight.INI"));
        folder.write(QStringLiteral("Tarnlight.INI"),
                     "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=G4XYZ\r\nRBNHost=127.0.0.1\r\n"
                     "RBNPort=" +
                         QByteArray::number(rbn.port()) +
                         "\r\nFilterKnownActivators=0\r\nFilterSotawatchMatchingAlert=1\r\nRBNConnectionTimeout=3\r\n"
                         "[Gateway]\r\nSotawatchLogin=G4XYZ\r\nRBNSendAllSpotsToSotawatch=1\r\n"
                         "GatewayDelayBeforeFinalDupeCheckAndSendInSeconds=2\r\nSpotliteSpotSubmitURL=" +
                         web.url(QString::fromLatin1(spotlite::Path)).toUtf8() + "\r\n[URLTemplates]\r\nSOTAAPI=" +
                         web.url(QString()).toUtf8() + "\r\nRSSFeed=http://127.0.0.1:1/RssFeed\r\n");
        passwords.secrets.insert(SotawatchPasswordStoreKey(settings), Password);

        Monitor monitor(view, sound, passwords);
        QVERIFY(StartAndRunOnePass(
            monitor, rbn, "DX de DL8LAS-#:  14062.0  S57QQT/P       CW    12 dB  20 WPM  CQ      1600Z\r\n", [&] {
                if (spotAppears)
                    QTimer::singleShot(1000, [&] {
                        spotsEpoch = "spots-2";
                        spots = "[" + HumanSpotOfS57QQT + "]";
                    });
            }));

        const QStringList messages = Messages(folder);
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - Begin delay of 2 seconds before final "
                                                 "dupe check using SOTA API")));
        QCOMPARE(web.requestsFor(spotlite::Path).size(), spotAppears ? 0 : 1);
        QCOMPARE(messages.contains(QStringLiteral("PerformGatewayProcessing - Duplicate SOTA API spot found.")),
                 spotAppears);
        // The final check asked the epoch although the gate was not due; the list only when it changed.
        QCOMPARE(web.requestsFor(SotaApiSpotReader::EpochPath).size(), 2);
        QCOMPARE(web.requestsFor(SotaApiSpotReader::ListPath).size(), spotAppears ? 2 : 1);

        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    // The same pass posting through the SOTA API: the user signed in once before this start, and
    // the program posts the one spot with the signed-in account's tokens.
    void onePass_signedIn_postsTheAlertedActivatorOnceThroughTheApi() {
        OidcTestProvider provider;
        QVERIFY2(provider.started(), qPrintable(provider.startError()));
        TempAppFolder folder;
        FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30))};
        TestHttpServer web;
        TelnetTestServer rbn;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        const GatewayScenario scenario(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));
        scenario.serve(web);
        const QString settings = folder.write(QStringLiteral("Tarnlight.INI"), scenario.settings(web, rbn));
        // No Sotawatch login: the SOTA sign-in is what posts.
        QVERIFY(WriteINIValues(settings, {{QStringLiteral("Gateway"), QStringLiteral("SotawatchLogin"), QString()},
                                          {QStringLiteral("Gateway"), QStringLiteral("SpotPostingVia"), QStringLiteral("0")},
                                          {QStringLiteral("Gateway"), QStringLiteral("SOTAClientID"),
                                           QString::fromLatin1(OidcTestProvider::ClientId)},
                                          {QStringLiteral("URLTemplates"), QStringLiteral("SOTAAPI"), provider.issuer()},
                                          {QStringLiteral("URLTemplates"), QStringLiteral("SOTASSO"), provider.issuer()}}));
        {
            SotaSignOn earlierRun(passwords);
            QString error;
            QVERIFY(earlierRun.Configure(provider.issuer(), OidcTestProvider::ClientId, settings, 10, error));
            QCOMPARE(provider.signIn(earlierRun, view), QString());
        }

        Monitor monitor(view, sound, passwords);
        monitor.FormLoad(QString());
        QCOMPARE(monitor.signOn().state(), SotaSignOn::State::SignedIn);
        QVERIFY(rbn.waitForLogin());
        QVERIFY(QTest::qWaitFor([&monitor] { return monitor.rbnSource().state().prvRBNLoggedIn; }, 5000));
        rbn.send(scenario.skimmerLines());
        rbn.flush();
        QTest::qWait(200);
        monitor.tmrCheckSpots_Timer();

        const QJsonArray posts = provider.posts();
        QCOMPARE(posts.size(), 1);
        const QJsonObject post = posts.at(0).toObject();
        QVERIFY(post.value(QLatin1String("tokenValid")).toBool());
        QVERIFY(post.value(QLatin1String("authorization")).toString().startsWith(QStringLiteral("Bearer ")));
        QVERIFY(!post.value(QLatin1String("idToken")).toString().isEmpty());
        QCOMPARE(post.value(QLatin1String("contentType")).toString(), QStringLiteral("application/json"));
        QCOMPARE(OidcTestProvider::BodyOf(post),
                 OidcTestProvider::ExpectedSpotBody(QStringLiteral("CQ CQ at 22 wpm. S/N=18 dB at EA5XX {Via Cairnlink}")));
        QVERIFY(Messages(folder).contains(QStringLiteral("PerformGatewayProcessing - The spot was sent successfully!")));
        QCOMPARE(LinesOf(folder.read(QStringLiteral("GatewaySpotLog.txt"))).at(2),
                 QStringLiteral("Spot submission succeeded."));

        // Closing saves the settings: the sign-in stays in the secret store, no token in a file.
        monitor.FormQueryUnload();
        monitor.FormUnload();
        const QString refreshToken = passwords.secrets.value(QStringLiteral("SOTARefreshToken ") +
                                                             QDir(folder.path()).absolutePath());
        QVERIFY(!refreshToken.isEmpty());
        const QString bearer = post.value(QLatin1String("authorization")).toString().mid(7);
        for (const QString& name : folder.files())
            for (const QString& token : {refreshToken, bearer, post.value(QLatin1String("idToken")).toString()})
                QVERIFY2(!folder.read(name).contains(token.toUtf8()), qPrintable(name));
        QVERIFY(folder.read(QStringLiteral("Tarnlight.INI")).contains("SpotPostingVia=0"));
    }
};

QTEST_GUILESS_MAIN(TestGatewayEndToEnd)
#include "TestGatewayEndToEnd.moc"
