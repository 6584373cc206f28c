// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNConnection.h"
#include "settings/SettingsCatalogue.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "sotawatch/SotawatchSpotSource.h"
#include "spots/SpotList.h"
#include "support/FeedFixtures.h"
#include "support/GatewayScenario.h"
#include "support/MonitorHarness.h"
#include "support/SpotFixtures.h"
#include "support/SpotliteAnswers.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {
SpotPtr listedSpot(const char* id, const char* station) {
    auto spot = std::make_shared<Spot>();
    spot->ID = QString::fromLatin1(id);
    spot->Station = QString::fromLatin1(station);
    spot->stationBaseCallsign = spot->Station;
    spot->SummitDesignator = QStringLiteral("W6/CT-001");
    spot->FrequencyString = QStringLiteral("14.062");
    spot->FrequencyInMhz = 14.062f;
    spot->ModeString = QStringLiteral("CW");
    return spot;
}

// Gives a search answer whose first element is the list of results. The ID goes in without quotes,
// so it is a JSON number, and both arguments are pasted in unescaped: pass digits for the ID and a
// plain callsign for the station.
QByteArray TwitterResults(const QByteArray& id, const QByteArray& station) {
    return "[[{\"id\":" + id + ",\"text\":\"09:58 " + station + " on G/LD-002 7.032 CW [G4ABC]\"}],{}]";
}

// A harness past start-up: settings at their first-start values (or those of the lines given,
// with filters that let every skimmer spot through), the spot list empty, the RBN off unless a
// test ticks it.
struct RunningMonitor : MonitorHarness {
    // Without settings no file is written, so the RBN is kept off only by the control set before
    // FormLoad. With settings, the section added at the end turns it off and switches off the two
    // skimmer filters. Messages from start-up are dropped, so a test may count its own from zero.
    explicit RunningMonitor(const QByteArray& settings = QByteArray()) {
        controls().chkReverseBeaconSpotsEnabled = 0;
        if (!settings.isEmpty())
            writeSettings(settings + "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=0\r\nFilterKnownActivators=0\r\n"
                                     "FilterSotawatchMatchingAlert=0\r\n");
        monitor.FormLoad(QString());
        view.messages.clear();
    }
    // A pass a minute later, when the SOTA API's epoch is asked again.
    void passAMinuteLater() {
        // The clock has to move before the pass, which reads it to see what is due. The pass is
        // called directly and not through the timer handler, so tests about arming the timer use
        // tmrCheckSpots_Timer instead.
        clock.advanceSeconds(60);
        monitor.CheckForSpots();
    }
    // The paths (without their queries) asked for since the given number of requests.
    QStringList pathsSince(qsizetype requests) const {
        QStringList paths;
        for (const TestHttpServer::Request& request : sotawatch.requests().mid(requests))
            paths.append(QString::fromLatin1(request.pathOnly()));
        return paths;
    }
    // Runs the action once, when the next request for the path arrives (while its reader waits).
    void onRequest(const QByteArray& path, std::function<void()> action) {
        // The lambda needs the handle that connect returns only after the lambda exists, so the
        // handle lives in shared storage that the lambda holds by value. Requests for other paths
        // pass by and leave the connection waiting.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&sotawatch, &TestHttpServer::requestReceived, &sotawatch,
                                       [=](const TestHttpServer::Request& request) {
                                           if (request.pathOnly() != path)
                                               return;
                                           // Disconnected before the action runs: an action may
                                           // start another tick or a reload and process events,
                                           // and a request for the same path arriving then would
                                           // run it a second time.
                                           QObject::disconnect(*connection);
                                           action();
                                       });
    }
    // A skimmer's spot line of the station, heard now.
    QByteArray rbnLine(const QByteArray& station) const {
        // The station is padded with blanks to 15 characters so that the mode starts in the same
        // column for each callsign: K6XYZ/P has 7 characters and gets 8 blanks. A longer name is
        // not cut and would shift the rest. The time comes from the test clock, so the spot counts
        // as fresh.
        return "DX de EA5XX-#:    7032.0  " + station.leftJustified(15) + "CW    18 dB  22 WPM  CQ      " +
               clock.UTCNow().toString(QStringLiteral("hhmm")).toLatin1() + "Z\r\n";
    }
    QStringList stationsListed() {
        QStringList stations;
        for (const SpotPtr& spot : state().prvColSpots)
            stations.append(spot->Station);
        return stations;
    }
};

// A harness past start-up with the RBN on, which start-up connected to the cluster.
struct MonitorWithRBN : RunningMonitor {
    // The base constructor writes its own ReverseBeaconNetwork section, with RBNSpotsEnabled=0,
    // after the one given here. The file then holds the key twice, and the RBN is on only because
    // the first value counts. Keep this section in front.
    explicit MonitorWithRBN(const QByteArray& settings = QByteArray())
        : RunningMonitor(settings + "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=Q0QQ\r\n") {}
};

// The gateway's scenario (support/GatewayScenario.h) as the settings file and the stand-ins give
// it, the skimmers hearing the activators at 10:00 UTC, the password in the secret store.
struct GatewayPass : MonitorHarness {
    // The skimmers hear the activators at 10:00:00 and the constructor sets the clock to 10:00:30,
    // so the spots are half a minute old when the pass reads them.
    GatewayScenario scenario{QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC)};

    explicit GatewayPass(const QByteArray& general = QByteArray()) {
        clock.set(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30)));
        scenario.serve(sotawatch);
        writeSettings(scenario.settings(sotawatch, rbn, general));
        // The store key is made from the path of the settings file, so the file name here must
        // stay the one the monitor loads; under another key the password would not be found for
        // posting.
        passwords.secrets.insert(SotawatchPasswordStoreKey(folder.file(QStringLiteral("Tarnlight.INI"))),
                                 GatewayScenario::Password);
    }
    // Starts, logs in at the cluster and lets the skimmers send their lines; false when it could not.
    bool startAndHear() {
        monitor.FormLoad(QString());
        // FormLoad must come first, since start-up opens the cluster connection. The skimmer lines
        // go out only after the login succeeded, because the second call is not made when the
        // first gives false.
        return rbnLoggedIn() && rbnSends(scenario.skimmerLines());
    }
    // This body runs before the base class's members are destroyed, so the servers, the folder and
    // the view still exist while the monitor closes its connections and saves what it has to.
    ~GatewayPass() {
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }
};
} // namespace

// Qt Test calls each private slot in turn, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending, so the two must be renamed together. Each
// test builds its own harness, so no spots, settings or clock time carry over.
class TestCheckCycle : public QObject {
    Q_OBJECT

private slots:
    void pass_waitsWhileTheLoginTestAwaitsItsAnswer() {
        RunningMonitor h;
        h.sotawatch.setAnswer("/Spotlite/postSpot", Answer::hang());
        h.state().prvRBNConnectionTimeout = 1;
        h.controls().optSpotPostingVia = int(SpotPostingVia::SpotliteForm);
        h.controls().txtSotawatchLogin = QStringLiteral("G4XYZ");
        h.controls().txtSotawatchPassword = QStringLiteral("pw");
        // The epoch is due, so a pass would ask for it; a tick comes while the login test waits.
        h.clock.advanceSeconds(60);
        const qsizetype epochs = h.asked(SotaApiSpotReader::EpochPath);
        // Queued before the login test is called, because that call blocks. Its post is never
        // answered, so it sits waiting with events still processed, and after 100 ms the tick
        // arrives inside that wait.
        QTimer::singleShot(100, &h.monitor, &Monitor::tmrCheckSpots_Timer);

        h.monitor.TestSotawatchLogin();

        QCOMPARE(h.asked("/Spotlite/postSpot"), 1);
        QCOMPARE(h.asked(SotaApiSpotReader::EpochPath), epochs);
        // The tick that had to stand back must still arm the timer again, otherwise no further
        // check would ever come. The same tick repeated below does ask for the epoch, which shows
        // that it was due all along and that only the login test held it up.
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        h.monitor.tmrCheckSpots_Timer();
        QCOMPARE(h.asked(SotaApiSpotReader::EpochPath), epochs + 1);
    }

    // The Sotawatch spots first; then, with the RBN on, the alerts (the RBN's spots are matched to
    // those read in this very pass) and the RBN, whose news the gateway posts; the indicators go.
    void pass_runsEveryStepInOrderAndClearsIndicators() {
        GatewayPass h;
        QVERIFY(h.startAndHear());
        h.controls().txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("1");
        bool indicatorShownDuringPass = false;
        const qsizetype before = h.sotawatch.requests().size();
        // A request arriving is the moment when test code can look at the window in mid-pass. The
        // flag keeps a true once seen, so it is enough that the label was showing during one of
        // the requests.
        QObject::connect(&h.sotawatch, &TestHttpServer::requestReceived, &h.sotawatch, [&] {
            indicatorShownDuringPass =
                indicatorShownDuringPass || h.view.isVisible(QStringLiteral("lblCheckingForSpots"));
        });

        h.monitor.tmrCheckSpots_Timer();

        // The first two paths are fixed, spots and then alerts. For the gateway's post only a
        // position after them is required; indexOf gives -1 when there was no post at all, so the
        // comparison with 1 fails in that case too.
        QStringList paths;
        for (const TestHttpServer::Request& request : h.sotawatch.requests().mid(before))
            paths.append(QString::fromLatin1(request.pathOnly()));
        QCOMPARE(paths.mid(0, 2), QStringList({"/RssFeed", "/alerts.php"}));
        // The gateway posts once the RBN's spots are read, after the alerts.
        QVERIFY(paths.indexOf(QString::fromLatin1(spotlite::Path)) > 1);
        QCOMPARE(h.sotawatch.requestsFor(spotlite::Path).last().body, GatewayScenario::ExpectedPost);
        QVERIFY(h.folder.exists(QStringLiteral("SOTAAlerts.txt")));
        // The archive's name carries the date and time to the minute, so the clock's 10:00:30 on
        // 18 December 2026 becomes 202612181000.
        QVERIFY(h.folder.exists(QStringLiteral("SOTAAlerts_202612181000.txt")));
        QVERIFY(!h.view.isVisible(QStringLiteral("lblNoSotawatchConnection"), true));
        QVERIFY(indicatorShownDuringPass);
        QVERIFY(!h.view.isVisible(QStringLiteral("lblCheckingForSpots"), true));
        QVERIFY(!h.view.isVisible(QStringLiteral("picDownload"), true));
        QCOMPARE(h.view.utcTimeText, QStringLiteral("Current Time: 10:00 UTC"));
        // RBN spots reach the list, but not the recent Sotawatch spots.
        QVERIFY(h.view.spotListText.contains(QStringLiteral("G4ABC/P")));
        for (const SpotPtr& spot : h.state().prvColCurrentSotawatchSpots)
            QVERIFY(!IsRBN(spot->Origin));
    }

    // The gateway waits at least 5 seconds between two spots of one station; beyond 32 bits the
    // field's number takes the nearest one.
    void gatewayMinimumBetweenSpotsOfAStation_isTheFieldsWholeNumberWithItsFloor_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("minimum");
        // An empty field ends at the floor, just as 4.9 does, whose whole part 4 is below 5. For
        // 60.5 the fraction is cut off, not rounded up, which leaves 60.
        QTest::newRow("empty") << ""
                               << "5";
        QTest::newRow("below the floor") << "4.9"
                                         << "5";
        QTest::newRow("whole part kept") << "60.5"
                                         << "60";
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "2147483647";
    }
    // The minimum is read back from the event log: the scenario has one repeat of a station, and
    // the line about turning it down ends with the minimum in force. The field is changed after
    // start-up, so the pass has to read it afresh and not rely on a value kept from loading.
    void gatewayMinimumBetweenSpotsOfAStation_isTheFieldsWholeNumberWithItsFloor() {
        QFETCH(QString, field);
        QFETCH(QString, minimum);
        GatewayPass h;
        QVERIFY(h.startAndHear());
        h.controls().txtGatewayMinimumSecondsBetweenSpotsOfSameStation = field;
        h.monitor.tmrCheckSpots_Timer();
        const QStringList repeats = h.eventLog().filter(QStringLiteral("for the same station"));
        QCOMPARE(repeats.size(), 1);
        QVERIFY2(repeats.at(0).endsWith(QStringLiteral("(min sec for respot=") + minimum + QStringLiteral(").")),
                 qPrintable(repeats.at(0)));
    }

    void rbnUnticked_skipsAlertsAndRBNButReadsSotawatch() {
        RunningMonitor h;
        // A callsign is filled in so that a missing one cannot be the reason why no connection is
        // made; the unticked box must do that by itself.
        h.controls().txtRBNCallsign = QStringLiteral("Q0QQ");
        const qsizetype before = h.sotawatch.requests().size();
        h.passAMinuteLater();
        // The epoch question is the entire traffic of this pass. An alert request or a spot list
        // request would make the lists differ.
        QCOMPARE(h.pathsSince(before), QStringList{SotaApiSpotReader::EpochPath});
        QCOMPARE(h.rbn.connections(), 0);
    }

    // The since-ID is the newest ID the reader gave, whether or not its spot passed the display
    // filter, and not the newest spot the list holds.
    void sinceID_isTheReadersLatestIDNotWhatTheListHolds() {
        RunningMonitor h;
        h.controls().chkFilterSpotDisplay = 1;
        h.controls().txtFilterStation = QStringLiteral("K*");
        // Both spots fail the filter K*, so the list stays empty, yet the reader remembers 6 as
        // its latest ID.
        h.serveSotaApiSpots({h.apiSpot(6, "W6F"), h.apiSpot(5, "W6E")});
        h.passAMinuteLater();
        QVERIFY(h.state().prvColSpots.isEmpty());
        QCOMPARE(h.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("6"));

        h.controls().chkFilterSpotDisplay = 0;
        // Spot 9 enters the list behind the reader's back, which separates the two candidates.
        // With the reader's 6 as the since-ID only 7 is new. Taken from the list's 9, nothing
        // would be new; with no since-ID, 6 and 5 would come in as well.
        h.state().prvColSpots.Add(listedSpot("9", "W6I"), QStringLiteral("9"));
        h.serveSotaApiSpots({h.apiSpot(7, "W6G"), h.apiSpot(6, "W6F"), h.apiSpot(5, "W6E")});
        h.passAMinuteLater();
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"7", "9"}));
    }

    // The status label of the reader in use shows while it cannot be reached and goes when it
    // answers; an answer that brought nothing readable leaves the label as it was.
    void sotawatchResult_setsTheReadersLabelAndLatestID_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("answer"); // "spots", "refused" or "unreadable"
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("label"); // "shown", "hidden" or "untouched"
        QTest::addColumn<QString>("latestID");
        const int api = int(SotawatchSource::SOTAAPI), rss = int(SotawatchSource::RSSFeed),
                  twitter = int(SotawatchSource::TwitterSearch);
        const QString twitterLabel = QStringLiteral("lblNoConnectionToTwitter");
        const QString rssLabel = QStringLiteral("lblNoConnectionToRSSFeed");
        const QString apiLabel = QStringLiteral("lblNoConnectionToSOTAAPI");
        // The feed's spots get an ID put together from their parts: the date 20261218, the time
        // 095800, the station W6ABC and the poster M0XYZ taken from the end of the item's text.
        const QString rssID = QStringLiteral("20261218095800W6ABCM0XYZ");
        QTest::newRow("twitter answers") << twitter << "spots" << twitterLabel << "hidden"
                                         << "78";
        QTest::newRow("twitter refused") << twitter << "refused" << twitterLabel << "shown" << QString();
        QTest::newRow("rss answers") << rss << "spots" << rssLabel << "hidden" << rssID;
        QTest::newRow("rss refused") << rss << "refused" << rssLabel << "shown" << QString();
        // An empty page and a page that is no JSON differ from a refused connection: the server
        // did answer, so the label is neither shown nor hidden, and no ID is learnt.
        QTest::newRow("rss empty answer") << rss << "unreadable" << rssLabel << "untouched" << QString();
        QTest::newRow("SOTA API answers") << api << "spots" << apiLabel << "hidden"
                                          << "2";
        QTest::newRow("SOTA API refused") << api << "refused" << apiLabel << "shown" << QString();
        QTest::newRow("SOTA API no JSON") << api << "unreadable" << apiLabel << "untouched" << QString();
    }
    void sotawatchResult_setsTheReadersLabelAndLatestID() {
        QFETCH(int, source);
        QFETCH(QString, answer);
        QFETCH(QString, labelName);
        QFETCH(QString, label);
        QFETCH(QString, latestID);
        RunningMonitor h;
        // Start-up may already have set this label. Removing its entry makes it possible to tell a
        // label the pass left alone from one it set to hidden.
        h.view.visibility.remove(labelName);
        h.controls().optSotawatchSource = source;
        if (answer == u"spots") {
            // Answers are prepared for all three readers whichever one the row selects; the pass
            // asks only the reader in use, and the expected ID shows which answer was taken.
            h.serveSotaApiSpots({h.apiSpot(2, "W6ABC"), h.apiSpot(1, "W6DEF")});
            h.sotawatch.setAnswer("/RssFeed", Answer::page(RssFeedOf(RssItem("W6ABC on G/LD-001 - 14.062 CW",
                                                                             "09:58:00", "QRV. Posted by M0XYZ"))));
            h.sotawatch.setAnswer("/search.json", Answer::page(TwitterResults("78", "W6ABC")));
        } else if (answer == u"unreadable") {
            // A new epoch goes with the bad list, so that the reader has a reason to fetch the
            // list and meets the page that is no JSON.
            h.sotawatch.setAnswer(SotaApiSpotReader::EpochPath, Answer::page("spots-new"));
            h.sotawatch.setAnswer(SotaApiSpotReader::ListPath, Answer::page("<html>maintenance</html>"));
            h.sotawatch.setAnswer("/RssFeed", Answer::page(QByteArray()));
        } else {
            h.sotawatch.close();
        }

        h.passAMinuteLater();

        // Whether the entry exists is checked first, because isVisible by itself gives just true
        // or false and could not report a label that was never set.
        const QString shown = !h.view.visibility.contains(labelName) ? QStringLiteral("untouched")
                              : h.view.isVisible(labelName)          ? QStringLiteral("shown")
                                                                     : QStringLiteral("hidden");
        QCOMPARE(shown, label);
        QCOMPARE(h.monitor.sotawatchSource().LatestSpotID(), latestID);
    }

    // A reader the user turned away from says nothing more about its connection.
    void sotawatchSourceChanged_theOldReadersLabelGoes() {
        RunningMonitor h;
        h.controls().optSotawatchSource = int(SotawatchSource::RSSFeed);
        // The server stays closed for both passes. The RSS label must therefore go because its
        // reader is no longer selected, not because a connection succeeded.
        h.sotawatch.close();
        h.passAMinuteLater();
        QVERIFY(h.view.isVisible(QStringLiteral("lblNoConnectionToRSSFeed")));

        h.controls().optSotawatchSource = int(SotawatchSource::SOTAAPI);
        h.passAMinuteLater();
        QVERIFY(!h.view.isVisible(QStringLiteral("lblNoConnectionToRSSFeed"), true));
        QVERIFY(h.view.isVisible(QStringLiteral("lblNoConnectionToSOTAAPI")));
    }

    // Minutes are counted by the clock's minute changes, not by elapsed seconds. From 10:00:59 to
    // 10:30:59 there are 30, which is not more than the interval of 30. One second later, at
    // 10:31:00, there are 31 and the refresh is due, though only 30 minutes and 1 second have gone
    // by.
    void alertsRefresh_isDueAfterMoreWholeMinutesThanTheInterval_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("due");
        QTest::newRow("10:30:59 is 30 minutes") << QTime(10, 30, 59) << false;
        QTest::newRow("10:31:00 is 31 minutes") << QTime(10, 31, 0) << true;
    }
    void alertsRefresh_isDueAfterMoreWholeMinutesThanTheInterval() {
        QFETCH(QTime, now);
        QFETCH(bool, due);
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().txtSOTAAlertsRefreshInterval = QStringLiteral("30");
        h.state().prvLastAlertDownload = QDateTime(QDate(2026, 12, 18), QTime(10, 0, 59));
        h.clock.set(QDateTime(QDate(2026, 12, 18), now));
        h.monitor.CheckForSpots();
        // The total can be compared with 1 or 0 because start-up ran with the RBN unticked and so
        // asked for no alerts.
        QCOMPARE(h.asked(SotaApiAlertReader::EpochPath), due ? 1 : 0);
    }

    void alertsRefresh_failedDownloadShowsLabelAndIsRetried() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().txtSOTAAlertsRefreshInterval = QStringLiteral("30");
        h.sotawatch.setAnswer(SotaApiAlertReader::EpochPath, Answer::withStatus(500));
        h.monitor.CheckForSpots();
        QVERIFY(h.view.isVisible(QStringLiteral("lblNoSotawatchConnection")));
        // A failed download must not move this time. Left at the distant past, it makes the next
        // pass due a minute later despite the interval of 30 minutes.
        QCOMPARE(h.state().prvLastAlertDownload, WindowState::LongAgo());
        // Rewritten from memory all the same.
        QVERIFY(h.folder.exists(QStringLiteral("SOTAAlerts.txt")));

        h.sotawatch.setAnswer(SotaApiAlertReader::EpochPath, Answer::page("alerts-1"));
        h.passAMinuteLater();
        QCOMPARE(h.asked(SotaApiAlertReader::EpochPath), 2);
        QVERIFY(!h.view.isVisible(QStringLiteral("lblNoSotawatchConnection"), true));
        QCOMPARE(h.state().prvLastAlertDownload, h.clock.LocalNow());

        // After the success the time of the download is known, and 1 minute is not more than 30,
        // so the count stays at 2.
        h.passAMinuteLater();
        QCOMPARE(h.asked(SotaApiAlertReader::EpochPath), 2);
    }

    void sotawatchSource_choosesTheSpotAndAlertReaders_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("paths");
        const QString alertsPage = QStringLiteral("/alerts.php");
        const QStringList api{SotaApiSpotReader::EpochPath, SotaApiAlertReader::EpochPath};
        QTest::newRow("SOTA API") << 0 << api;
        QTest::newRow("RSS feed") << 1 << QStringList({"/RssFeed", alertsPage});
        QTest::newRow("Twitter search") << 2 << QStringList({"/search.json", alertsPage});
        // With no option selected the value is -1, and both readers fall back to those of the SOTA
        // API. Only that choice takes alerts from the API; the feed and the search are paired with
        // the alerts page.
        QTest::newRow("none selected") << -1 << api;
    }
    void sotawatchSource_choosesTheSpotAndAlertReaders() {
        QFETCH(int, option);
        QFETCH(QStringList, paths);
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().optSotawatchSource = option;
        const qsizetype before = h.sotawatch.requests().size();
        h.passAMinuteLater();
        // Only the first two requests are compared, the spot reader's and then the alert reader's;
        // whatever follows them is left open.
        QCOMPARE(h.pathsSince(before).mid(0, 2), paths);
    }

    // An ID of one reader means nothing to another: after a change of reader every spot is asked for.
    void sotawatchSource_changedMidRunAsksForEverySpot() {
        RunningMonitor h;
        h.serveSotaApiSpots({h.apiSpot(412367, "W6ABC")});
        h.passAMinuteLater();
        QCOMPARE(h.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("412367"));
        // The old reader's 412367 is far above the tweet's 78. Carried over, it would go out as
        // since_id and hold back the new reader's spots. The first search must therefore send an
        // empty since_id and the second one 78, learnt from the first answer.
        h.controls().optSotawatchSource = int(SotawatchSource::TwitterSearch);
        h.sotawatch.setAnswer("/search.json", Answer::page(TwitterResults("78", "M0XYZ")));
        h.monitor.CheckForSpots();
        QCOMPARE(h.sotawatch.requestsFor("/search.json").last().path, QByteArray("/search.json?since_id="));
        h.monitor.CheckForSpots();
        QCOMPARE(h.sotawatch.requestsFor("/search.json").last().path, QByteArray("/search.json?since_id=78"));
    }

    void archiving_followsItsIntervalAtRefreshTimes() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        // With an interval of 0 a single minute change makes the alerts due, so each pass below
        // refreshes them and only the archiving interval decides whether an archive is written.
        h.controls().txtSOTAAlertsRefreshInterval = QStringLiteral("0");
        // Half an hour is 30 minutes, and more than that must have passed since the last archive:
        // at 10:30 the count is exactly 30 and nothing is written, at 10:31 it is 31 and the
        // second file appears.
        h.controls().txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("0.5");
        const auto archives = [&h] { return h.folder.files({QStringLiteral("SOTAAlerts_*.txt")}); };

        h.monitor.CheckForSpots(); // first refresh: archived at once
        QCOMPARE(archives().size(), 1);
        h.clock.advanceSeconds(30 * 60); // 30 minute boundaries: not yet
        h.monitor.CheckForSpots();
        QCOMPARE(archives().size(), 1);
        h.clock.advanceSeconds(60);
        h.monitor.CheckForSpots();
        QCOMPARE(archives(), QStringList({"SOTAAlerts_202612181000.txt", "SOTAAlerts_202612181031.txt"}));

        // An archiving interval of 0 turns archiving off: even a day later, with the alerts
        // refreshed, there are still two files.
        h.controls().txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("0");
        h.clock.advanceSeconds(24 * 3600);
        h.monitor.CheckForSpots();
        QCOMPARE(archives().size(), 2);
    }

    // The sources are asked in their order, Sotawatch first; one that fails or throws leaves the
    // others their turn in the same pass, and the pass still ends with the display step.
    void sourceFailing_leavesTheOthersTheirTurn_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("SOTA API answers 500") << "sotawatch 500";
        QTest::newRow("SOTA API refuses") << "sotawatch refused";
        QTest::newRow("Sotawatch source throws") << "sotawatch throws";
        QTest::newRow("RBN refuses") << "rbn refused";
        QTest::newRow("RBN source throws") << "rbn throws";
    }
    void sourceFailing_leavesTheOthersTheirTurn() {
        QFETCH(QString, failing);
        MonitorWithRBN h;
        QVERIFY(h.rbnLoggedIn());
        h.serveSotaApiSpots({h.apiSpot(7, "W6ABC")});
        const bool sotawatchFails = failing.startsWith(u"sotawatch");
        if (sotawatchFails) {
            // The source that is meant to survive needs something to deliver. When Sotawatch
            // fails, this skimmer line is what the RBN brings; when the RBN fails, the spot of
            // W6ABC served above does the same for Sotawatch.
            QVERIFY(h.rbnSends(h.rbnLine("K6XYZ/P")));
        } else {
            // The link is down: the pass tries to connect again.
            h.rbn.closeClient();
            // The monitor learns of the closed link only through its event loop. Without this wait
            // the pass could still take the link for open and would not try to connect, so the
            // failure under test would not occur.
            QVERIFY(QTest::qWaitFor([&h] { return !h.monitor.rbnSource().state().prvRBNConnected; }, 5000));
        }
        if (failing == u"sotawatch 500")
            h.sotawatch.setAnswer(SotaApiSpotReader::EpochPath, Answer::withStatus(500));
        if (failing == u"sotawatch refused")
            h.sotawatch.close();
        // The port is changed only now, after the login, so start-up still connected and just the
        // attempt to reconnect is refused.
        if (failing == u"rbn refused")
            h.state().prvRBNPort = TelnetTestServer::RefusedPort();
        // A screen that fails as a source shows its status: the Sotawatch source hides the labels of
        // the readers not in use, the RBN source disables Reload Spot List while it connects.
        const QString failingControl = failing == u"sotawatch throws" ? QStringLiteral("lblNoConnectionToRSSFeed")
                                       : failing == u"rbn throws"     ? QStringLiteral("cmdReloadSpotList")
                                                                      : QString();
        // Set once the preparations are done, so that the exception strikes within the pass and
        // not in start-up. Where the row does not ask for a throw the name is empty and no control
        // is meant to match it.
        h.view.whenControlSet = [failingControl](const QString& objectName) {
            if (objectName == failingControl)
                throw std::runtime_error("the screen is gone");
        };

        h.passAMinuteLater();

        // The hook must go before the next pass and the shutdown, which set controls too and would
        // run into the same exception.
        h.view.whenControlSet = nullptr;
        QCOMPARE(h.stationsListed().contains(QStringLiteral("W6ABC")), !sotawatchFails);
        QCOMPARE(h.stationsListed().contains(QStringLiteral("K6XYZ/P")), sotawatchFails);
        QVERIFY(!h.view.isVisible(QStringLiteral("lblCheckingForSpots"), true));
        if (failing == u"rbn refused")
            QVERIFY(h.view.isVisible(QStringLiteral("lblNoConnectionToRBN")));
        // The next pass asks every source again.
        if (failing == u"rbn throws") {
            h.passAMinuteLater();
            QVERIFY(h.rbnLoggedIn());
            // One connection is from start-up and one from this retry. The failing pass adds none,
            // since the exception came before it had connected.
            QCOMPARE(h.rbn.connections(), 2);
        }
    }

    void displayFiltering_keepsFailingSpotsOutOfTheListsButInTheUnfilteredLog() {
        RunningMonitor h;
        h.controls().chkFilterSpotDisplay = 1;
        h.controls().txtFilterStation = QStringLiteral("W6*");
        // With this box at 0 the log takes every spot read, so K6XYZ appears there although the
        // filter W6* keeps it out of both collections.
        h.controls().chkEnableLogging2 = 0;
        h.serveSotaApiSpots({h.apiSpot(2, "K6XYZ"), h.apiSpot(1, "W6ABC")});
        h.passAMinuteLater();

        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList{"1"});
        QCOMPARE(IDsOf(h.state().prvColCurrentSotawatchSpots), QStringList{"1"});
        const QByteArray log = h.folder.read(QStringLiteral("SOTASpotLog.txt"));
        QVERIFY(log.contains("K6XYZ"));
        QVERIFY(log.contains("W6ABC"));
    }

    void newSpots_goToTheFrontAndTheRecentSotawatchSpotsAreCapped() {
        RunningMonitor h;
        SpotCollection old;
        // The 200 old spots share one ID, so the collection gets numbered keys to tell them apart.
        // The recent spots are then already at their limit before the pass adds more.
        for (int i = 0; i < 200; ++i)
            old.Add(listedSpot("x", "W6OLD"), QStringLiteral("OLD%1").arg(i));
        h.state().prvColCurrentSotawatchSpots = old;
        h.state().prvColSpots.Add(listedSpot("301", "W6OLD"), QStringLiteral("301"));
        h.serveSotaApiSpots({h.apiSpot(303, "W6C"), h.apiSpot(302, "W6B"), h.apiSpot(301, "W6OLD")});
        h.passAMinuteLater();

        // Spot 301 is listed already and is not added twice, while 303 and 302 go in front of it,
        // newest first. The recent spots still number 200 with 303 in first place (positions count
        // from 1), so older ones fell off the end.
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"303", "302", "301"}));
        QCOMPARE(h.state().prvColCurrentSotawatchSpots.Count(), 200);
        QCOMPARE(h.state().prvColCurrentSotawatchSpots.KeyAt(1), QStringLiteral("303"));
    }

    void pass_redrawsTheListOnlyWhenItChanged_data() {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QList<int>>("served");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("a new spot") << "100" << QList<int>{3, 2, 1} << true;
        QTest::newRow("only spots already listed") << "100" << QList<int>{2, 1} << false;
        // Spot 2 is known, so nothing is added, but a maximum of 1 cuts spot 1 off the list, and
        // that alone calls for a redraw.
        QTest::newRow("nothing new, but a lower maximum") << "1" << QList<int>{2} << true;
    }
    void pass_redrawsTheListOnlyWhenItChanged() {
        QFETCH(QString, maximum);
        QFETCH(QList<int>, served);
        QFETCH(bool, redrawn);
        RunningMonitor h;
        h.state().prvColSpots = SpotsOf({listedSpot("2", "W6B"), listedSpot("1", "W6A")});
        h.monitor.MaximumSpotsInListLostFocus(); // the list shows them before the pass
        h.controls().txtMaximumSpotsInList = maximum;
        QList<QByteArray> spots;
        // The served spots carry another station than the listed ones with the same IDs. The pass
        // must recognise them by ID, or the second row would count them as new.
        for (const int id : served)
            spots.append(h.apiSpot(id, "W6C"));
        h.serveSotaApiSpots(spots);
        const int writes = h.view.spotListWrites;
        h.passAMinuteLater();
        QCOMPARE(h.view.spotListWrites - writes, redrawn ? 1 : 0);
        if (redrawn)
            QCOMPARE(h.view.spotListText, BuildSpotListText(h.state().prvColSpots));
    }

    // The spots a pass brings show as new until the next pass, which redraws the list once to say
    // so even when it brings nothing; a pass after that leaves the list alone.
    void pass_newSpotsStayNewForOnePass() {
        RunningMonitor h;
        h.serveSotaApiSpots({h.apiSpot(1, "W6A")});
        h.passAMinuteLater();
        // One listed spot gives four roles, the last of which belongs to the spot's own line.
        QCOMPARE(h.view.spotListRoles.size(), 4);
        QCOMPARE(h.view.spotListRoles.last(), SpotLineRole::New);
        const int writes = h.view.spotListWrites;
        // The clock is not moved, so this pass brings nothing new. The single extra write comes
        // from the spot losing its new mark: its role changes while the text stays the same.
        h.monitor.CheckForSpots();
        QCOMPARE(h.view.spotListWrites, writes + 1);
        QCOMPARE(h.view.spotListRoles.last(), SpotLineRole::Plain);
        QCOMPARE(h.view.spotListText, BuildSpotListText(h.state().prvColSpots));
        h.monitor.CheckForSpots();
        QCOMPARE(h.view.spotListWrites, writes + 1);
    }

    void tick_disarmsDuringThePassAndRearmsAfter() {
        RunningMonitor h;
        // Both flags start at the opposite of what is expected, so the test also fails if the
        // action never runs.
        bool armedDuringPass = true;
        bool flaggedDuringPass = false;
        h.clock.advanceSeconds(60);
        const qsizetype epochs = h.asked(SotaApiSpotReader::EpochPath);
        h.onRequest(SotaApiSpotReader::EpochPath, [&] {
            armedDuringPass = h.monitor.tmrCheckSpots().isActive();
            flaggedDuringPass = h.state().prvCheckInProgress;
            // The pass takes longer than the interval; no second pass may start inside it.
            h.clock.advanceSeconds(60);
            // A direct call and a round of events cover both ways a second pass could begin. Since
            // the clock has moved on a minute, such a pass would ask for the epoch again and the
            // count would rise by 2.
            h.monitor.tmrCheckSpots_Timer();
            QCoreApplication::processEvents();
        });
        h.monitor.tmrCheckSpots_Timer();

        QVERIFY(!armedDuringPass);
        QVERIFY(flaggedDuringPass);
        QCOMPARE(h.asked(SotaApiSpotReader::EpochPath), epochs + 1);
        QVERIFY(!h.state().prvCheckInProgress);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        // The interval is in milliseconds, so the next tick comes 5 seconds after the pass has
        // ended.
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 5000);
    }

    void closeDuringAPass_leavesTheTimerDisarmedAndSkipsTheStepsLeft() {
        RunningMonitor h;
        // With a callsign and the box ticked, the alerts and the RBN would both have their turn in
        // this pass; only the closing can keep them from it.
        h.controls().txtRBNCallsign = QStringLiteral("Q0QQ");
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.onRequest(SotaApiSpotReader::EpochPath, [&] {
            h.monitor.FormQueryUnload();
            h.monitor.FormUnload();
        });
        h.clock.advanceSeconds(60);
        h.monitor.tmrCheckSpots_Timer();
        QVERIFY(!h.state().prvCheckInProgress);
        // The handler arms the timer when an ordinary pass ends. After an unload it must not, or a
        // tick would reach a window that has closed.
        QVERIFY(!h.monitor.tmrCheckSpots().isActive());
        // The RBN connection that unload closed is not serviced (and so not reopened) afterwards,
        // nor are the alerts read.
        QTest::qWait(50);
        QCOMPARE(h.rbn.connections(), 0);
        QCOMPARE(h.asked(SotaApiAlertReader::EpochPath), 0);
        QVERIFY(h.eventLog().contains(QStringLiteral("CloseRBNConnection successful")));
    }

    void reloadDuringALongPass_givesUpAfterFiveSecondsWithAMessage() {
        RunningMonitor h;
        h.onRequest(SotaApiSpotReader::EpochPath, [&] {
            // The clock moves on while the command waits for the pass.
            QTimer::singleShot(0, [&] { h.clock.advanceSeconds(3); });
            // The command measures its wait by the test clock while events run. The first step
            // brings it to 3 seconds, still within the limit, and this one to 6, past the limit of
            // 5, so the test needs only a few real milliseconds.
            QTimer::singleShot(10, [&] { h.clock.advanceSeconds(3); });
            h.view.tab = 2;
            h.monitor.ReloadSpotList();
        });
        h.clock.advanceSeconds(60);
        h.monitor.tmrCheckSpots_Timer();

        QCOMPARE(h.view.messages.size(), 1);
        QCOMPARE(h.view.messages.at(0).title, QStringLiteral("Reload Spot List"));
        QCOMPARE(h.view.messages.at(0).text,
                 QStringLiteral("The timer-based automatic check for new spots was already in progress so the "
                                "spots could not be reloaded. Please try again later."));
        QCOMPARE(h.view.messages.at(0).icon, MonitorView::Icon::Information);
        // One of the two questions is from start-up and the other from the pass under way; a
        // reload that went ahead would have made a third.
        QCOMPARE(h.asked(SotaApiSpotReader::EpochPath), 2); // nothing reloaded
        // The command switches to the first tab and clears the busy state even when it gives up,
        // so the window is not left blocked.
        QCOMPARE(h.view.tab, 0);
        QVERIFY(!h.view.busy);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
    }

    void reloadWhenIdle_appendsOnlyNewSpotsAndTrims() {
        RunningMonitor h;
        h.controls().txtMaximumSpotsInList = QStringLiteral("3");
        // Unlike a pass, a reload adds at the end. To 5 and 4 it appends 3 and 2, skipping the 5
        // already there, and the maximum of 3 then removes 2. Spot 4 stays although the server no
        // longer offers it.
        h.state().prvColSpots = SpotsOf({listedSpot("5", "W6E"), listedSpot("4", "W6D")});
        h.serveSotaApiSpots({h.apiSpot(5, "W6E"), h.apiSpot(3, "W6C"), h.apiSpot(2, "W6B")});
        h.clock.advanceSeconds(60);
        h.monitor.ReloadSpotList();

        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"5", "4", "3"}));
        QVERIFY(h.view.messages.isEmpty());
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
    }

    void initialLoad_soundsOnlyWhenAskedAtStartup_data() {
        QTest::addColumn<int>("soundsOnStartup");
        QTest::addColumn<int>("played");
        QTest::newRow("unticked") << 0 << 0;
        QTest::newRow("ticked") << 1 << 1;
    }
    void initialLoad_soundsOnlyWhenAskedAtStartup() {
        QFETCH(int, soundsOnStartup);
        QFETCH(int, played);
        // The plain harness is used because start-up is itself the subject: RunningMonitor would
        // already have made the first load before the controls could be set.
        MonitorHarness h;
        h.controls().chkReverseBeaconSpotsEnabled = 0;
        h.controls().optPlaySoundWhen = 6; // every spot
        h.controls().chkAlertSoundsOnStartup = soundsOnStartup;
        // The sound file has to exist to be chosen; its content does not matter, as the harness
        // records what is played.
        h.folder.write(QStringLiteral("notify.wav"), "RIFF");
        h.serveSotaApiSpots({h.apiSpot(1, "W6ABC")});
        h.monitor.InitializeInternetConnections();
        QCOMPARE(h.sound.played.size(), played);
    }

    void maximumSpotsLostFocus_trimsAndRedraws() {
        RunningMonitor h;
        h.state().prvColSpots = SpotsOf({listedSpot("S3", "W6C"), listedSpot("S2", "W6B")});
        // A maximum of 0 does not empty the list: both spots stay. With 1, the spot at the end,
        // S2, is cut off and the list is written again.
        h.controls().txtMaximumSpotsInList = QStringLiteral("0");
        h.monitor.MaximumSpotsInListLostFocus();
        QCOMPARE(h.state().prvColSpots.Count(), 2);

        h.controls().txtMaximumSpotsInList = QStringLiteral("1");
        const int writes = h.view.spotListWrites;
        h.monitor.MaximumSpotsInListLostFocus();
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList{"S3"});
        QVERIFY(h.view.spotListWrites > writes);
        QVERIFY(!h.view.spotListText.contains(QStringLiteral("W6B")));
    }
};

QTEST_GUILESS_MAIN(TestCheckCycle)
#include "TestCheckCycle.moc"
