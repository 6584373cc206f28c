// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "spots/SpotList.h"
#include "support/MonitorHarness.h"
#include "support/SpotFixtures.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <climits>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
SpotPtr sotawatchSpot(const char* id, const char* station, const char* summit = "W6/CT-001") {
    auto spot = std::make_shared<Spot>();
    spot->ID = QString::fromLatin1(id);
    spot->Station = QString::fromLatin1(station);
    spot->stationBaseCallsign = spot->Station;
    spot->SummitDesignator = QString::fromLatin1(summit);
    spot->FrequencyString = QStringLiteral("14.062");
    spot->FrequencyInMhz = 14.062f;
    spot->ModeString = QStringLiteral("CW");
    return spot;
}

SpotPtr rbnSpot(const char* id, const char* station) {
    SpotPtr spot = sotawatchSpot(id, station);
    spot->Origin = SpotOrigin::RBN;
    return spot;
}

// A harness past start-up: settings at their first-start values, the spot list empty, the RBN
// disabled unless a test ticks it, and the recordings cleared.
struct RunningMonitor : MonitorHarness {
    RunningMonitor() {
        controls().chkReverseBeaconSpotsEnabled = 0;
        monitor.FormLoad(QString());
        services.calls.clear();
        services.sotawatchCalls.clear();
        view.messages.clear();
    }
};
} // namespace

class TestCheckCycle : public QObject {
    Q_OBJECT

private slots:
    void pass_waitsWhileTheLoginTestAwaitsItsAnswer() {
        RunningMonitor h;
        TestHttpServer spotlite;
        spotlite.setAnswer("/Spotlite/postSpot", TestHttpServer::Answer::hang());
        h.state().prvURLSpotliteSubmit = spotlite.url(QStringLiteral("/Spotlite/postSpot"));
        h.state().prvRBNConnectionTimeout = 1;
        h.controls().optSpotPostingVia = int(SpotPostingVia::SpotliteForm);
        h.controls().txtSotawatchLogin = QStringLiteral("G4XYZ");
        h.controls().txtSotawatchPassword = QStringLiteral("pw");
        // A tick comes while the login test waits.
        QTimer::singleShot(100, &h.monitor, &Monitor::tmrCheckSpots_Timer);

        h.monitor.TestSotawatchLogin();

        QCOMPARE(spotlite.requests().size(), 1);
        QCOMPARE(h.services.count("GetSotawatchSpots"), 0);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        h.monitor.tmrCheckSpots_Timer();
        QCOMPARE(h.services.count("GetSotawatchSpots"), 1);
    }

    void pass_runsEveryStepInOrderAndClearsIndicators() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("1");
        h.controls().optSotawatchSource = int(SotawatchSource::RSSFeed);
        h.services.sotawatchBatches = {SpotsOf({sotawatchSpot("S1", "W6ABC")})};
        h.services.rbnBatches = {SpotsOf({rbnSpot("R1", "K6XYZ")})};
        bool indicatorShownDuringPass = false;
        h.services.duringSotawatchRead = [&] {
            indicatorShownDuringPass = h.view.isVisible(QStringLiteral("lblCheckingForSpots"));
        };

        h.monitor.tmrCheckSpots_Timer();

        QCOMPARE(h.services.calls,
                 QStringList({"GetSotawatchSpots", "GetAlertsFromSotawatchHTMLPage", "WriteAlertsFile",
                              "WriteAlertsFile", "ServiceRBNConnection", "PerformGatewayProcessing"}));
        QVERIFY(indicatorShownDuringPass);
        QVERIFY(!h.view.isVisible(QStringLiteral("lblCheckingForSpots"), true));
        QVERIFY(!h.view.isVisible(QStringLiteral("picDownload"), true));
        QCOMPARE(h.view.utcTimeText, QStringLiteral("Current Time: 10:00 UTC"));
        // RBN spots reach the list, but not the recent Sotawatch spots.
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"R1", "S1"}));
        QCOMPARE(IDsOf(h.state().prvColCurrentSotawatchSpots), QStringList{"S1"});
        QVERIFY(h.view.spotListText.contains(QStringLiteral("K6XYZ")));
        QCOMPARE(h.services.alertsArguments.at(0), DefaultURLSotawatchAlerts);
        QCOMPARE(h.services.alertFiles,
                 QStringList({QString(), h.folder.file(QStringLiteral("SOTAAlerts_202612181000.txt"))}));
    }

    void rbnUnticked_skipsAlertsAndRBNButReadsSotawatch() {
        RunningMonitor h;
        h.monitor.tmrCheckSpots_Timer();
        QCOMPARE(h.services.calls, QStringList{"GetSotawatchSpots"});
    }

    void sinceID_isTheReadersLatestIDWhatTheListHolds() {
        RunningMonitor h;
        h.state().prvLatestSpotID = QStringLiteral("OLD");
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.sotawatchCalls.last().sinceID, QStringLiteral("OLD"));

        h.state().prvColSpots.Add(sotawatchSpot("S1", "W6ABC"), QStringLiteral("S1"));
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.sotawatchCalls.last().sinceID, QStringLiteral("OLD"));
    }

    // The status label of the source in use shows while it cannot be reached and goes when it
    // answers; an answer that brought nothing readable leaves the label as it was.
    void sotawatchResult_setsTheSourcesLabelAndLatestID_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("label"); // "shown", "hidden" or "untouched"
        QTest::addColumn<QString>("latestID");
        const int api = int(SotawatchSource::SOTAAPI), rss = int(SotawatchSource::RSSFeed),
                  twitter = int(SotawatchSource::TwitterSearch);
        const QString twitterLabel = QStringLiteral("lblNoConnectionToTwitter");
        const QString rssLabel = QStringLiteral("lblNoConnectionToRSSFeed");
        const QString apiLabel = QStringLiteral("lblNoConnectionToSOTAAPI");
        QTest::newRow("twitter success") << twitter << -1 << twitterLabel << "hidden"
                                         << "S2";
        QTest::newRow("twitter no connection") << twitter << -100 << twitterLabel << "shown"
                                               << "S2";
        QTest::newRow("twitter nothing read") << twitter << 0 << twitterLabel << "untouched"
                                              << "S2";
        QTest::newRow("rss success") << rss << -1 << rssLabel << "hidden"
                                     << "FROM-READER";
        QTest::newRow("rss no connection") << rss << -100 << rssLabel << "shown"
                                           << "FROM-READER";
        QTest::newRow("rss nothing read") << rss << 0 << rssLabel << "untouched"
                                          << "FROM-READER";
        QTest::newRow("SOTA API success") << api << -1 << apiLabel << "hidden"
                                          << "FROM-READER";
        QTest::newRow("SOTA API no connection") << api << -100 << apiLabel << "shown"
                                                << "FROM-READER";
    }
    void sotawatchResult_setsTheSourcesLabelAndLatestID() {
        QFETCH(int, source);
        QFETCH(int, result);
        QFETCH(QString, labelName);
        QFETCH(QString, label);
        QFETCH(QString, latestID);
        RunningMonitor h;
        h.view.visibility.remove(labelName);
        h.controls().optSotawatchSource = source;
        h.services.sotawatchResult = result;
        h.services.latestSpotIDAfterRead = QStringLiteral("FROM-READER");
        h.services.sotawatchBatches = {SpotsOf({sotawatchSpot("S2", "W6ABC"), sotawatchSpot("S1", "W6DEF")})};

        h.monitor.CheckForSpots();

        QCOMPARE(int(h.services.sotawatchCalls.last().source), source);
        const QString shown = !h.view.visibility.contains(labelName) ? QStringLiteral("untouched")
                              : h.view.isVisible(labelName)          ? QStringLiteral("shown")
                                                                     : QStringLiteral("hidden");
        QCOMPARE(shown, label);
        QCOMPARE(h.state().prvLatestSpotID, latestID);
    }

    // A source the user turned away from says nothing more about its connection.
    void sotawatchSourceChanged_theOldSourcesLabelGoes() {
        RunningMonitor h;
        h.controls().optSotawatchSource = int(SotawatchSource::RSSFeed);
        h.services.sotawatchResult = -100;
        h.monitor.CheckForSpots();
        QVERIFY(h.view.isVisible(QStringLiteral("lblNoConnectionToRSSFeed")));

        h.controls().optSotawatchSource = int(SotawatchSource::SOTAAPI);
        h.monitor.CheckForSpots();
        QVERIFY(!h.view.isVisible(QStringLiteral("lblNoConnectionToRSSFeed"), true));
        QVERIFY(h.view.isVisible(QStringLiteral("lblNoConnectionToSOTAAPI")));
    }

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
        QCOMPARE(h.services.count("GetAlertsFromSotaApi"), due ? 1 : 0);
    }

    void alertsRefresh_failedDownloadShowsLabelAndIsRetried() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().txtSOTAAlertsRefreshInterval = QStringLiteral("30");
        h.services.alertsResult = -100;
        h.monitor.CheckForSpots();
        QVERIFY(h.view.isVisible(QStringLiteral("lblNoSotawatchConnection")));
        QCOMPARE(h.state().prvLastAlertDownload, WindowState::LongAgo());
        QCOMPARE(h.services.count("WriteAlertsFile"), 1); // rewritten from memory all the same

        h.services.alertsResult = -1;
        h.clock.advanceSeconds(5);
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.count("GetAlertsFromSotaApi"), 2);
        QVERIFY(!h.view.isVisible(QStringLiteral("lblNoSotawatchConnection"), true));
        QCOMPARE(h.state().prvLastAlertDownload, h.clock.LocalNow());

        h.clock.advanceSeconds(60);
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.count("GetAlertsFromSotaApi"), 2);
    }

    void sotawatchSource_choosesTheSpotAndAlertReaders_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("alertReader");
        QTest::newRow("SOTA API") << 0 << 0 << "GetAlertsFromSotaApi";
        QTest::newRow("RSS feed") << 1 << 1 << "GetAlertsFromSotawatchHTMLPage";
        QTest::newRow("Twitter search") << 2 << 2 << "GetAlertsFromSotawatchHTMLPage";
        QTest::newRow("none selected") << -1 << 0 << "GetAlertsFromSotaApi";
    }
    void sotawatchSource_choosesTheSpotAndAlertReaders() {
        QFETCH(int, option);
        QFETCH(QString, alertReader);
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().optSotawatchSource = option;
        h.monitor.CheckForSpots();
        QTEST(int(h.services.sotawatchCalls.last().source), "source");
        QCOMPARE(h.services.calls.mid(0, 2), QStringList({"GetSotawatchSpots", alertReader}));
    }

    void sotawatchSource_changedMidRunAsksForEverySpot() {
        RunningMonitor h;
        h.state().prvColSpots.Add(sotawatchSpot("S1", "W6ABC"), QStringLiteral("S1"));
        h.services.latestSpotIDAfterRead = QStringLiteral("412367");
        h.monitor.CheckForSpots();
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.sotawatchCalls.last().sinceID, QStringLiteral("412367"));
        // An ID of the SOTA API means nothing to the RSS reader.
        h.controls().optSotawatchSource = int(SotawatchSource::RSSFeed);
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.sotawatchCalls.last().sinceID, QString());
    }

    void archiving_followsItsIntervalAtRefreshTimes() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().txtSOTAAlertsRefreshInterval = QStringLiteral("0");
        h.controls().txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("0.5");
        const auto archives = [&h] { return h.services.alertFiles.filter(QStringLiteral("SOTAAlerts_")).size(); };

        h.monitor.CheckForSpots(); // first refresh: archived at once
        QCOMPARE(archives(), 1);
        h.clock.advanceSeconds(30 * 60); // 30 minute boundaries: not yet
        h.monitor.CheckForSpots();
        QCOMPARE(archives(), 1);
        h.clock.advanceSeconds(60);
        h.monitor.CheckForSpots();
        QCOMPARE(archives(), 2);
        QCOMPARE(h.services.alertFiles.last(), h.folder.file(QStringLiteral("SOTAAlerts_202612181031.txt")));

        h.controls().txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("0");
        h.clock.advanceSeconds(24 * 3600);
        h.monitor.CheckForSpots();
        QCOMPARE(archives(), 2);
    }

    // The gateway's numbers go as the fields' whole parts: the gateway applies its own floors.
    void gatewayArguments_areTheFieldsWholeNumbers_data() {
        QTest::addColumn<QString>("dupeAge");
        QTest::addColumn<QString>("finalDelay");
        QTest::addColumn<QString>("sameStation");
        QTest::addColumn<int>("expectedDupeAge");
        QTest::addColumn<int>("expectedFinalDelay");
        QTest::addColumn<int>("expectedSameStation");
        QTest::newRow("empty fields") << ""
                                      << ""
                                      << "" << 0 << 0 << 0;
        QTest::newRow("below the gateway's floors") << "0"
                                                    << "-2.5"
                                                    << "4.9" << 0 << -3 << 4;
        QTest::newRow("whole parts kept") << "12.9"
                                          << "3.7"
                                          << "60.5" << 12 << 3 << 60;
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "-99999999999"
                                        << "99999999999" << INT_MAX << INT_MIN << INT_MAX;
    }
    void gatewayArguments_areTheFieldsWholeNumbers() {
        QFETCH(QString, dupeAge);
        QFETCH(QString, finalDelay);
        QFETCH(QString, sameStation);
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.controls().txtSotawatchDupeSpotMaxAgeInMinutes = dupeAge;
        h.controls().txtGatewayDelayBeforeFinalDupeCheckAndSend = finalDelay;
        h.controls().txtGatewayMinimumSecondsBetweenSpotsOfSameStation = sameStation;
        h.controls().txtGatewaySound = QStringLiteral(" ding.wav ");
        h.controls().chkGatewayPlaySoundSpotIsDupe = 1;
        h.services.rbnBatches = {SpotsOf({rbnSpot("R1", "K6XYZ"), rbnSpot("R2", "K6UVW")})};
        h.monitor.CheckForSpots();

        QCOMPARE(h.services.gatewayCalls.size(), 1);
        const auto& call = h.services.gatewayCalls.at(0);
        QFETCH(int, expectedDupeAge);
        QFETCH(int, expectedFinalDelay);
        QFETCH(int, expectedSameStation);
        QCOMPARE(call.dupeAge, expectedDupeAge);
        QCOMPARE(call.finalDelay, expectedFinalDelay);
        QCOMPARE(call.sameStation, expectedSameStation);
        QCOMPARE(call.sound, QStringLiteral("ding.wav"));
        QVERIFY(!call.playOnSent);
        QVERIFY(call.playOnDupe);
        QCOMPARE(call.spots, 2);
    }

    void rbnServiceFailure_skipsTheBatch() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.services.rbnResult = 0;
        h.services.rbnBatches = {SpotsOf({rbnSpot("R1", "K6XYZ")})};
        h.monitor.CheckForSpots();
        QCOMPARE(h.services.count("PerformGatewayProcessing"), 0);
        QVERIFY(h.state().prvColSpots.isEmpty());
    }

    void displayFiltering_keepsFailingSpotsOutOfTheListsButInTheUnfilteredLog() {
        RunningMonitor h;
        h.controls().chkFilterSpotDisplay = 1;
        h.controls().txtFilterStation = QStringLiteral("W6*");
        h.controls().chkEnableLogging2 = 0;
        h.services.sotawatchBatches = {SpotsOf({sotawatchSpot("S2", "K6XYZ"), sotawatchSpot("S1", "W6ABC")})};
        h.monitor.CheckForSpots();

        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList{"S1"});
        QCOMPARE(IDsOf(h.state().prvColCurrentSotawatchSpots), QStringList{"S1"});
        const QByteArray log = h.folder.read(QStringLiteral("SOTASpotLog.txt"));
        QVERIFY(log.contains("K6XYZ"));
        QVERIFY(log.contains("W6ABC"));
    }

    void newSpots_goToTheFrontAndTheRecentSotawatchSpotsAreCapped() {
        RunningMonitor h;
        SpotCollection old;
        for (int i = 0; i < 200; ++i)
            old.Add(sotawatchSpot("x", "W6OLD"), QStringLiteral("OLD%1").arg(i));
        h.state().prvColCurrentSotawatchSpots = old;
        h.state().prvColSpots.Add(sotawatchSpot("OLD", "W6OLD"), QStringLiteral("OLD"));
        h.services.sotawatchBatches = {
            SpotsOf({sotawatchSpot("S3", "W6C"), sotawatchSpot("S2", "W6B"), sotawatchSpot("OLD", "W6OLD")})};
        h.monitor.CheckForSpots();

        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"S3", "S2", "OLD"}));
        QCOMPARE(h.state().prvColCurrentSotawatchSpots.Count(), 200);
        QCOMPARE(h.state().prvColCurrentSotawatchSpots.KeyAt(1), QStringLiteral("S3"));
    }

    void pass_redrawsTheListOnlyWhenItChanged_data() {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QStringList>("newIDs");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("a new spot") << "100" << QStringList{"S3"} << true;
        QTest::newRow("only spots already listed") << "100" << QStringList{"S2", "s1"} << false;
        QTest::newRow("nothing new, but a lower maximum") << "1" << QStringList{"S2"} << true;
    }
    void pass_redrawsTheListOnlyWhenItChanged() {
        QFETCH(QString, maximum);
        QFETCH(QStringList, newIDs);
        QFETCH(bool, redrawn);
        RunningMonitor h;
        h.state().prvColSpots = SpotsOf({sotawatchSpot("S2", "W6B"), sotawatchSpot("S1", "W6A")});
        h.controls().txtMaximumSpotsInList = maximum;
        SpotCollection batch;
        for (const QString& id : newIDs)
            AddSpotToCollection(sotawatchSpot(qPrintable(id), "W6C"), batch);
        h.services.sotawatchBatches = {batch};
        const int writes = h.view.spotListWrites;
        h.monitor.CheckForSpots();
        QCOMPARE(h.view.spotListWrites - writes, redrawn ? 1 : 0);
        if (redrawn)
            QCOMPARE(h.view.spotListText, BuildSpotListText(h.state().prvColSpots));
    }

    // The spots a pass brings show as new until the next pass, which redraws the list once to say
    // so even when it brings nothing; a pass after that leaves the list alone.
    void pass_newSpotsStayNewForOnePass() {
        RunningMonitor h;
        h.services.sotawatchBatches = {SpotsOf({sotawatchSpot("S1", "W6A")})};
        h.monitor.CheckForSpots();
        QCOMPARE(h.view.spotListRoles.size(), 4);
        QCOMPARE(h.view.spotListRoles.last(), SpotLineRole::New);
        const int writes = h.view.spotListWrites;
        h.monitor.CheckForSpots();
        QCOMPARE(h.view.spotListWrites, writes + 1);
        QCOMPARE(h.view.spotListRoles.last(), SpotLineRole::Plain);
        QCOMPARE(h.view.spotListText, BuildSpotListText(h.state().prvColSpots));
        h.monitor.CheckForSpots();
        QCOMPARE(h.view.spotListWrites, writes + 1);
    }

    void tick_disarmsDuringThePassAndRearmsAfter() {
        RunningMonitor h;
        bool armedDuringPass = true;
        bool flaggedDuringPass = false;
        int passesDuringPass = 0;
        h.services.duringSotawatchRead = [&] {
            armedDuringPass = h.monitor.tmrCheckSpots().isActive();
            flaggedDuringPass = h.state().prvCheckInProgress;
            // The pass takes longer than the interval; no second pass may start inside it.
            h.clock.advanceSeconds(20);
            h.services.duringSotawatchRead = [&] { ++passesDuringPass; };
            h.monitor.tmrCheckSpots_Timer();
            QCoreApplication::processEvents();
        };
        h.monitor.tmrCheckSpots_Timer();

        QVERIFY(!armedDuringPass);
        QVERIFY(flaggedDuringPass);
        QCOMPARE(passesDuringPass, 0);
        QCOMPARE(h.services.count("GetSotawatchSpots"), 1);
        QVERIFY(!h.state().prvCheckInProgress);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 5000);
    }

    void closeDuringAPass_leavesTheTimerDisarmedAndSkipsTheStepsLeft() {
        RunningMonitor h;
        h.controls().chkReverseBeaconSpotsEnabled = 1;
        h.services.duringSotawatchRead = [&] {
            h.monitor.FormQueryUnload();
            h.monitor.FormUnload();
        };
        h.monitor.tmrCheckSpots_Timer();
        QVERIFY(!h.state().prvCheckInProgress);
        QVERIFY(!h.monitor.tmrCheckSpots().isActive());
        // The RBN connection that unload closed is not serviced (and so not reopened) afterwards.
        QCOMPARE(h.services.calls, QStringList({"GetSotawatchSpots", "CloseRBNConnection"}));
    }

    void reloadDuringALongPass_givesUpAfterFiveSecondsWithAMessage() {
        RunningMonitor h;
        h.services.duringSotawatchRead = [&] {
            h.services.duringSotawatchRead = nullptr;
            // The clock moves on while the command waits for the pass.
            QTimer::singleShot(0, [&] { h.clock.advanceSeconds(3); });
            QTimer::singleShot(10, [&] { h.clock.advanceSeconds(3); });
            h.view.tab = 2;
            h.monitor.ReloadSpotList();
        };
        h.monitor.tmrCheckSpots_Timer();

        QCOMPARE(h.view.messages.size(), 1);
        QCOMPARE(h.view.messages.at(0).title, QStringLiteral("Reload Spot List"));
        QCOMPARE(h.view.messages.at(0).text,
                 QStringLiteral("The timer-based automatic check for new spots was already in progress so the "
                                "spots could not be reloaded. Please try again later."));
        QCOMPARE(h.view.messages.at(0).icon, MonitorView::Icon::Information);
        QCOMPARE(h.services.count("GetSotawatchSpots"), 1); // nothing reloaded
        QCOMPARE(h.view.tab, 0);
        QVERIFY(!h.view.busy);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
    }

    void reloadWhenIdle_appendsOnlyNewSpotsAndTrims() {
        RunningMonitor h;
        h.controls().txtMaximumSpotsInList = QStringLiteral("3");
        h.state().prvColSpots = SpotsOf({sotawatchSpot("S5", "W6E"), sotawatchSpot("S4", "W6D")});
        h.services.sotawatchBatches = {
            SpotsOf({sotawatchSpot("S5", "W6E"), sotawatchSpot("S3", "W6C"), sotawatchSpot("S2", "W6B")})};
        h.monitor.ReloadSpotList();

        QCOMPARE(h.services.sotawatchCalls.last().sinceID, QString());
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"S5", "S4", "S3"}));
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
        MonitorHarness h;
        h.controls().chkReverseBeaconSpotsEnabled = 0;
        h.controls().optPlaySoundWhen = 6; // every spot
        h.controls().chkAlertSoundsOnStartup = soundsOnStartup;
        h.folder.write(QStringLiteral("notify.wav"), "RIFF");
        h.services.sotawatchBatches = {SpotsOf({sotawatchSpot("S1", "W6ABC")})};
        h.monitor.InitializeInternetConnections();
        QCOMPARE(h.sound.played.size(), played);
    }

    void maximumSpotsLostFocus_trimsAndRedraws() {
        RunningMonitor h;
        h.state().prvColSpots = SpotsOf({sotawatchSpot("S3", "W6C"), sotawatchSpot("S2", "W6B")});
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
