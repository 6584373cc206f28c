// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlertReader.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/SotawatchSpotSource.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {

// The tests run whole Monitor passes against a local HTTP server that plays the SOTA API, with
// answers from the sotaapi data folder. Each API has an epoch page and a list page: a pass asks
// for the epoch and fetches the list only when the epoch has changed. The tests therefore change
// both answers, move the fixed clock on and run a pass by hand, then look at the collections, the
// recorded view, the request counts and the log files.
QByteArray Fixture(const QString& name) {
    return readDataFile(QStringLiteral("sotaapi/") + name);
}

// The list pages are served as JSON; the epoch pages are plain text and use Answer::page directly.
Answer Json(const QByteArray& body) {
    return Answer::page(body, "application/json");
}

// A Monitor with its own routines whose settings file names no Sotawatch source, only where the
// SOTA API is (a local server with the fixture's spots and alerts) and the RBN callsign.
struct ApiCycle {
    TempAppFolder folder;
    FixedClock clock;
    TestHttpServer server;
    RecordingMonitorView view;
    RecordingSoundPlayer sound;
    InMemoryPasswordStore passwords;
    // Declared last so that the clock is fixed and the server exists before the Monitor is built,
    // and so that it is destroyed before them.
    Monitor monitor{view, sound, passwords};

    // The time is given in UTC and converted to local time, so the tests give the same result in
    // any time zone. The date is the day of the alert that a later test looks for.
    explicit ApiCycle(const QTime& utcNow, const QByteArray& moreSettings = QByteArray())
        : clock(QDateTime(QDate(2026, 9, 12), utcNow, Qt::UTC).toLocalTime()) {
        // The answers must be in place before FormLoad, which already reads the spots. The epoch
        // text has no meaning beyond being equal to or different from the last one.
        server.setAnswer(SotaApiSpotReader::EpochPath, Answer::page("spots-1"));
        server.setAnswer(SotaApiSpotReader::ListPath, Json(Fixture(QStringLiteral("spots.json"))));
        server.setAnswer(SotaApiAlertReader::EpochPath, Answer::page("alerts-1"));
        server.setAnswer(SotaApiAlertReader::ListPath, Json(Fixture(QStringLiteral("alerts.json"))));
        // The extra settings follow the URLTemplates section, so they have to open with a section
        // header of their own, as the filter test does with [General]. The RBN and the RSS feed
        // point at port 1 of this machine, which keeps the tests off the network.
        folder.write(QStringLiteral("Tarnlight.INI"),
                     ("[ReverseBeaconNetwork]\r\nRBNCallsign=G4ABC\r\nRBNHost=127.0.0.1\r\nRBNPort=1\r\n"
                      "[URLTemplates]\r\nSOTAAPI=" +
                      server.url(QString()) + "\r\nRSSFeed=http://127.0.0.1:1/RssFeed\r\n")
                             .toUtf8() +
                         moreSettings);
        monitor.FormLoad(QString());
        monitor.controls().chkReverseBeaconSpotsEnabled = 1;
    }
    void pass() { monitor.tmrCheckSpots_Timer(); }
    // A new epoch with this list of spots, asked for at the next pass a minute later.
    void changeSpots(const QJsonArray& list) {
        // A random epoch differs from every earlier one, so this helper can be called repeatedly
        // and the list is fetched each time.
        server.setAnswer(SotaApiSpotReader::EpochPath,
                         Answer::page(QUuid::createUuid().toByteArray(QUuid::WithoutBraces)));
        server.setAnswer(SotaApiSpotReader::ListPath, Json(QJsonDocument(list).toJson()));
        // Without the minute the pass would not ask for the epoch again, and the new list would go
        // unnoticed.
        clock.advanceSeconds(60);
        pass();
    }
    // Counts from the start of the server, not per pass, so the expected numbers in the tests are
    // running totals.
    qsizetype asked(const char* path) const { return server.requestsFor(path).size(); }
    // The alerts announced on the service (the rest were made from self-spots).
    int announcedAlerts() {
        // colAlerts holds both kinds, so its own count would not tell how many came from the
        // service.
        int count = 0;
        for (const SOTAAlertPtr& alert : monitor.state().colAlerts)
            count += alert->IsSelfSpotAlert ? 0 : 1;
        return count;
    }
};

} // namespace

class TestSotaApiCycle : public QObject {
    Q_OBJECT

private slots:
    void firstStart_readsSpotsAndAlertsFromTheApi() {
        ApiCycle cycle(QTime(10, 0));
        // The settings file names no source, so this checks the built-in choice.
        QCOMPARE(cycle.monitor.controls().optSotawatchSource.value(), int(SotawatchSource::SOTAAPI));
        QCOMPARE(cycle.monitor.state().prvColSpots.Count(), 11);
        QVERIFY(cycle.view.spotListText.contains(QStringLiteral("EA2/DL9QZK/P")));
        QCOMPARE(cycle.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("412367"));

        // The first pass follows at once: the spots are not asked for again, the alerts are read.
        cycle.pass();
        QCOMPARE(cycle.asked(SotaApiSpotReader::EpochPath), 1);
        QCOMPARE(cycle.asked(SotaApiSpotReader::ListPath), 1);
        QCOMPARE(cycle.asked(SotaApiAlertReader::ListPath), 1);
        QCOMPARE(cycle.announcedAlerts(), 24);
        QVERIFY(!cycle.view.isVisible(QStringLiteral("lblNoSotawatchConnection"), true));
        // Spot and alert requests alike must identify the program with the callsign from
        // RBNCallsign.
        for (const TestHttpServer::Request& request : cycle.server.requests())
            QCOMPARE(request.header("User-Agent"), SotaApiUserAgent(QStringLiteral("G4ABC")).toUtf8());

        // A minute later the epoch is asked again; unchanged, it brings no list and no new spot.
        cycle.clock.advanceSeconds(60);
        cycle.pass();
        // The totals show the saving: the epoch goes from 1 to 2 requests while the list stays at
        // 1.
        QCOMPARE(cycle.asked(SotaApiSpotReader::EpochPath), 2);
        QCOMPARE(cycle.asked(SotaApiSpotReader::ListPath), 1);
        QCOMPARE(cycle.monitor.state().prvColSpots.Count(), 11);
    }

    void selfSpotOnTheApi_replacesTheActivatorsAlert_data() {
        // Only the JSON fields that differ between the rows; the test splices them into the common
        // part of the spot.
        QTest::addColumn<QByteArray>("spot");
        QTest::addColumn<QString>("newAlert");
        // The expected time 16:01:00 is that of the pass, the 16:00 start plus 60 seconds, and not
        // the spot's own 15:59:30.
        QTest::newRow("self-spot") << QByteArray(R"("comments":"QRV early","frequency":14.062,"mode":"CW","type":null)")
                                   << QStringLiteral("Sep 12 2026 16:01:00_S57QQT_S5/GR-001_!SPOT_ALERT!");
        // The activator ends the activation (no frequency, no mode): no alert takes the old one's place.
        QTest::newRow("QRT spot") << QByteArray(R"("comments":"tnx all","frequency":null,"mode":"","type":"QRT")")
                                  << QString();
    }
    void selfSpotOnTheApi_replacesTheActivatorsAlert() {
        QFETCH(QByteArray, spot);
        QFETCH(QString, newAlert);
        ApiCycle cycle(QTime(16, 0));
        // The first pass reads the alerts, so the 17:00 one is there to be replaced. At 16:00 it
        // still lies an hour ahead.
        cycle.pass();
        const QString alertKey = QStringLiteral("2026-09-12 17:00:00_S57QQT_S5/GR-001_");
        QVERIFY(cycle.monitor.state().colAlerts.Contains(alertKey));

        // The epoch must differ from "spots-1", or the new list would never be fetched.
        cycle.server.setAnswer(SotaApiSpotReader::EpochPath, Answer::page("spots-2"));
        cycle.server.setAnswer(
            SotaApiSpotReader::ListPath,
            Json(R"([{"id":412400,"timeStamp":"2026-09-12T15:59:30Z","activatorCallsign":"S57QQT/P",)"
                 R"("callsign":"S57QQT","summitCode":"S5/GR-001","summitName":"Triglav",)" +
                 spot + "}]"));
        cycle.clock.advanceSeconds(60);
        cycle.pass();
        // Makes sure the spot itself was read, so that a failure below points at the alert
        // handling.
        QCOMPARE(cycle.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("412400"));
        const AlertCollection& alerts = cycle.monitor.state().colAlerts;
        QVERIFY(!alerts.Contains(alertKey));
        QStringList alertsOfTheActivator;
        // Collects by base callsign, since the spot came from S57QQT/P. Comparing the whole list
        // also catches a second alert left beside the new one.
        for (const SOTAAlertPtr& alert : alerts)
            if (alert->stationBaseCallsign == u"S57QQT")
                alertsOfTheActivator.append(alert->ID);
        QCOMPARE(alertsOfTheActivator, newAlert.isEmpty() ? QStringList() : QStringList{newAlert});
        if (!newAlert.isEmpty())
            QCOMPARE(alerts.Item(1)->ID, newAlert);
        // The removal of the old alert is logged in both rows, also where no new one follows.
        QVERIFY(cycle.folder.read(QStringLiteral("SOTAAlertModifications.txt")).contains("DEL||"));
    }

    // Spots edited or deleted on Sotawatch follow in the spot list, one event-log line each.
    void editedAndDeletedSpots_followInTheList() {
        ApiCycle cycle(QTime(11, 30));
        cycle.pass();
        QJsonArray list = QJsonDocument::fromJson(Fixture(QStringLiteral("spots.json"))).array();
        // Runs backwards because removeAt moves the later entries down; the indices still to be
        // visited stay valid.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            QJsonObject spot = list.at(i).toObject();
            // JSON numbers are read as doubles, which hold IDs of this size exactly, so comparing
            // with == is sound.
            const double id = spot.value(u"id").toDouble();
            if (id == 412365)
                list.removeAt(i);
            if (id == 412367) {
                spot.insert(u"frequency", 7.032);
                spot.insert(u"mode", "SSB");
                spot.insert(u"comments", "QSY 40m SSB");
                // toObject() gave a copy, so the edited spot has to be put back into the array.
                list.replace(i, spot);
            }
        }
        cycle.changeSpots(list);

        const SpotCollection& spots = cycle.monitor.state().prvColSpots;
        // 11 spots in the fixture less the deleted one.
        QCOMPARE(spots.Count(), 10);
        QVERIFY(!spots.Contains(QStringLiteral("412365")));
        // The deleted spot must leave this collection too, not just the list of all spots.
        QVERIFY(!cycle.monitor.state().prvColCurrentSotawatchSpots.Contains(QStringLiteral("412365")));
        const Spot& edited = **spots.Find(QStringLiteral("412367"));
        QCOMPARE(edited.FrequencyString, QStringLiteral("7.032"));
        QCOMPARE(edited.ModeString, QStringLiteral("SSB"));
        // The key is made of base callsign and frequency, so an edit of the frequency has to
        // rebuild it; otherwise the spot would still be filed under its old frequency.
        QCOMPARE(edited.SpotKey, QStringLiteral("DL9QZK7.032"));
        QVERIFY(cycle.view.spotListText.contains(QStringLiteral("QSY 40m SSB")));
        // The old comment must be gone from the displayed text, which shows that the line was
        // redrawn and not added a second time.
        QVERIFY(!cycle.view.spotListText.contains(QStringLiteral("going down")));
        const QString log = QString::fromUtf8(cycle.folder.read(QStringLiteral("TarnlightEventLog.txt")));
        QCOMPARE(log.count(QStringLiteral("was edited on Sotawatch")), 1);
        QCOMPARE(log.count(QStringLiteral("was deleted on Sotawatch")), 1);
    }

    // With a display filter that passes no spot the list stays empty; every spot is still read,
    // and logged, once.
    void filterPassingNothing_readsEachSpotOnce() {
        ApiCycle cycle(QTime(11, 30), "[General]\r\nFilterSpotDisplay=1\r\nFilterStation=NOBODY\r\n"
                                      "EnableLogging1=1\r\nLogFile1=SOTASpotLog.txt\r\n");
        // Reads the file anew at each call, so it can be used before and after the passes.
        const auto logged = [&cycle] {
            return QString::fromUtf8(cycle.folder.read(QStringLiteral("SOTASpotLog.txt"))).count(u"DL9QZK");
        };
        QCOMPARE(logged(), 1);
        QJsonArray list = QJsonDocument::fromJson(Fixture(QStringLiteral("spots.json"))).array();
        for (int round = 1; round <= 3; ++round) {
            // Each round copies the newest spot and puts it in front with the next ID: 412368,
            // 412369, 412370. The older spots stay in the list and are offered again each time,
            // which is what could get them logged twice.
            QJsonObject spot = list.at(0).toObject();
            spot.insert(u"id", 412367 + round);
            spot.insert(u"activatorCallsign", QStringLiteral("G4R%1/P").arg(round));
            list.prepend(spot);
            cycle.changeSpots(list);
        }
        QCOMPARE(cycle.monitor.state().prvColSpots.Count(), 0);
        // The latest ID moves on although no spot passes the filter. If it followed the displayed
        // list, which is empty, the old spots would look new at each pass.
        QCOMPARE(cycle.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("412370"));
        // Still one entry after three more fetches of a list that contains this spot.
        QCOMPARE(logged(), 1);
        const QString log = QString::fromUtf8(cycle.folder.read(QStringLiteral("SOTASpotLog.txt")));
        for (int round = 1; round <= 3; ++round)
            QCOMPARE(log.count(QStringLiteral("G4R%1").arg(round)), 1);
    }

    void unreachableApi_showsTheLabelAndKeepsTheList() {
        ApiCycle cycle(QTime(10, 0));
        cycle.pass();
        cycle.server.close();
        // 16 minutes, not one, because the last check expects an alert request in this pass as
        // well as a spot request, and alerts are not asked for at every pass.
        cycle.clock.advanceSeconds(16 * 60);
        cycle.pass();
        // A failed request must not be taken for an empty answer: the 11 spots and 24 alerts stay
        // as they were.
        QCOMPARE(cycle.monitor.state().prvColSpots.Count(), 11);
        QCOMPARE(cycle.announcedAlerts(), 24);
        QVERIFY(cycle.view.isVisible(QStringLiteral("lblNoSotawatchConnection")));
        const QString log = QString::fromUtf8(cycle.folder.read(QStringLiteral("TarnlightEventLog.txt")));
        // One line for each failed request, so the earlier passes logged no failure.
        QCOMPARE(log.count(QStringLiteral("GetSotawatchSpotsFromSotaApi - The request GET")), 1);
        QCOMPARE(log.count(QStringLiteral("GetAlertsFromSotaApi - The request GET")), 1);
    }
};

// No GUI application is needed, as the view is a recording one.
QTEST_GUILESS_MAIN(TestSotaApiCycle)
#include "TestSotaApiCycle.moc"
