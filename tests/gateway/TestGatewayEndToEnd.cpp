#include "settings/SettingsCatalogue.h"
#include "signon/SotaSignOn.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/OidcTestProvider.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotliteAnswers.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

const QString Password = QStringLiteral("Top&Secret=1");

// One alert of the Sotawatch alerts page.
QByteArray AlertRow(const QByteArray& time, const QByteArray& call, const QByteArray& summit,
                    const QByteArray& comment) {
    return "<table class=\"spots\">\n  <tr onMouseOver=\"return overlib('<strong>Operator:</strong> Op<br><strong>"
           "Summit:</strong> Hill, 900m, 10 points.', CAPTION, '" +
           summit + "');\" onMouseOut=\"return nd();\">\n    <td class=\"alertTime\">" + time +
           "</td>\n    <td class=\"alertCall\">" + call + " on <a href=\"/summits.php?summit=" + summit + "\">" +
           summit +
           "</a></td>\n    <td class=\"alertFreq\">7.032-cw, 14.062-cw</td>\n  </tr>\n"
           "  <tr class=\"alertText\"><th colspan=\"3\"><span class=\"comment\">" +
           comment + "</span> <span class=\"poster\">(Posted by " + call + ")</span></th></tr>\n</table>\n";
}

const QByteArray AlertsPage = "<!DOCTYPE html>\n<html>\n<body>\n"
                              "<h2><span class=\"alertDate\">Friday 18th December 2026</span></h2>\n" +
                              AlertRow("09:30", "G4ABC/P", "G/LD-003", "QRV from the summit cairn") +
                              AlertRow("09:40", "M0OPT", "G/LD-010", "No RBN spots please: NoCairnlink") +
                              AlertRow("09:45", "G4DUP", "G/SP-004", "Sunny") + "</body>\n</html>\n";

// The feed already shows G4DUP on the frequency the skimmers will hear.
const QByteArray Feed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n<channel>\n"
                        "<lastBuildDate>Fri, 18 Dec 2026 09:59:00 GMT</lastBuildDate>\n"
                        "<item>\n<title>G4DUP on G/SP-004 - 14.062 cw</title>\n"
                        "<pubDate>Fri, 18 Dec 2026 09:58:00 GMT</pubDate>\n"
                        "<description>Loud. Posted by M0XYZ</description>\n</item>\n"
                        "<item>\n<title>OK1ABC on OK/US-001 - 3.560 cw</title>\n"
                        "<pubDate>Fri, 18 Dec 2026 09:55:00 GMT</pubDate>\n"
                        "<description>CQ. Posted by OK1XYZ</description>\n</item>\n"
                        "</channel>\n</rss>\n";

// What the skimmers hear: the alerted activator twice, on two bands, an opted-out activator and
// the activator already spotted on Sotawatch.
const QByteArray SkimmerLines = "DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z\r\n"
                                "DX de DL8LAS-#:  14062.0  G4ABC/P        CW    12 dB  20 WPM  CQ      1000Z\r\n"
                                "DX de EA5XX-#:    7034.0  M0OPT          CW    15 dB  18 WPM  CQ      1000Z\r\n"
                                "DX de DL8LAS-#:  14062.0  G4DUP          CW    20 dB  25 WPM  CQ      1000Z\r\n";

QStringList LinesOf(const QByteArray& text) {
    return QString::fromUtf8(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList Messages(const TempAppFolder& folder) {
    QStringList messages;
    for (const QString& line : LinesOf(folder.read(QStringLiteral("TarnlightEventLog.txt"))))
        messages.append(line.mid(line.indexOf(QStringLiteral(": ")) + 2));
    return messages;
}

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
        web.setHandler([](const TestHttpServer::Request& request) {
            if (request.pathOnly() == spotlite::Path)
                return spotlite::Accepted(request);
            return request.pathOnly() == "/alerts.php" ? TestHttpServer::Answer::page(AlertsPage)
                                                       : TestHttpServer::Answer::page(Feed, "application/rss+xml");
        });
        const QString settings = folder.file(QStringLiteral("Tarnlight.INI"));
        folder.write(
            QStringLiteral("Tarnlight.INI"),
            "[General]\r\nSotawatchSource=1\r\nEnableLogging1=1\r\nLogFile1=SOTASpotLog.txt\r\nEnableLogging2=0\r\n"
            "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=G4XYZ\r\n"
            "RBNHost=127.0.0.1\r\nRBNPort=" +
                QByteArray::number(rbn.port()) +
                "\r\nFilterKnownActivators=0\r\nFilterSotawatchMatchingAlert=1\r\nRBNConnectionTimeout=3\r\n"
                "[Gateway]\r\nSotawatchLogin=G4XYZ\r\nRBNSendAllSpotsToSotawatch=1\r\n"
                "SpotliteSpotSubmitURL=" +
                web.url(QString::fromLatin1(spotlite::Path)).toUtf8() +
                "\r\n"
                "[URLTemplates]\r\nSOTAAPI=http://127.0.0.1:1\r\nSotawatchAlerts=" +
                web.url(QStringLiteral("/alerts.php")).toUtf8() +
                "\r\nRSSFeed=" + web.url(QStringLiteral("/RssFeed")).toUtf8() + "\r\n");
        passwords.secrets.insert(SotawatchPasswordStoreKey(settings), Password);

        Monitor monitor(view, sound, passwords);
        monitor.FormLoad(QString());
        QVERIFY(rbn.waitForLogin());
        QVERIFY(QTest::qWaitFor([&monitor] { return monitor.state().prvRBNLoggedIn; }, 5000));
        rbn.send(SkimmerLines);
        rbn.flush();
        QTest::qWait(200);
        monitor.tmrCheckSpots_Timer();

        // Exactly one post, of the alerted activator, with the comment from the template.
        const QList<TestHttpServer::Request> posts = web.requestsFor(spotlite::Path);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(
            posts.at(0).body,
            QByteArray("actCallsign=G4ABC%2FP&assoc=G&summit=LD%2D003&freq=7%2E032&mode=cw&callsign=G4XYZ"
                       "&password=Top%26Secret%3D1&submit=SPOT!"
                       "&comments=CQ%20CQ%20at%2022%20wpm%2E%20S%2FN%3D18%20dB%20at%20EA5XX%20%7BVia%20Cairnlink%7D"));

        // The event log tells each decision.
        const QStringList messages = Messages(folder);
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - The spot was sent successfully!")));
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - Spot not sent because the gateway sent a "
                                                 "spot for the same station 0 seconds ago (min sec for respot=15).")));
        QVERIFY(!messages.filter(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch:"))
                     .filter(QStringLiteral("G4DUP"))
                     .isEmpty());
        QVERIFY(messages.filter(QStringLiteral("M0OPT")).filter(QStringLiteral("PerformGatewayProcessing")).isEmpty());

        // The gateway spot log: the sent spot with its outcome, the duplicate with the spot it repeats.
        const QStringList gatewayLog = LinesOf(folder.read(QStringLiteral("GatewaySpotLog.txt")));
        QCOMPARE(gatewayLog.size(), 9);
        QVERIFY(gatewayLog.at(1).contains(QStringLiteral("G4ABC/P")));
        QCOMPARE(gatewayLog.at(2), QStringLiteral("Spot submission succeeded."));
        QVERIFY(gatewayLog.at(4).contains(QStringLiteral("G4DUP")));
        QCOMPARE(gatewayLog.at(5), QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch."));
        QCOMPARE(gatewayLog.at(6), QStringLiteral("This is the duplicate spot:"));
        QVERIFY(gatewayLog.at(7).contains(QStringLiteral("Loud")));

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
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QVERIFY2(!folder.read(name).contains(Password.toUtf8()) &&
                         !folder.read(name).contains(QUrl::toPercentEncoding(Password)),
                     qPrintable(name));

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
        web.setHandler([](const TestHttpServer::Request& request) {
            return request.pathOnly() == "/alerts.php" ? TestHttpServer::Answer::page(AlertsPage)
                                                       : TestHttpServer::Answer::page(Feed, "application/rss+xml");
        });
        const QString settings = folder.file(QStringLiteral("Tarnlight.INI"));
        folder.write(QStringLiteral("Tarnlight.INI"),
                     "[General]\r\nSotawatchSource=1\r\nEnableLogging1=0\r\nEnableLogging2=0\r\n"
                     "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=G4XYZ\r\n"
                     "RBNHost=127.0.0.1\r\nRBNPort=" +
                         QByteArray::number(rbn.port()) +
                         "\r\nFilterKnownActivators=0\r\nFilterSotawatchMatchingAlert=1\r\nRBNConnectionTimeout=3\r\n"
                         "[Gateway]\r\nSpotPostingVia=0\r\nSOTAClientID=" +
                         QByteArray(OidcTestProvider::ClientId) +
                         "\r\nRBNSendAllSpotsToSotawatch=1\r\n"
                         "[URLTemplates]\r\nSOTAAPI=" +
                         provider.issuer().toUtf8() + "\r\nSOTASSO=" + provider.issuer().toUtf8() +
                         "\r\nSotawatchAlerts=" + web.url(QStringLiteral("/alerts.php")).toUtf8() +
                         "\r\nRSSFeed=" + web.url(QStringLiteral("/RssFeed")).toUtf8() + "\r\n");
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
        QVERIFY(QTest::qWaitFor([&monitor] { return monitor.state().prvRBNLoggedIn; }, 5000));
        rbn.send(SkimmerLines);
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
        QCOMPARE(QJsonDocument::fromJson(post.value(QLatin1String("body")).toString().toUtf8()).object(),
                 QJsonObject({{QStringLiteral("callsign"), QStringLiteral("G4TST")},
                              {QStringLiteral("activatorCallsign"), QStringLiteral("G4ABC/P")},
                              {QStringLiteral("associationCode"), QStringLiteral("G")},
                              {QStringLiteral("summitCode"), QStringLiteral("LD-003")},
                              {QStringLiteral("frequency"), QStringLiteral("7.032")},
                              {QStringLiteral("mode"), QStringLiteral("cw")},
                              {QStringLiteral("type"), QStringLiteral("NORMAL")},
                              {QStringLiteral("comments"),
                               QStringLiteral("CQ CQ at 22 wpm. S/N=18 dB at EA5XX {Via Cairnlink}")}}));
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
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            for (const QString& token : {refreshToken, bearer, post.value(QLatin1String("idToken")).toString()})
                QVERIFY2(!folder.read(name).contains(token.toUtf8()), qPrintable(name));
        QVERIFY(folder.read(QStringLiteral("Tarnlight.INI")).contains("SpotPostingVia=0"));
    }
};

QTEST_GUILESS_MAIN(TestGatewayEndToEnd)
#include "TestGatewayEndToEnd.moc"
