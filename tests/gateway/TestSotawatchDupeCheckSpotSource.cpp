// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayDecisions.h"
#include "gateway/GatewayProcessing.h"
#include "gateway/GatewaySendTimes.h"
#include "gateway/SotawatchDupeCheckSpotSource.h"
#include "gateway/SpotliteSubmitter.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "support/FixedClock.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotFixtures.h"
#include "support/SpotliteAnswers.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/RadioHelpers.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;
using Request = TestHttpServer::Request;

namespace {

// All times in this file count from this fixed instant, so the ages of spots do not depend on when
// the tests run.
const QDateTime Now(QDate(2026, 9, 12), QTime(10, 0), Qt::UTC);

// One spot of the SOTA API's list, some minutes before now.
QByteArray ApiSpot(int id, const char* activator, double mhz, int minutesAgo) {
    // The time stamp is Now less the given minutes, in ISO form: 45 minutes before 10:00 gives
    // 09:15:00Z. Ten significant digits keep a frequency such as 14.0628 whole.
    return QStringLiteral(R"({"id":%1,"timeStamp":"%2","activatorCallsign":"%3","callsign":"M0XYZ","frequency":%4,)"
                          R"("mode":"CW","summitCode":"G/LD-001"})")
        .arg(id)
        .arg(Now.addSecs(-60 * minutesAgo).toString(Qt::ISODate))
        .arg(QString::fromLatin1(activator))
        .arg(mhz, 0, 'g', 10)
        .toUtf8();
}

// An alert-matched RBN CQ spot of G4ABC on 14.0621 MHz, just in.
SpotCollection RBNSpotOfG4ABC() {
    // Band, frequency and spot key are all made from this one float, so they cannot disagree by a
    // rounding.
    const float mhz = 14.0621f;
    return SpotsOf({MakeSpot(Spot{.BandInMhz = GetBandFromFrequency(mhz),
                                  .FrequencyInMhz = mhz,
                                  .FrequencyString = QStringLiteral("14.0621"),
                                  .ID = QStringLiteral("rbn1"),
                                  .IsMatchedToAlert = true,
                                  .Origin = SpotOrigin::RBN,
                                  .LocalDateAndTime = Now.toLocalTime(),
                                  .ModeString = QStringLiteral("CW"),
                                  .SpotKey = MakeSpotKey(QStringLiteral("G4ABC"), mhz),
                                  .Spotter = QStringLiteral("DL8LAS"),
                                  .SpotTypeString = QStringLiteral("CQ"),
                                  .Station = QStringLiteral("G4ABC"),
                                  .stationBaseCallsign = QStringLiteral("G4ABC"),
                                  .SummitDesignator = QStringLiteral("G/LD-001"),
                                  .UTCDateTime = Now,
                                  .UTCTime = QStringLiteral("10:00")})});
}

} // namespace

// The tests reach the source in two ways: the first runs a whole gateway pass and looks at whether
// a post went out, the others call GetCurrentSotawatchSpots directly. In both cases the proof lies
// in how many requests the local server counted for each path.
class TestSotawatchDupeCheckSpotSource : public QObject {
    Q_OBJECT

private slots:
    // The spot to be sent is on 14.0621 MHz. The rows put the API's spot 0.1, 0.7 and 1.9 kHz away
    // from it, and the first two must stop the post. They also show that G4ABC/P counts as the
    // same station as G4ABC.
    void finalCheck_readsTheSotaApi_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("posted");
        QTest::newRow("the same kHz on the API") << "[" + ApiSpot(2, "G4ABC/P", 14.062, 3) + "]" << false;
        QTest::newRow("within 1 kHz on the API") << "[" + ApiSpot(2, "G4ABC/P", 14.0628, 3) + "]" << false;
        QTest::newRow("2 kHz away") << "[" + ApiSpot(2, "G4ABC/P", 14.064, 3) + "]" << true;
        // The matching entry is 45 minutes old and stands behind a fresh spot of another station,
        // so the list as a whole is recent and only the entry's own age can rule it out.
        QTest::newRow("older than the duplicate age")
            << "[" + ApiSpot(3, "OK1ABC", 7.032, 1) + "," + ApiSpot(2, "G4ABC/P", 14.062, 45) + "]" << true;
        QTest::newRow("another station") << "[" + ApiSpot(2, "OK1ABC", 14.062, 3) + "]" << true;
    }

    void finalCheck_readsTheSotaApi() {
        QFETCH(QByteArray, list);
        QFETCH(bool, posted);
        TempAppFolder folder;
        // The clock stands at the instant from which ApiSpot counts back; with the real time every
        // row would have some other age.
        FixedClock clock(Now.toLocalTime());
        TestHttpServer server;
        // One server plays both the spot API and the Spotlite form. A post is accepted whenever it
        // comes, so a missing post means that the gateway held it back.
        server.setHandler([&](const Request& request) {
            if (request.pathOnly() == spotlite::Path)
                return spotlite::Accepted(request);
            if (request.pathOnly() == SotaApiSpotReader::EpochPath)
                return Answer::page("e1");
            if (request.pathOnly() == SotaApiSpotReader::ListPath)
                return Answer::page(list, "application/json");
            return Answer::withStatus(404);
        });

        HiddenSettings settings;
        settings.prvURLSpotliteSubmit = server.url(QString::fromLatin1(spotlite::Path));
        // The feed address does not lead to the test server, so the spots that decide a row have
        // to come from the API list.
        settings.prvURLRSSFeed = QStringLiteral("http://127.0.0.1:1/RssFeed");
        Controls controls;
        controls.chkRBNSendAllSpotsToSotawatch = 1;
        controls.txtSotawatchLogin = QStringLiteral("G4XYZ");
        controls.txtSotawatchPassword = QStringLiteral("secret");
        SotaApiSpotReader reader;
        const SotaApiAccess access{server.url(QString()), SotaApiUserAgent(QStringLiteral("G4XYZ"))};
        SotawatchDupeCheckSpotSource source(controls, settings, reader, access);
        SpotliteSubmitter submitter(settings);
        RecordingSoundPlayer sound;
        TextCollection excluded;
        // Left empty, so a post that is held back cannot be explained by spots the gateway already
        // had.
        SpotCollection current;
        GatewaySendTimes sendTimes;
        GatewayDecisionLog decisions;
        const bool closing = false;
        GatewayContext context{controls, excluded, current, sendTimes, 2, closing, submitter, source, sound, decisions};

        QString errString;
        PerformGatewayProcessing(context, RBNSpotOfG4ABC(), 30, 0, 5, QString(), false, false, errString);
        // The list must have been fetched once in every row. When no post is expected, this shows
        // that the final check ran, and that the spot was not dropped before it.
        QCOMPARE(server.requestsFor(spotlite::Path).size(), posted ? 1 : 0);
        QCOMPARE(server.requestsFor(SotaApiSpotReader::ListPath).size(), 1);
    }

    // Each check asks the epoch at once, and fetches the list only when the epoch changed; once
    // the service failed, it is left alone until its interval has passed.
    void finalCheck_asksTheEpochEachTime_butLeavesAFailedServiceItsInterval() {
        TempAppFolder folder;
        FixedClock clock(Now.toLocalTime());
        TestHttpServer server;
        // The handler captures the epoch and its status by reference, so the steps below change
        // the server's answers simply by assigning to them.
        QByteArray epoch = "e1";
        int epochStatus = 200;
        server.setHandler([&](const Request& request) {
            if (request.pathOnly() == SotaApiSpotReader::EpochPath)
                return epochStatus == 200 ? Answer::page(epoch) : Answer::withStatus(epochStatus, "busy");
            return Answer::page("[" + ApiSpot(2, "OK1ABC", 7.032, 3) + "]", "application/json");
        });
        HiddenSettings settings;
        Controls controls;
        SotaApiSpotReader reader;
        const SotaApiAccess access{server.url(QString()), SotaApiUserAgent(QString())};
        SotawatchDupeCheckSpotSource source(controls, settings, reader, access);
        // Each call starts with an empty collection, so whatever is remembered from one check to
        // the next lives in the source or the reader.
        const auto check = [&] {
            SpotCollection spots;
            QString errString;
            return source.GetCurrentSotawatchSpots(30, spots, errString);
        };
        const auto asked = [&](const char* path) { return server.requestsFor(path).size(); };

        // The first check asks the epoch and fetches the list; the second finds e1 again and stops
        // there. That makes two epoch requests but one list request.
        QCOMPARE(check(), -1);
        QCOMPARE(check(), -1);
        QCOMPARE(asked(SotaApiSpotReader::EpochPath), 2);
        QCOMPARE(asked(SotaApiSpotReader::ListPath), 1);
        epoch = "e2";
        QCOMPARE(check(), -1);
        QCOMPARE(asked(SotaApiSpotReader::ListPath), 2);

        // The first failing check sends epoch request number four. The second gives the same -100
        // without asking, so the count stays at four.
        epochStatus = 503;
        QCOMPARE(check(), -100);
        QCOMPARE(check(), -100);
        QCOMPARE(asked(SotaApiSpotReader::EpochPath), 4);
        epochStatus = 200;
        // The service is well again, but it is asked only after the clock has moved on. The clock
        // is moved by hand, so the test does not wait a real minute.
        clock.advanceSeconds(60);
        QCOMPARE(check(), -1);
        QCOMPARE(asked(SotaApiSpotReader::EpochPath), 5);
    }

    // Both of these choices must end at the feed. The tests above leave optSotawatchSource at its
    // default, which leads to the API.
    void finalCheck_readsTheRSSFeedForTheOtherSources() {
        TempAppFolder folder;
        TestHttpServer server;
        HiddenSettings settings;
        settings.prvURLRSSFeed = server.url(QStringLiteral("/RssFeed"));
        Controls controls;
        SotaApiSpotReader reader;
        const SotaApiAccess access{server.url(QString()), SotaApiUserAgent(QString())};
        SotawatchDupeCheckSpotSource source(controls, settings, reader, access);
        for (const SotawatchSource chosen : {SotawatchSource::RSSFeed, SotawatchSource::TwitterSearch}) {
            controls.optSotawatchSource = int(chosen);
            SpotCollection spots;
            QString errString;
            // The result is not looked at, because the test is only about which address was asked:
            // one feed request for each choice and none for the epoch.
            source.GetCurrentSotawatchSpots(30, spots, errString);
        }
        QCOMPARE(server.requestsFor("/RssFeed").size(), 2);
        QCOMPARE(server.requestsFor(SotaApiSpotReader::EpochPath).size(), 0);
    }
};

// Runs the tests with an application object but without a GUI. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSotawatchDupeCheckSpotSource)
#include "TestSotawatchDupeCheckSpotSource.moc"
