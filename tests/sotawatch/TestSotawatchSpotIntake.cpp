// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsPageReader.h"
#include "alerts/SotaApiAlertReader.h"
#include "settings/HiddenSettings.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/SotawatchSpotIntake.h"
#include "spots/SpotFilter.h"
#include "support/AlertFixtures.h"
#include "support/FeedFixtures.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {
// The page alerts that a self-spot at 12:00 UTC can meet: M0XYZ's and G4DEF's shared alert at
// 11:00 (default windows), MM0AAA's at 12:15 with a window of its own (S+24).
const QString SharedAlert = QStringLiteral("2026-12-18 11:00:00_M0XYZ_G/LD-001_Jointactiv");
// Shares its time, summit and ID ending with SharedAlert and differs only in the station, so a
// test can tell whether a removal goes by station or takes both operators at once.
const QString SecondOperatorAlert = QStringLiteral("2026-12-18 11:00:00_G4DEF_G/LD-001_Jointactiv");
// The ID ends with a marker where the two alerts above have the start of their comment. The marker
// shows that the alert has a time window of its own, which protects it from removal by a
// self-spot.
const QString CustomAlert = QStringLiteral("2026-12-18 12:15:00_MM0AAA_GM/SS-001_!CUSTOM_WINDOW!");
// This is the time init() gives the clock, not the time of a spot. A spot of 11:56 that is read at
// 12:00:00 gives an alert whose ID starts with 12:00:00.
const QString SpotAlertTime = QStringLiteral("Dec 18 2026 12:00:00");

// The result matches only while the clock stands at 12:00:00. A test that moves the clock has to
// look for the marker at the end of the ID instead, as oldSelfSpot_actsAsOfItsOwnTime does.
QString SpotAlertID(const QString& station, const QString& summit) {
    return SpotAlertTime + u'_' + station + u'_' + summit + QStringLiteral("_!SPOT_ALERT!");
}

// Skipping empty parts drops the piece after the last line end, so the size of the list is the
// number of lines that hold text. An empty text gives an empty list.
QStringList Lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
} // namespace

// Runs the spot intake against a local HTTP server, a fixed clock and a temporary folder. A test
// hands feed items to intake(), which publishes them as the RSS feed and reads them back. The test
// then checks the spots, the alert list, the event log and the file of stored alert changes. The
// alert list lives on between two intakes of one test, and init() empties it before the next one.
class TestSotawatchSpotIntake : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<TestHttpServer> m_server;
    HiddenSettings m_settings;
    SpotFilter m_filter;
    TextCollection m_trusted;
    TextCollection m_excluded;
    TextCollection m_known;
    // The list under test: the intake puts self-spot alerts in front and takes replaced page
    // alerts out. Unlike m_spots it is not cleared by intake(), so a second intake starts from
    // what the first one left.
    AlertCollection m_alerts;
    TextCollection m_stations;
    SpotCollection m_spots;
    QString m_errString;
    SotaApiSpotReader m_sotaApiSpots;
    SotaApiAlertReader m_sotaApiAlerts;
    // The readers below need an access value, but intake() asks for the RSS feed as its source, so
    // the tests set up no answers for this address.
    const SotaApiAccess m_sotaApiAccess{QStringLiteral("http://127.0.0.1:1"), QStringLiteral("Tarnlight/2.03")};
    // Has to stay below the three members it is built from, because members are initialised in the
    // order of their declaration.
    const SotaApiReaders m_sotaApi{m_sotaApiAccess, m_sotaApiSpots, m_sotaApiAlerts};

    // Publishes the items as the feed, runs one intake and returns its result, which is -1 when
    // the read went well. Spots are cleared first, so m_spots holds the spots of the latest call
    // only.
    int intake(const QByteArray& items) {
        m_server->setAnswer("/RssFeed", Answer::page(RssFeedOf(items), "application/rss+xml"));
        SpotIntakeState state{m_filter, m_trusted, m_excluded, m_alerts, m_stations};
        // Starts empty on each call, so nothing counts as read before. That lets
        // archiveAfterSelfSpots_onlyWhenSwitchedOn feed the same spot in twice and have it handled
        // both times.
        QString latestSpotID;
        m_spots.Clear();
        return GetSotawatchSpots(SotawatchSource::RSSFeed, QString(), TestSettings(), m_known, m_settings, m_sotaApi,
                                 state, latestSpotID, m_spots, m_errString);
    }
    // The server is new for each test, so the count covers the running test alone.
    int alertPageReads() const { return m_server->requestsFor("/alerts.php").size(); }
    // Returns the messages without their leading time. Only the text up to the first ": " is cut,
    // so a message that holds ": " itself stays whole: "time: a: b" becomes "a: b".
    QStringList log() const {
        QStringList messages;
        for (const QString& line : Lines(m_folder->read(QStringLiteral("TarnlightEventLog.txt"))))
            messages.append(line.section(QStringLiteral(": "), 1));
        return messages;
    }
    // The modification lines the spots gave (the page reader stores those of its custom windows).
    QStringList modifications() const {
        QStringList lines = Lines(m_folder->read(QStringLiteral("SOTAAlertModifications.txt")));
        // What stays is the work of the intake alone, which is why the tests can compare exact
        // line counts and orders.
        lines.removeIf([](const QString& line) { return line.endsWith(QStringLiteral("!CUSTOM_WINDOW!")); });
        return lines;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees the alerts, files or requests of the row before.
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        // The fixtures give UTC while the clock is set in local time. The conversion keeps the
        // moment at 12:00 UTC whatever time zone the machine is in.
        m_clock = std::make_unique<FixedClock>(Utc("2026-12-18 12:00:00").toLocalTime());
        m_server = std::make_unique<TestHttpServer>();
        m_server->setAnswer("/alerts.php", Answer::page(AlertsPageFixture()));
        // Starts from default settings, so a switch that one test turns on, such as
        // prvLogAlertsAfterSelfSpots, is off again in the next.
        m_settings = HiddenSettings();
        m_settings.prvURLRSSFeed = m_server->url(QStringLiteral("/RssFeed"));
        m_settings.prvURLSotawatchAlerts = m_server->url(QStringLiteral("/alerts.php"));
        m_settings.prvMaxAlertAgeInHours = 0;
        m_filter = SpotFilter();
        // With 60 minutes before and 120 after, an alert of 11:00 is in its window from 10:00 to
        // 13:00 and so can be met at 12:00. One of 09:30 closed at 11:30 and is left alone.
        m_filter.MaxMinutesBeforeAlertTime = 60;
        m_filter.MaxMinutesAfterAlertTime = 120;
        m_trusted.Clear();
        m_excluded.Clear();
        m_known.Clear();
        m_alerts.Clear();
        m_stations.Clear();
        m_spots.Clear();
    }
    // Takes the helpers down in the reverse order of init(), so the folder goes last, after the
    // server and the clock.
    void cleanup() {
        m_server.reset();
        m_clock.reset();
        m_folder.reset();
    }

    // The alerts page is fetched only when a spot calls for it. Here the station and the poster
    // differ and the poster is not on the trusted list, so there is no page request, no log line
    // and no file of changes.
    void noSelfSpots_onlyTheFeedIsRead() {
        QCOMPARE(intake(""), -1);
        QVERIFY(m_spots.isEmpty());
        QCOMPARE(intake(RssItem("G4ABC on G/LD-001 - 14.062 cw", "11:58:00", "CQ. Posted by M0XYZ")), -1);
        QCOMPARE(m_spots.Count(), 1);
        QCOMPARE(alertPageReads(), 0);
        QVERIFY(log().isEmpty());
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("SOTAAlertModifications.txt"))));
    }

    // A feed's controls and overlong fields never reach a spot; a station that holds more than
    // callsigns is dropped with one line, and the other spots still come.
    void feedFields_arriveCleanCappedOrNotAtAll() {
        const QByteArray longComment(10000, 'c');
        QCOMPARE(intake(RssItem("G4ABC on G/LD-001 - 14.062 cw", "11:58:00",
                                "CQ \x1b]0;owned\x07\\u001b[2J" + longComment + ". Posted by M0XYZ") +
                        RssItem("G4\x1b[31mDEF on G/LD-002 - 7.032 cw", "11:57:00", "CQ. Posted by M0XYZ")),
                 -1);
        QCOMPARE(m_spots.Count(), 1);
        const Spot& spot = *m_spots.Item(1);
        QCOMPARE(spot.Station, QStringLiteral("G4ABC"));
        QVERIFY2(spot.Comment.startsWith(u"CQ ]0;owned[2Jccc") && spot.Comment.endsWith(u'\u2026'),
                 qPrintable(spot.Comment.left(40)));
        // The ellipsis counts towards the limit: the cut comment is exactly MaxOutsideFieldLength
        // characters long with the ellipsis as its last one.
        QCOMPARE(spot.Comment.size(), MaxOutsideFieldLength);
        const QStringList lines = log();
        QCOMPARE(lines.size(), 1);
        // The log shows the rejected station without its control character but with the "[31m"
        // that followed it, so the line can be printed as it is.
        QVERIFY2(lines.first().startsWith(u"GetSotawatchSpots - The spot of station \"G4[31mDEF\""),
                 qPrintable(lines.first()));
    }

    // Five spots in one feed cover the cases together: a station that spots itself twice, one
    // whose page alert has its own window, one spotted by a trusted chaser and one spotted by
    // somebody unknown.
    void selfSpots_replaceTheAlertsInWindowWithSelfSpotAlerts() {
        // Only G3TRU is trusted. The last item below is posted by M0ABC, who is not, so it must
        // neither add nor remove an alert.
        m_trusted.Add(QStringLiteral("G3TRU"), QStringLiteral("G3TRU"));
        // The feed runs from newest to oldest, 11:59 down to 11:55. The stored changes further
        // down show that the intake works through it from the oldest up, which is what leaves the
        // newest self-spot alert in front.
        QCOMPARE(intake(RssItem("M0XYZ/P on G/LD-001 - 14.062 cw", "11:59:00", "On air now. Posted by M0XYZ") +
                        RssItem("MM0AAA on GM/SS-001 - 10.118 cw", "11:58:00", "QRV. Posted by MM0AAA") +
                        RssItem("M0XYZ on G/LD-001 - 14.062 cw", "11:57:00", "Soon. Posted by M0XYZ") +
                        RssItem("G4DEF on G/LD-001 - 7.032 cw", "11:56:00", "Heard him. Posted by G3TRU") +
                        RssItem("G4ABC on G/LD-003 - 7.032 cw", "11:55:00", "Not trusted. Posted by M0ABC")),
                 -1);
        // One page read for the whole batch.
        QCOMPARE(alertPageReads(), 1);
        // The trusted chaser's spot is marked and counts like a self-spot of the station it names.
        QCOMPARE(m_spots.Item(4)->SpotterIsTrustedSpotter, true);
        QCOMPARE(m_spots.Item(5)->SpotterIsTrustedSpotter, false);

        // Self-spot alerts, newest first, in front of the page alerts; two spots of one station on
        // one summit within the same second give one alert.
        const QStringList ids = AlertIDsOf(m_alerts);
        // Three self-spot alerts come from four spots, because M0XYZ's two spots give the same ID.
        // The fourth entry is the first of the page's own alerts; its 09:30 window is over and its
        // spot came from an untrusted poster.
        QCOMPARE(ids.mid(0, 4),
                 (QStringList{SpotAlertID("M0XYZ", "G/LD-001"), SpotAlertID("MM0AAA", "GM/SS-001"),
                              SpotAlertID("G4DEF", "G/LD-001"), "2026-12-18 09:30:00_G4ABC_G/LD-003_QRVfromthe"}));
        // Alerts in their default window are removed; one with a window of its own stays.
        QVERIFY(!ids.contains(SharedAlert));
        QVERIFY(!ids.contains(SecondOperatorAlert));
        // MM0AAA therefore has two alerts for the same summit, the self-spot alert and this one.
        QVERIFY(ids.contains(CustomAlert));

        // Item() counts from 1, so this is the third entry, ids.at(2).
        const SOTAAlert& chaser = *m_alerts.Item(3);
        QCOMPARE(chaser.Station, QStringLiteral("G4DEF"));
        QCOMPARE(chaser.Spotter, QStringLiteral("G3TRU"));
        QCOMPARE(chaser.Comment, QStringLiteral("Heard him"));
        QVERIFY(chaser.IsSelfSpotAlert);
        // The alert's time is that of the spot, 11:56, although its ID carries the clock's
        // 12:00:00. The two must not be derived from each other.
        QCOMPARE(chaser.UTCAlertDateAndTime, Utc("2026-12-18 11:56:00"));
        QCOMPARE(chaser.UTCAlertTimeStr, QStringLiteral("11:56"));
        QCOMPARE(chaser.UTCAlertDateStr, QStringLiteral("Dec 18 2026 11:56:00"));
        // Stays 0 for a station without a duration override;
        // durationOverride_keepsThePageAlertAndTimesTheSelfSpotAlert gets 480 in the same field.
        QCOMPARE(chaser.MaxMinutesAfterAlertTime, 0);
        QVERIFY(m_stations.Contains(QStringLiteral("MM0AAA")));

        // The changes are logged and stored, oldest spot first, each spot's DEL lines before its ADD
        // line. A later self-spot of a station removes its earlier self-spot alert like any other.
        const QStringList lines = modifications();
        // Keeps the first four fields of a line, from the kind of change to the station. The rest
        // is checked for one line only, further down.
        QStringList heads;
        for (const QString& line : lines)
            heads.append(line.section(QStringLiteral("||"), 0, 3));
        // MM0AAA has no DEL line because its page alert stays. M0XYZ has two: the first removes
        // the page alert of 11:00, the second its own self-spot alert of 11:57 when the spot of
        // 11:59 is handled.
        QCOMPARE(heads, (QStringList{
                            "DEL||2026-12-18 11:00:00||11:00||G4DEF",
                            "ADD||2026-12-18 11:56:00||11:56||G4DEF",
                            "DEL||2026-12-18 11:00:00||11:00||M0XYZ",
                            "ADD||2026-12-18 11:57:00||11:57||M0XYZ",
                            "ADD||2026-12-18 11:58:00||11:58||MM0AAA",
                            "DEL||2026-12-18 11:57:00||11:57||M0XYZ",
                            "ADD||2026-12-18 11:59:00||11:59||M0XYZ",
                        }));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("||Heard him||G3TRU||||0||0||-1||") +
                                     SpotAlertID("G4DEF", "G/LD-001")));
        // The ID is the same for both spots of M0XYZ, so only the time tells that the later one
        // won.
        QCOMPARE(m_alerts.Item(1)->UTCAlertDateAndTime, Utc("2026-12-18 11:59:00"));

        const QStringList messages = log();
        QVERIFY(messages.contains(QStringLiteral("GetSotawatchSpots - Spot of G4DEF received from trusted chaser G3TRU "
                                                 "with this comment: {Heard him}")));
        QVERIFY(messages.contains(
            QStringLiteral("GetSotawatchSpots - Self-spot of M0XYZ/P received with this comment: {On air now}")));
        // Finds the first removal, which belongs to G4DEF as the oldest spot. The next three
        // messages have to be its DEL line, the heading for the addition and its ADD line, worded
        // exactly as in the stored file.
        const qsizetype removing = messages.indexOf(QStringLiteral("GetSotawatchSpots - Removing alerts:"));
        QCOMPARE(messages.at(removing + 1), lines.at(0));
        QCOMPARE(messages.at(removing + 2), QStringLiteral("GetSotawatchSpots - Adding alert:"));
        QCOMPARE(messages.at(removing + 3), lines.at(1));
        // Four additions are logged for three remaining alerts, because M0XYZ's alert of 11:57 was
        // added before the spot of 11:59 replaced it.
        QCOMPARE(messages.count(QStringLiteral("GetSotawatchSpots - Adding alert:")), 4);

        // The next page read keeps what the self-spots changed.
        QCOMPARE(GetAlertsFromSotawatchHTMLPage(m_settings.prvURLSotawatchAlerts, 120, 0, m_alerts, m_stations, m_known,
                                                m_errString),
                 -1);
        // The server still answers with the unchanged page, so the alerts of 11:00 would be back
        // and the self-spot alerts lost if the read did not take the earlier changes into account.
        QCOMPARE(AlertIDsOf(m_alerts).mid(0, 3), ids.mid(0, 3));
        QVERIFY(!AlertIDsOf(m_alerts).contains(SharedAlert));
    }

    void noNewAlert_whenTheSpotOptsOutOrTheStationIsExcluded_data() {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<bool>("excluded");
        // The keyword is found although it is split by a space and written in small letters, so
        // neither spacing nor case matters.
        QTest::newRow("keyword in lower case, spaced out") << QByteArray("no cairn link please") << false;
        // The second keyword counts wherever it stands, even with other letters directly before
        // and after it.
        QTest::newRow("RBNN inside a longer word") << QByteArray("QRV xrbnnx") << false;
        // The comment is harmless on purpose: in this row the list of excluded stations is the
        // only reason for not adding an alert.
        QTest::newRow("excluded activator") << QByteArray("QRV now") << true;
    }
    // Opting out stops the addition, not the removal, so exactly one DEL line and no ADD line is
    // stored.
    void noNewAlert_whenTheSpotOptsOutOrTheStationIsExcluded() {
        QFETCH(QByteArray, comment);
        QFETCH(bool, excluded);
        if (excluded)
            m_excluded.Add(QStringLiteral("M0XYZ"), QStringLiteral("M0XYZ"));
        intake(RssItem("M0XYZ on G/LD-001 - 14.062 cw", "11:59:00", comment + ". Posted by M0XYZ"));
        const QStringList ids = AlertIDsOf(m_alerts);
        QVERIFY(!ids.contains(SharedAlert)); // the alert in window is still removed
        // The alert of G4DEF has the same time and summit but another station, so a spot of M0XYZ
        // does not touch it.
        QVERIFY(ids.contains(SecondOperatorAlert));
        QVERIFY(ids.filter(QStringLiteral("!SPOT_ALERT!")).isEmpty());
        QCOMPARE(modifications().size(), 1);
        QVERIFY(modifications().at(0).startsWith(QStringLiteral("DEL||")));
    }

    // The override gives the page alert a window of its own, and such alerts are not removed. The
    // station ends up with both its page alert and a self-spot alert, which takes its window from
    // the override too.
    void durationOverride_keepsThePageAlertAndTimesTheSelfSpotAlert() {
        // The file must be there before the intake runs, since the page is read during the intake.
        // The section name is the callsign that the override applies to.
        m_folder->write(QStringLiteral("SOTAAlertDurationOverrides.ini"),
                        "[M0XYZ]\r\nMaxMinutesBeforeAlertTime=30\r\nMaxMinutesAfterAlertTime=480\r\n");
        intake(RssItem("M0XYZ on G/LD-001 - 14.062 cw", "11:59:00", "QRV. Posted by M0XYZ"));
        const QStringList ids = AlertIDsOf(m_alerts);
        QVERIFY(ids.contains(QStringLiteral("2026-12-18 11:00:00_M0XYZ_G/LD-001_!CUSTOM_WINDOW!")));
        QCOMPARE(m_alerts.Item(1)->ID, SpotAlertID("M0XYZ", "G/LD-001"));
        // Both limits come from the file, 30 and 480, in place of the filter's 60 and 120.
        QCOMPARE(m_alerts.Item(1)->MaxMinutesBeforeAlertTime, 30);
        QCOMPARE(m_alerts.Item(1)->MaxMinutesAfterAlertTime, 480);
    }

    // A self-spot read again at start-up acts as of its own time: G4ABC's alert of 16:00 lies in
    // its window at 16:30 but not at 14:45. One older than the window of the alert it would make
    // changes nothing at all.
    void oldSelfSpot_actsAsOfItsOwnTime_data() {
        QTest::addColumn<QByteArray>("spotTime");
        QTest::addColumn<bool>("selfSpotAlert");
        // From 14:45 to 16:30 is 105 minutes, less than the 120 the filter allows after an alert,
        // so the self-spot alert is made. The page alert of 16:00 opens at 15:00, after the spot,
        // and therefore stays.
        QTest::newRow("105 minutes old") << QByteArray("14:45:00") << true;
        // From 14:30 to 16:30 is exactly 120 minutes, so a spot that has just reached the limit
        // already counts as too old.
        QTest::newRow("older than its window") << QByteArray("14:30:00") << false;
    }
    void oldSelfSpot_actsAsOfItsOwnTime() {
        QFETCH(QByteArray, spotTime);
        QFETCH(bool, selfSpotAlert);
        m_clock->set(Utc("2026-12-18 16:30:00").toLocalTime());
        // Loads the page alerts before the spot comes, so that the check for the alert of 16:00
        // holds in the second row as well, where the spot changes nothing.
        QCOMPARE(GetAlertsFromSotawatchHTMLPage(m_settings.prvURLSotawatchAlerts, 120, 0, m_alerts, m_stations, m_known,
                                                m_errString),
                 -1);
        intake(RssItem("G4ABC on G/LD-004 - 14.062 cw", spotTime, "QRV early. Posted by G4ABC"));
        const QStringList ids = AlertIDsOf(m_alerts);
        QVERIFY(ids.contains(QStringLiteral("2026-12-18 16:00:00_G4ABC_G/LD-004_Secondsumm")));
        QCOMPARE(ids.filter(QStringLiteral("!SPOT_ALERT!")).size(), selfSpotAlert ? 1 : 0);
        // The one stored line is the addition. No DEL line goes with it, because no alert was in
        // its window at 14:45.
        QCOMPARE(modifications().size(), selfSpotAlert ? 1 : 0);
        if (selfSpotAlert)
            QCOMPARE(m_alerts.Item(1)->UTCAlertDateAndTime, Utc("2026-12-18 14:45:00"));
        else
            QVERIFY(log().contains(
                QStringLiteral("GetSotawatchSpots - The spot of 14:30 UTC is older than its alert window: no alert "
                               "changed.")));
    }

    void spotWithoutTime_givesAnAlertAtTheCurrentTime() {
        // Day 32 and the time 25:61 cannot be read as a date. The spot is still accepted, and the
        // clock's time stands in for the missing one, both in the alert and in its ID.
        intake("<item>\n<title>G4ZZZ on G/NP-005 - 7.032 cw</title>\n<pubDate>Fri, 32 Dec 2026 25:61:00 GMT</pubDate>\n"
               "<description>QRV. Posted by G4ZZZ</description>\n</item>\n");
        QCOMPARE(m_spots.Count(), 1);
        const SOTAAlert& alert = *m_alerts.Item(1);
        QCOMPARE(alert.ID, SpotAlertID("G4ZZZ", "G/NP-005"));
        QCOMPARE(alert.UTCAlertDateAndTime, Utc("2026-12-18 12:00:00"));
        QCOMPARE(alert.UTCAlertDateStr, SpotAlertTime);
        QCOMPARE(alert.UTCAlertTimeStr, QStringLiteral("12:00"));
    }

    // The same spot is read twice, first with the switch off and then with it on. The first run
    // has to leave no archive, or the second check would prove nothing.
    void archiveAfterSelfSpots_onlyWhenSwitchedOn() {
        const QByteArray spot = RssItem("G4NEW on G/LD-001 - 14.062 cw", "11:59:00", "QRV. Posted by G4NEW");
        intake(spot);
        const QString archive = QStringLiteral("SOTAAlertsAfterSelfSpots_") +
                                Utc("2026-12-18 12:00:00").toLocalTime().toString(QStringLiteral("yyyyMMddHHmm")) +
                                QStringLiteral(".txt");
        QVERIFY(!QFile::exists(m_folder->file(archive)));

        m_settings.prvLogAlertsAfterSelfSpots = true;
        // One second is enough to give the second self-spot alert a new ID, as IDs carry seconds.
        // The archive's name stops at the minute, so the name worked out above still fits.
        m_clock->advanceSeconds(1);
        intake(spot);
        const QStringList listing = Lines(m_folder->read(archive));
        // The heading is the time of the alert listed under it, which is the spot's 11:59:00, not
        // the moment of writing.
        QCOMPARE(listing.at(0), QStringLiteral("===== Dec 18 2026 11:59:00 ====="));
        QVERIFY(listing.at(1).startsWith(
            QStringLiteral("11:59 G4NEW G/LD-001 *Self-spot Alert* Self-spot Comment: [QRV]")));
    }
};

// Creates a main() with a core application, so the tests run without a display. The moc file has
// to be included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSotawatchSpotIntake)
#include "TestSotawatchSpotIntake.moc"
