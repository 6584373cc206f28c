// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlertReader.h"
#include "shell/WindowState.h"
#include "sotawatch/CallsignLists.h"
#include "sotawatch/RSSFeedReader.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/SotawatchSpotReader.h"
#include "sotawatch/SotawatchSpotSource.h"
#include "support/MonitorHarness.h"
#include "support/SpotFixtures.h"
#include "support/TestHttpServer.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {

// Adds no order of its own: the caller has to pass the items newest first, as the reader takes the
// newest spot ID from the top. The build date is the same in every feed made here, so only the
// items differ.
QByteArray Feed(const QByteArray& items) {
    return "<rss version=\"2.0\">\n<channel>\n<lastBuildDate>Fri, 18 Dec 2026 09:59:00 GMT</lastBuildDate>\n" + items +
           "</channel>\n</rss>\n";
}

// Poster, summit and date are fixed, so time and station alone make the spot ID. G4ABC at 09:58:00
// gives 20261218095800G4ABCM0XYZ: date, time, station, poster.
QByteArray Item(const QByteArray& station, const QByteArray& time) {
    return "<item>\n<title>" + station + " on G/LD-001 - 14.062 CW</title>\n<pubDate>Fri, 18 Dec 2026 " + time +
           " GMT</pubDate>\n<description>QRV. Posted by M0XYZ</description>\n</item>\n";
}

// A Monitor that reads the RSS feed, which the Sotawatch stand-in serves.
struct MonitorOnFeed : MonitorHarness {
    // Another name for the server in the base. The base is built first, so the reference is
    // already usable in the constructor below.
    TestHttpServer& server = sotawatch;

    // Sets the feed and writes the settings file before the monitor is started. The test has to
    // call FormLoad() itself, after adding whatever other files it needs.
    explicit MonitorOnFeed(const QByteArray& feed) {
        server.setAnswer("/RssFeed", Answer::page(feed, "application/rss+xml"));
        writeSettings("[General]\r\nSotawatchSource=1\r\n");
    }
};

} // namespace

// Checks the choice between the spot sources, first by calling ReadSotawatchSpots() directly with
// one server behind all addresses, then through a running monitor that keeps its list from one
// timer pass to the next.
class TestSotawatchSpotReader : public QObject {
    Q_OBJECT

private slots:
    void choice_readsTheFeedOrTheSearch() {
        TempAppFolder folder;
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        TestHttpServer server;
        server.setAnswer("/RssFeed", Answer::page(Feed(Item("G4ABC", "09:58:00"))));
        server.setAnswer("/search.json",
                         Answer::page("[[{\"id\":77,\"text\":\"09:58 M0XYZ on G/LD-002 7.032 CW [G4ABC]\"}],{}]"));
        SotaApiSpotReader sotaApiSpots;
        SotaApiAlertReader sotaApiAlerts;
        const SotaApiReaders sotaApi{
            {server.url(QString()), QStringLiteral("Tarnlight/2.03")}, sotaApiSpots, sotaApiAlerts};
        // Holds the addresses of all sources at once, so a read from the wrong one would get a
        // valid answer too. The station names, the IDs and the request counts below reveal which
        // one was used.
        const SotawatchSources sources{server.url(QStringLiteral("/RssFeed")),
                                       server.url(QStringLiteral("/search.json?since_id=ZZZZ")), sotaApi};
        // Shared by the three reads, so it gathers what they learn. The spots and the newest ID
        // start afresh each time.
        TextCollection known;
        for (const bool viaRSS : {true, false}) {
            QString latest;
            SpotCollection spots;
            QString errString;
            const SotawatchSource source = viaRSS ? SotawatchSource::RSSFeed : SotawatchSource::TwitterSearch;
            QCOMPARE(ReadSotawatchSpots(source, sources, QString(), TestSettings(), known, latest, spots, errString),
                     -1);
            QCOMPARE(spots.Count(), 1);
            QCOMPARE(spots.Item(1)->Station, viaRSS ? QStringLiteral("G4ABC") : QStringLiteral("M0XYZ"));
            // The form of the newest ID depends on the source: the feed's is put together from
            // time, station and poster, the search's is the message's own number.
            QCOMPARE(latest, viaRSS ? QStringLiteral("20261218095800G4ABCM0XYZ") : QStringLiteral("77"));
        }
        // The API is read through two paths, one for the epoch and one for the list, and both need
        // an answer here.
        server.setAnswer(SotaApiSpotReader::EpochPath, Answer::page("e1"));
        server.setAnswer(SotaApiSpotReader::ListPath,
                         Answer::page(R"([{"id":5,"activatorCallsign":"OK1ABC","callsign":"OK1ABC"}])"));
        QString latest;
        SpotCollection spots;
        QString errString;
        QCOMPARE(ReadSotawatchSpots(SotawatchSource::SOTAAPI, sources, QString(), TestSettings(), known, latest, spots,
                                    errString),
                 -1);
        QCOMPARE(spots.Item(1)->Station, QStringLiteral("OK1ABC"));
        QCOMPARE(latest, QStringLiteral("5"));
        // One request each after three reads: no read asked a source other than its own.
        QCOMPARE(server.requestsFor("/RssFeed").size(), 1);
        QCOMPARE(server.requestsFor("/search.json").size(), 1);
        // M0XYZ is the activator only in the search answer, so it was learned from that read.
        QVERIFY(known.Contains(QStringLiteral("M0XYZ")));
    }

    // Follows the monitor through three passes: the first fills the list, the second adds one spot
    // and the third finds no server.
    void runningMonitor_listsTheFeedsSpotsAndThenOnlyNewOnes() {
        MonitorOnFeed h(Feed(Item("G4ABC", "09:58:00") + Item("M0SUM", "09:50:00")));
        // The entry has small letters and a suffix, yet the list is asked for G4ABC below: loading
        // turns it into the plain callsign in capitals. The three list files must be written
        // before FormLoad(), which reads them.
        h.folder.write(KnownActivatorsFileName, "g4abc/p\n");
        h.folder.write(TrustedSpottersFileName, "M0XYZ\n");
        h.folder.write(ExcludedActivatorsFileName, "G4EXC\n");
        h.monitor.FormLoad(QString());

        QVERIFY(h.state().colKnownActivators.Contains(QStringLiteral("G4ABC")));
        QVERIFY(h.state().colTrustedSpotters.Contains(QStringLiteral("M0XYZ")));
        QVERIFY(h.state().colExcludedActivators.Contains(QStringLiteral("G4EXC")));
        QCOMPARE(h.state().prvColSpots.Count(), 2);
        QVERIFY(h.view.spotListText.contains(QStringLiteral("G4ABC")));
        QVERIFY(h.view.spotListText.contains(QStringLiteral("M0SUM")));
        QCOMPARE(h.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("20261218095800G4ABCM0XYZ"));
        // The raw copy has to match the served feed byte for byte.
        QCOMPARE(h.folder.read(RSSRawCopyFileName), Feed(Item("G4ABC", "09:58:00") + Item("M0SUM", "09:50:00")));

        // The next pass finds one new item at the top of the feed and adds it alone.
        h.server.setAnswer("/RssFeed", Answer::page(Feed(Item("F4NEW", "09:59:00") + Item("G4ABC", "09:58:00") +
                                                         Item("M0SUM", "09:50:00"))));
        // Calls the timer's handler directly, so the test does not wait for an interval to pass.
        h.monitor.tmrCheckSpots_Timer();
        // Newest first, and the two spots already in the list are not added a second time although
        // the feed still holds them.
        QCOMPARE(IDsOf(h.state().prvColSpots),
                 (QStringList{"20261218095900F4NEWM0XYZ", "20261218095800G4ABCM0XYZ", "20261218095000M0SUMM0XYZ"}));
        QCOMPARE(h.monitor.sotawatchSource().LatestSpotID(), QStringLiteral("20261218095900F4NEWM0XYZ"));
        QVERIFY(h.view.spotListText.indexOf(QStringLiteral("F4NEW")) <
                h.view.spotListText.indexOf(QStringLiteral("G4ABC")));

        // A feed that is not there leaves the list as it was.
        h.server.close();
        h.monitor.tmrCheckSpots_Timer();
        // The count is still the three from the pass before: a failed read neither clears the list
        // nor removes from it.
        QCOMPARE(h.state().prvColSpots.Count(), 3);
        h.monitor.FormQueryUnload();
        h.monitor.FormUnload();
    }
};

QTEST_GUILESS_MAIN(TestSotawatchSpotReader)
#include "TestSotawatchSpotReader.moc"
