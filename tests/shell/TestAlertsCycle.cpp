// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "support/FeedFixtures.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {
// A running Monitor with its own routines, the alerts page and the spot feed on a local server,
// the clock at 18 December 2026 12:00 (UTC), RBN spots enabled (against a port nobody listens on).
struct AlertsCycle {
    // Members are built in this order and destroyed in reverse: view, sound and passwords must
    // stand before the Monitor that is built from them.
    TempAppFolder folder;
    // Noon is fixed in UTC and then turned into local time, so the instant is the same in any time
    // zone.
    FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(12, 0, 0), Qt::UTC).toLocalTime()};
    TestHttpServer server;
    RecordingMonitorView view;
    RecordingSoundPlayer sound;
    InMemoryPasswordStore passwords;
    Monitor monitor{view, sound, passwords};

    AlertsCycle() {
        server.setAnswer("/alerts.php", Answer::page(AlertsPageFixture()));
        server.setAnswer("/RssFeed", Answer::page(RssFeedOf(""), "application/rss+xml"));
        // The INI file must be written before FormLoad runs. The RBN and SOTAAPI addresses point
        // at port 1 of this machine, which keeps the tests independent of outside servers.
        folder.write(QStringLiteral("Tarnlight.INI"), ("[General]\r\nSotawatchSource=1\r\n"
                                                       "[ReverseBeaconNetwork]\r\nRBNHost=127.0.0.1\r\nRBNPort=1\r\n"
                                                       "[URLTemplates]\r\nSOTAAPI=http://127.0.0.1:1\r\nRSSFeed=" +
                                                       server.url(QStringLiteral("/RssFeed")) + "\r\nSotawatchAlerts=" +
                                                       server.url(QStringLiteral("/alerts.php")) + "\r\n")
                                                          .toUtf8());
        monitor.FormLoad(QString());
        Controls& c = monitor.controls();
        // These values are set after FormLoad, so loading cannot replace them. The 15 is in
        // minutes, and the tests step the clock around it.
        c.chkReverseBeaconSpotsEnabled = 1;
        c.txtSOTAAlertsRefreshInterval = QStringLiteral("15");
        c.txtSOTAWatchAlertArchivingIntervalInHours = QStringLiteral("1");
        c.txtRBNMaxMinutesBeforeAlertTime = QStringLiteral("60");
        c.txtRBNMaxMinutesAfterAlertTime = QStringLiteral("120");
    }
    // Calls the timer handler directly, so one call is one cycle at whatever time the fixed clock
    // shows.
    void pass() { monitor.tmrCheckSpots_Timer(); }
    // The count runs from the start of the server, so tests compare running totals.
    int pageReads() const { return server.requestsFor("/alerts.php").size(); }
    QString listing() const { return QString::fromUtf8(folder.read(QStringLiteral("SOTAAlerts.txt"))); }
};
} // namespace

// Each test builds its own AlertsCycle, moves the clock or changes a server answer, and then calls
// pass(). Results are read from the alert collection, the listing file, the view and the server's
// request count. A new answer or time has to be set before the pass that should see it.
class TestAlertsCycle : public QObject {
    Q_OBJECT

private slots:
    void alertsAreReadWhenDueAndListedEveryPass() {
        AlertsCycle cycle;
        cycle.pass();
        QCOMPARE(cycle.pageReads(), 1);
        QCOMPARE(cycle.monitor.state().colAlerts.Count(), 23);
        QVERIFY(
            cycle.listing().startsWith(QStringLiteral("===== Friday 18th December 2026 =====\r\n09:30 G4ABC G/LD-003 "
                                                      "Helvellyn, 950m, 10 points Comment: [QRV from the summit "
                                                      "cairn] (Posted by G4ABC)\r\n")));
        // The name takes the local time to the minute, SOTAAlerts_202612181200.txt in a UTC zone,
        // so it must be built before the clock moves on.
        const QString archive = QStringLiteral("SOTAAlerts_") +
                                cycle.clock.LocalNow().toString(QStringLiteral("yyyyMMddHHmm")) +
                                QStringLiteral(".txt");
        QCOMPARE(cycle.folder.read(archive), cycle.folder.read(QStringLiteral("SOTAAlerts.txt")));

        // Within the refresh interval nothing is read or written; after it, both again.
        QFile::remove(cycle.folder.file(QStringLiteral("SOTAAlerts.txt")));
        // At 12:15, exactly 15 minutes after the first read, the page is not yet due; at 12:16 it
        // is. With the listing deleted beforehand, its return shows that a pass wrote it.
        cycle.clock.advanceSeconds(15 * 60);
        cycle.pass();
        QCOMPARE(cycle.pageReads(), 1);
        QVERIFY(cycle.listing().isEmpty());
        cycle.clock.advanceSeconds(60);
        cycle.pass();
        QCOMPARE(cycle.pageReads(), 2);
        QVERIFY(!cycle.listing().isEmpty());
        QVERIFY(!cycle.view.isVisible(QStringLiteral("lblNoSotawatchConnection"), true));
    }

    void failedDownload_isTriedAgainNextPass() {
        AlertsCycle cycle;
        // An empty body counts as a failed download even with status 200.
        cycle.server.setAnswer("/alerts.php", Answer::withStatus(200, QByteArray()));
        cycle.pass();
        QCOMPARE(cycle.pageReads(), 1);
        QVERIFY(cycle.view.isVisible(QStringLiteral("lblNoSotawatchConnection")));
        cycle.server.setAnswer("/alerts.php", Answer::page(AlertsPageFixture()));
        // The clock has not moved, so this second read cannot come from the interval: a failed
        // download leaves the page due.
        cycle.pass();
        QCOMPARE(cycle.pageReads(), 2);
        QVERIFY(!cycle.view.isVisible(QStringLiteral("lblNoSotawatchConnection"), true));
        QCOMPARE(cycle.monitor.state().colAlerts.Count(), 23);
    }

    void selfSpotInTheFeed_replacesTheActivatorsAlert() {
        AlertsCycle cycle;
        cycle.pass();
        const QString shared = QStringLiteral("2026-12-18 11:00:00_M0XYZ_G/LD-001_Jointactiv");
        // Checked up front so that its absence after the next pass proves a removal.
        QVERIFY(cycle.monitor.state().colAlerts.Contains(shared));

        // The activator and the poster are both M0XYZ, which makes this a self-spot.
        cycle.server.setAnswer("/RssFeed", Answer::page(RssFeedOf(RssItem("M0XYZ on G/LD-001 - 14.062 cw", "11:59:00",
                                                                          "QRV now. Posted by M0XYZ")),
                                                        "application/rss+xml"));
        // The refresh of this pass reads the page anew, and the self-spot's changes outlast it.
        cycle.clock.advanceSeconds(16 * 60);
        cycle.pass();
        const AlertCollection& alerts = cycle.monitor.state().colAlerts;
        QVERIFY(!alerts.Contains(shared));
        // The ID carries 12:16:00, the UTC time of the clock after 16 minutes, while the listing
        // shows the spot's own 11:59.
        QCOMPARE(alerts.Item(1)->ID, QStringLiteral("Dec 18 2026 12:16:00_M0XYZ_G/LD-001_!SPOT_ALERT!"));
        // Re-applied from the modifications file, the self-spot alert is listed under its date.
        QVERIFY(cycle.listing().startsWith(QStringLiteral("===== 2026-12-18 =====\r\n11:59 M0XYZ G/LD-001 "
                                                          "*Self-spot Alert* Self-spot Comment: [QRV now] (Posted by "
                                                          "M0XYZ)\r\n \r\n")));
        QVERIFY(!cycle.listing().contains(QStringLiteral("11:00 M0XYZ")));
        // The self-spot fetched the page once more before changing the alerts.
        QCOMPARE(cycle.pageReads(), 3);
    }
};

QTEST_GUILESS_MAIN(TestAlertsCycle)
#include "TestAlertsCycle.moc"
