// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/RSSFeedReader.h"
#include "support/FixedClock.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {

// Serves RSS text from a local HTTP server to GetSotawatchSpotsFromRSS and checks the spots, the
// newest spot ID, the return value, the raw copy on disk and the log. A test takes a body from the
// fixture file or builds one with Item and FeedOf; readFeed sets it as the answer for /RssFeed,
// and read makes the call and bundles what comes back. The answer has to be set before the call,
// because the reader fetches over HTTP. The fixed clock matters because an item without a usable
// date takes its time into the ID, and ages are measured against it.
const QByteArray Header = "<rss version=\"2.0\">\n<channel>\n<title>SOTA Spots</title>\n"
                          "<lastBuildDate>Fri, 18 Dec 2026 09:59:00 GMT</lastBuildDate>\n";
const QByteArray Footer = "</channel>\n</rss>\n";

// The day is fixed and just the time of day varies, so a feed built here cannot cross midnight.
// The texts go in unescaped: a caller that wants an ampersand or an angle bracket has to pass the
// entity.
QByteArray Item(const QByteArray& title, const QByteArray& time, const QByteArray& description) {
    return "<item>\n<title>" + title + "</title>\n<pubDate>Fri, 18 Dec 2026 " + time + " GMT</pubDate>\n<description>" +
           description + "</description>\n</item>\n";
}

// The header ends with the lastBuildDate line, and the reader takes items from there on. Without
// that line the same items would give no spots, as the first row of
// badFeeds_giveNoSpotFromJunk_data shows.
QByteArray FeedOf(const QByteArray& items) {
    return Header + items + Footer;
}

QByteArray Fixture(const QString& name) {
    return readDataFile(QStringLiteral("sotawatch/") + name);
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, and again for each row of its data
// table, so no row sees the folder, the clock or the server answers of the row before. A slot
// ending in _data fills the table for the slot of the same name.
class TestRSSFeedReader : public QObject {
    Q_OBJECT

    // Every test runs in its own application folder with the clock at 18 December 2026 10:00 (UTC).
    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<TestHttpServer> m_server;

    // Holds the return value and the three output arguments of one call, so a test can compare
    // them after the call in whatever order it likes.
    struct Read {
        int result = 0;
        QString latestSpotID;
        SpotCollection spots;
        QString errString;
    };

    // The defaults ask for the plainest reading: no ID to stop at, spots keyed by their ID, and no
    // age limit. latestBefore is loaded into latestSpotID first because the reader gets that
    // argument by reference and may leave it as it was.
    Read read(const QString& sinceID = QString(), bool keyByFrequency = false, int maxAgeMinutes = 0,
              const QString& latestBefore = QString()) {
        Read r;
        r.latestSpotID = latestBefore;
        r.result = GetSotawatchSpotsFromRSS(m_server->url(QStringLiteral("/RssFeed")), sinceID, keyByFrequency,
                                            maxAgeMinutes, r.latestSpotID, r.spots, r.errString);
        return r;
    }
    // Replaces the answer set earlier for the same path, so a test can call this several times
    // with different bodies or limits. The content type names no character set, which leaves the
    // reader to tell the encoding from the bytes.
    Read readFeed(const QByteArray& body, const QString& sinceID = QString(), bool keyByFrequency = false,
                  int maxAgeMinutes = 0) {
        m_server->setAnswer("/RssFeed", Answer::page(body, "application/rss+xml"));
        return read(sinceID, keyByFrequency, maxAgeMinutes);
    }
    // Walks the collection and compares the ID inside the spot, so it does not depend on how the
    // collection is keyed. The pointer belongs to the collection in r: keep r in a variable for as
    // long as the spot is used. An unknown ID gives nullptr.
    const Spot* spot(const Read& r, const QString& id) const {
        for (const SpotPtr& s : r.spots)
            if (s->ID == id)
                return s.get();
        return nullptr;
    }

private slots:
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        // The time is given without a zone, so it is local time. Local time equals UTC in these
        // tests, which is what lets it be compared with the GMT dates of the feed.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
        m_server = std::make_unique<TestHttpServer>();
    }
    // Takes things down in the reverse of the order in init: the server stops first, and the
    // folder goes last, when nothing built after it is left.
    void cleanup() {
        m_server.reset();
        m_clock.reset();
        m_folder.reset();
    }

    // An ID is the date and time as fourteen digits, then the station, then the spotter, with
    // nothing between them. M0SUM/P spotted by M0SUM at 09:57:00 becomes
    // 20261218095700M0SUM/PM0SUM. A missing part adds nothing, so the item with just a date has an
    // ID of fourteen digits.
    void fixture_readsEveryItemAfterTheHeaderNewestFirst() {
        const QByteArray feed = Fixture(QStringLiteral("RssFeed.xml"));
        const Read r = readFeed(feed);
        // A feed that was read gives -1. The other values tested below are 0 for an empty body and
        // -100 for a fetch that failed.
        QCOMPARE(r.result, -1);
        QCOMPARE(r.errString, QString());
        QCOMPARE(IDsOf(r.spots),
                 (QStringList{
                     "20261218095800G4ABCM0XYZ", "20261218095700M0SUM/PM0SUM", "20261218095600G0APR/PG0APR/P",
                     "20261218095500G4CLKG4CLK", "20261218095400GM4AAA MM0BBBG3CHS", "20261218095400MM0BBBG3CHS",
                     "20261218095300EA2ABC/PF5XYZ", "20261218095200OK1ABC",
                     "20261218100000DL1XYZDL2ZZZ", // no comma in the date: now
                     "20261218100000ON4ABCON5XX",  // not a date: now
                     "20261218094900G4ABC",
                     "20261218094800G4ABCM0XYZ", // its repeat below is left out
                     "20261218083000G3OLDG3OLD",
                     "20261218082000", // an item of nothing but a date
                 }));
        // The newest ID is that of the first item in the feed, not the highest one. The two items
        // without a usable date carry the clock's 10:00:00 and would sort above 09:58:00, but they
        // stand further down.
        QCOMPARE(r.latestSpotID, QStringLiteral("20261218095800G4ABCM0XYZ"));
        QCOMPARE(m_folder->read(RSSRawCopyFileName), feed);
        // Each spot counts in the order received; the second operator's spot shares the first's.
        QList<int> order;
        // The numbers have gaps because the count goes on for spots that are not stored under a
        // number of their own. The second operator repeats 5 and the next spot is 7; the repeated
        // G4ABC item uses up 13, so G3OLD gets 14.
        for (const SpotPtr& s : r.spots)
            order.append(s->OrderReceived);
        QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 5, 7, 8, 9, 10, 11, 12, 14, 15}));
    }

    // Each row names one spot of the fixture by its ID and lists the values expected of it. The
    // spot key is the station without its /P, followed by the frequency with at most three
    // decimals and no trailing zeros: G0APR/P on 144.300 gives G0APR144.3. Without station and
    // frequency the key is "0".
    void fixture_itemValues_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("spotter");
        QTest::addColumn<QString>("spotKey");
        QTest::addColumn<bool>("selfSpot");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("utcTime");
        QTest::newRow("six tokens, comment without its full stop") << "20261218095800G4ABCM0XYZ"
                                                                   << "G4ABC"
                                                                   << "G/LD-001"
                                                                   << "14.062"
                                                                   << "CW"
                                                                   << "Calling CQ now"
                                                                   << "M0XYZ"
                                                                   << "G4ABC14.062" << false << false << "09:58";
        // The station is M0SUM/P and the spotter M0SUM. They still count as the same operator, so
        // the portable suffix must not take part in the comparison.
        QTest::newRow("self-spot of a portable station") << "20261218095700M0SUM/PM0SUM"
                                                         << "M0SUM/P"
                                                         << "G/SP-004"
                                                         << "7.032"
                                                         << "CW"
                                                         << "QRV in 5 minutes"
                                                         << "M0SUM"
                                                         << "M0SUM7.032" << true << false << "09:57";
        QTest::newRow("APRS: the station is its own spotter") << "20261218095600G0APR/PG0APR/P"
                                                              << "G0APR/P"
                                                              << "G/LD-010"
                                                              << "144.300"
                                                              << "FM"
                                                              << "Walking up"
                                                              << "G0APR/P"
                                                              << "G0APR144.3" << true << false << "09:56";
        // Station and spotter are both G4CLK, which would make a self-spot by the rule of the rows
        // above. A spot posted by the gateway is the exception, so the flag has to stay false
        // here.
        QTest::newRow("posted by the gateway: no self-spot") << "20261218095500G4CLKG4CLK"
                                                             << "G4CLK"
                                                             << "G/TW-001"
                                                             << "10.118"
                                                             << "CW"
                                                             << "S/N 12 dB {Via Cairnlink}"
                                                             << "G4CLK"
                                                             << "G4CLK10.118" << false << false << "09:55";
        // One item with two calls in front of "on" gives two spots. This first one keeps both
        // calls as its station, but its key uses just the first, GM4AAA.
        QTest::newRow("two operators, first") << "20261218095400GM4AAA MM0BBBG3CHS"
                                              << "GM4AAA MM0BBB"
                                              << "GM/SS-001"
                                              << "14.285"
                                              << "SSB"
                                              << "Two of us today"
                                              << "G3CHS"
                                              << "GM4AAA14.285" << false << false << "09:54";
        // The second spot carries the second call alone and shares time, summit, frequency,
        // comment and spotter with the first. It is hidden from display, so the item shows once
        // while MM0BBB still has a key of its own.
        QTest::newRow("two operators, second hidden") << "20261218095400MM0BBBG3CHS"
                                                      << "MM0BBB"
                                                      << "GM/SS-001"
                                                      << "14.285"
                                                      << "SSB"
                                                      << "Two of us today"
                                                      << "G3CHS"
                                                      << "MM0BBB14.285" << false << true << "09:54";
        // The feed's entities have to be turned back into characters before the text reaches the
        // comment. The ID also shows station and spotter joined without a separator: EA2ABC/P and
        // F5XYZ read as EA2ABC/PF5XYZ.
        QTest::newRow("entities decoded in the comment") << "20261218095300EA2ABC/PF5XYZ"
                                                         << "EA2ABC/P"
                                                         << "EA2/NV-105"
                                                         << "21.062"
                                                         << "CW"
                                                         << "Cold & windy, \"QRP\""
                                                         << "F5XYZ"
                                                         << "EA2ABC21.062" << false << false << "09:53";
        QTest::newRow("no Posted by: the whole text is the comment") << "20261218095200OK1ABC"
                                                                     << "OK1ABC"
                                                                     << "OK/US-001"
                                                                     << "3.560"
                                                                     << "CW"
                                                                     << "Heard on the cluster"
                                                                     << ""
                                                                     << "OK1ABC3.56" << false << false << "09:52";
        // This item has no usable date. The ID takes the clock's 10:00:00 so that it is still
        // complete, but the time shown stays empty. The frequency string keeps 14.0621 as sent,
        // while the key is cut to 14.062, so small differences in frequency meet under one key.
        QTest::newRow("Posted by starts the text: no comment") << "20261218100000DL1XYZDL2ZZZ"
                                                               << "DL1XYZ"
                                                               << "DL/AM-001"
                                                               << "14.0621"
                                                               << "CW"
                                                               << ""
                                                               << "DL2ZZZ"
                                                               << "DL1XYZ14.062" << false << false << "";
        // With a single token in the title nothing is taken from it, not even the station. The
        // G4ABC at the end of the ID is therefore the spotter.
        QTest::newRow("title of one token") << "20261218094900G4ABC"
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "Gone home"
                                            << "G4ABC"
                                            << "0" << false << false << "09:49";
        QTest::newRow("item of nothing but a date") << "20261218082000"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "0" << false << false << "08:20";
    }
    // Fetches and parses the whole fixture again for every row, then picks out the one spot the
    // row is about.
    void fixture_itemValues() {
        QFETCH(QString, id);
        const Read r = readFeed(Fixture(QStringLiteral("RssFeed.xml")));
        const Spot* s = spot(r, id);
        // Has to stand before the comparisons: on failure it leaves the function, so the null
        // pointer is not followed, and it reports the ID that was not found.
        QVERIFY2(s, qPrintable(id));
        QTEST(s->Station, "station");
        QTEST(s->SummitDesignator, "summit");
        QTEST(s->FrequencyString, "frequency");
        QTEST(s->ModeString, "mode");
        QTEST(s->Comment, "comment");
        QTEST(s->Spotter, "spotter");
        QTEST(s->SpotKey, "spotKey");
        QTEST(s->IsSelfSpot, "selfSpot");
        QTEST(s->HiddenFromDisplay, "hidden");
        QTEST(s->UTCTime, "utcTime");
        QVERIFY(!IsRBN(s->Origin));
        // The numeric mode has no column of its own and is worked out from the mode text: 1 for
        // CW, 2 for SSB, 3 for FM and 0 for anything else, such as the rows with an empty mode.
        // The cast is needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(s->mode, static_cast<qint16>(s->ModeString == u"CW"    ? 1
                                              : s->ModeString == u"SSB" ? 2
                                              : s->ModeString == u"FM"  ? 3
                                                                        : 0));
        // An item without a usable date must not get the clock's time as its date, although its ID
        // contains that time. DL1XYZ is the row that tests this.
        QCOMPARE(s->UTCDateTime.isValid(), !s->UTCTime.isEmpty());
        // Local time is UTC here; a spot without a date has no local time either.
        QCOMPARE(s->LocalDateAndTime.isValid(), s->UTCDateTime.isValid());
        if (s->UTCDateTime.isValid())
            QCOMPARE(s->LocalDateAndTime.toString(u"hh:mm"), s->UTCTime);
    }

    void fixture_spotValuesForTheList() {
        const Read r = readFeed(Fixture(QStringLiteral("RssFeed.xml")));
        const Spot* s = spot(r, QStringLiteral("20261218095600G0APR/PG0APR/P"));
        QCOMPARE(s->Origin, SpotOrigin::SotawatchViaAPRS);
        QCOMPARE(s->FrequencyInMhz, 144.3f);
        // The band is a whole number of megahertz, not the frequency itself: 144.3 belongs to band
        // 144.
        QCOMPARE(s->BandInMhz, 144.0f);
        // The formatted frequency is padded to a fixed width of 11 characters. For 144.300, which
        // has seven, that means four blanks; the next check trims them so that it tests the digits
        // alone.
        QCOMPARE(s->FormattedFrequencyString.size(), 11);
        QCOMPARE(s->FormattedFrequencyString.trimmed(), QStringLiteral("144.300"));
        QCOMPARE(s->UTCDateTime, QDateTime(QDate(2026, 12, 18), QTime(9, 56), Qt::UTC));
        // No frequency: no band either.
        QCOMPARE(spot(r, QStringLiteral("20261218082000"))->BandInMhz, 0.0f);
    }

    // Reading stops at the item whose ID is given, and that item is not read again. The row with
    // the older item expects 11 because its spot is the twelfth of the fixture's 14, counting the
    // hidden second operator. An ID that is not found stops nothing.
    void sinceID_stopsAtTheFirstItemReadBefore_data() {
        QTest::addColumn<QString>("sinceID");
        QTest::addColumn<int>("spots");
        QTest::newRow("the newest item") << "20261218095800G4ABCM0XYZ" << 0;
        QTest::newRow("the third item") << "20261218095600G0APR/PG0APR/P" << 2;
        QTest::newRow("an older item") << "20261218094800G4ABCM0XYZ" << 11;
        QTest::newRow("an ID not in the feed") << "20261218070000G4ZZZ" << 14;
    }
    void sinceID_stopsAtTheFirstItemReadBefore() {
        QFETCH(QString, sinceID);
        QFETCH(int, spots);
        const Read r = readFeed(Fixture(QStringLiteral("RssFeed.xml")), sinceID);
        QCOMPARE(r.result, -1);
        QCOMPARE(r.spots.Count(), spots);
        // Holds in the first row too, where no spot is read: the newest ID is set from the first
        // item even if that item is the one to stop at. A caller can pass it on as the next
        // sinceID.
        QCOMPARE(r.latestSpotID, QStringLiteral("20261218095800G4ABCM0XYZ"));
    }

    // The third argument makes the spot key take the place of the ID as the collection's key. The
    // first spot with a key stays and later ones with the same key are dropped; as the feed runs
    // from new to old, the newest is kept. That takes the 14 spots down to 12.
    void keyByFrequency_oneSpotPerStationAndFrequency() {
        const Read r = readFeed(Fixture(QStringLiteral("RssFeed.xml")), QString(), true);
        QCOMPARE(r.result, -1);
        QStringList keys;
        for (const auto& entry : r.spots.entries())
            keys.append(entry.key);
        // The older spots of G4ABC on 14.062 and the second spot without station or frequency are
        // left out.
        QCOMPARE(keys,
                 (QStringList{"G4ABC14.062", "M0SUM7.032", "G0APR144.3", "G4CLK10.118", "GM4AAA14.285", "MM0BBB14.285",
                              "EA2ABC21.062", "OK1ABC3.56", "DL1XYZ14.062", "ON4ABC7.03", "0", "G3OLD14.062"}));
    }

    // Ages are measured from the clock's 10:00:00. The items are 1 minute, 59 minutes and 1
    // second, 61 minutes and again 1 minute old. An age equal to the limit still passes, as the
    // last row shows: G4NEW is exactly one minute old.
    void maxAge_stopsAtTheFirstItemTooOld_data() {
        QTest::addColumn<int>("maxAgeMinutes");
        QTest::addColumn<QStringList>("stations");
        QTest::newRow("no limit") << 0 << QStringList{"G4NEW", "G4HOUR", "G4OLD", "G4NEWER"};
        QTest::newRow("negative: no limit") << -5 << QStringList{"G4NEW", "G4HOUR", "G4OLD", "G4NEWER"};
        QTest::newRow("60 minutes, whole minutes counted") << 60 << QStringList{"G4NEW", "G4HOUR"};
        QTest::newRow("1 minute") << 1 << QStringList{"G4NEW"};
    }
    void maxAge_stopsAtTheFirstItemTooOld() {
        QFETCH(int, maxAgeMinutes);
        QFETCH(QStringList, stations);
        // G4NEWER is as fresh as G4NEW but comes after an item that is too old. Its absence from
        // the limited rows shows that the age limit ends the reading instead of skipping single
        // items.
        const QByteArray feed = Item("G4NEW on G/LD-001 - 14.062 CW", "09:59:00", "New. Posted by M0XYZ") +
                                Item("G4HOUR on G/LD-002 - 14.062 CW", "09:00:59", "An hour. Posted by M0XYZ") +
                                Item("G4OLD on G/LD-003 - 14.062 CW", "08:59:00", "Older. Posted by M0XYZ") +
                                Item("G4NEWER on G/LD-004 - 14.062 CW", "09:59:00", "Out of order. Posted by M0XYZ");
        const Read r = readFeed(FeedOf(feed), QString(), false, maxAgeMinutes);
        QStringList read;
        for (const SpotPtr& s : r.spots)
            read.append(s->Station);
        QCOMPARE(read, stations);
        QCOMPARE(r.result, -1);
    }

    // Both dated items are well within the 120 minutes, so the missing date alone is what ends the
    // reading after the first spot.
    void maxAge_anItemWithoutADateStopsTheReading() {
        const QByteArray feed = Item("G4NEW on G/LD-001 - 14.062 CW", "09:59:00", "New. Posted by M0XYZ") +
                                "<item>\n<title>G4NODATE on G/LD-002 - 7.032 CW</title>\n</item>\n" +
                                Item("G4LATER on G/LD-003 - 14.062 CW", "09:58:00", "Posted by M0XYZ");
        const Read r = readFeed(FeedOf(feed), QString(), false, 120);
        QCOMPARE(r.spots.Count(), 1);
        // The same feed without an age limit gives three spots: an undated item is a normal spot
        // then, and does not stop the reading.
        QCOMPARE(readFeed(FeedOf(feed)).spots.Count(), 3);
    }

    // Tokens are counted from the position of "on". What stands before it is the station, the next
    // token is the summit, one token is passed over, then come frequency and mode. In "G4ABC on
    // G/LD-001 - 14.062 cw" the position is 1, counted from 0, so the frequency is token 4 and the
    // mode token 5, put into capitals.
    void title_tokens_data() {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("mode");
        QTest::newRow("third token on: two-token station")
            << QByteArray("G4ABC G4DEF on G/LD-001 - 7.032 cw") << "G4ABC G4DEF"
            << "G/LD-001"
            << "7.032"
            << "CW";
        QTest::newRow("on in any case, runs of blanks")
            << QByteArray("  F4ABC   On  F/AM-001  -  14.062   ssb ") << "F4ABC"
            << "F/AM-001"
            << "14.062"
            << "SSB";
        QTest::newRow("no on: position 1") << QByteArray("G4ABC at G/LD-001 - 14.062 cw") << "G4ABC"
                                           << "G/LD-001"
                                           << "14.062"
                                           << "CW";
        // Neither the ON in front nor the one at the end is taken as the separator. The reader
        // falls back on position 1, so the station is the first token, ON, the summit is token 2
        // and the frequency token 4; G4ABC is passed over.
        QTest::newRow("on as first token: position 1") << QByteArray("ON G4ABC G/LD-001 x 14.062 cw on") << "ON"
                                                       << "G/LD-001"
                                                       << "14.062"
                                                       << "CW";
        QTest::newRow("short title: missing tokens empty") << QByteArray("G4ABC on G/LD-001") << "G4ABC"
                                                           << "G/LD-001"
                                                           << ""
                                                           << "";
        // The six usual tokens and 44 more make fifty. The surplus must neither disturb the first
        // ones nor end up in the mode.
        QTest::newRow("fifty tokens") << QByteArray("G4ABC on G/LD-001 - 14.062 cw" + QByteArray(" word").repeated(44))
                                      << "G4ABC"
                                      << "G/LD-001"
                                      << "14.062"
                                      << "CW";
        QTest::newRow("one token: nothing taken") << QByteArray("G4ABC") << ""
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("empty") << QByteArray() << ""
                               << ""
                               << ""
                               << "";
    }
    void title_tokens() {
        QFETCH(QByteArray, title);
        const Read r = readFeed(FeedOf(Item(title, "09:59:00", "Posted by M0XYZ")));
        QVERIFY(!r.spots.isEmpty()); // a second operator adds a hidden spot
        // Item counts from 1, so this is the first spot. With two operators it is the one whose
        // station holds both calls.
        const Spot& s = *r.spots.Item(1);
        QTEST(s.Station, "station");
        QTEST(s.SummitDesignator, "summit");
        QTEST(s.FrequencyString, "frequency");
        QTEST(s.ModeString, "mode");
    }

    // The number in each row is the count of spots that may come out of the body. Several bodies
    // leave out the footer as well, so the closing channel and rss tags are not needed for an item
    // to count.
    void badFeeds_giveNoSpotFromJunk_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("spots");
        const QByteArray item = Item("G4ABC on G/LD-001 - 14.062 CW", "09:59:00", "Posted by M0XYZ");
        QTest::newRow("no lastBuildDate") << QByteArray("<rss><channel>\n" + item + Footer) << 0;
        // The same item stands before and after the lastBuildDate line, and just the later one
        // counts. The line's content does not matter; here it is a plain x.
        QTest::newRow("items before the lastBuildDate")
            << QByteArray("<rss><channel>\n" + item + "<lastBuildDate>x</lastBuildDate>\n" + item + Footer) << 1;
        QTest::newRow("HTML error page")
            << QByteArray("<html><head><title>502 Bad Gateway</title></head>\n<body><h1>Bad Gateway</h1></body></html>")
            << 0;
        QTest::newRow("7 MB of junk") << QByteArray(7 * 1024 * 1024, '\x01') << 0;
        // The items are opened again and again but never closed, and an item without its end gives
        // no spot. The titles made of "on" and the dates made of commas have to pass without harm
        // at this size.
        QTest::newRow("10 MB of tag soup")
            << QByteArray(Header + QByteArray("<item><title>on on on</title><pubDate>,,</pubDate>\n").repeated(150000))
            << 0;
        QTest::newRow("cut inside an item") << QByteArray(Header + item + item.left(item.size() / 2)) << 1;
        // Two item starts share one end tag, which gives one spot and not two.
        QTest::newRow("unbalanced: item end missing")
            << QByteArray(Header + "<item>\n<title>G4ABC on G/LD-001 - 14.062 CW</title>\n" + item) << 1;
        QTest::newRow("unbalanced: item start missing")
            << QByteArray(Header + "<title>G4ABC on G/LD-001 - 14.062 CW</title>\n</item>\n" + item) << 1;
        // Each of the three dates is unusable, so each item falls back on the clock and gets the
        // ID 20261218100000. The second and third are then repeats of the first and are dropped.
        QTest::newRow("dates that are not dates")
            << QByteArray(Header + "<item>\n<pubDate>Fri, yesterday</pubDate>\n</item>\n<item>\n<pubDate>a, b, "
                                   "c</pubDate>\n</item>\n<item>\n<pubDate>Fri, 12345</pubDate>\n</item>\n")
            << 1; // three items without station, spotter or date: one key
        // Removing the line breaks shows that the reader goes by the tags and not by lines.
        QTest::newRow("whole feed on one line")
            << QByteArray(Header + item + Item("M0SUM on G/SP-004 - 7.032 CW", "09:58:00", "Posted by M0XYZ"))
                   .replace('\n', "")
            << 2;
    }
    void badFeeds_giveNoSpotFromJunk() {
        QFETCH(QByteArray, body);
        QFETCH(int, spots);
        const Read r = readFeed(body);
        // Junk still counts as a feed that was read, even an HTML page or a body without a single
        // spot.
        QCOMPARE(r.result, -1);
        QCOMPARE(r.spots.Count(), spots);
        // Matters most for the items with neither station nor spotter: two empty texts are equal,
        // but that must not make a self-spot.
        for (const SpotPtr& s : r.spots)
            QVERIFY(!s->IsSelfSpot);
    }

    void fetchFailure_keepsTheRawCopyAndTheCollection_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("result");
        QTest::newRow("refused") << "refused" << -100;
        QTest::newRow("closed mid-body") << "closeMidBody" << -100;
        QTest::newRow("empty body") << "empty" << 0;
    }
    // Calls the reader directly because the collection, the newest ID and the error text have to
    // hold something beforehand. read starts with an empty collection and could not show that old
    // content survives.
    void fetchFailure_keepsTheRawCopyAndTheCollection() {
        QFETCH(QString, failure);
        QFETCH(int, result);
        const QByteArray oldCopy = FeedOf(Item("G4OLD on G/LD-001 - 14.062 CW", "09:00:00", "Posted by M0XYZ"));
        const QString rawCopy = m_folder->write(RSSRawCopyFileName, oldCopy);
        const QByteArray feed = Fixture(QStringLiteral("RssFeed.xml"));
        // Three ways to get no feed: nobody listening, a connection that ends before the body is
        // complete, and a complete answer without content. The partial body must not be used,
        // though it starts with good items.
        if (failure == u"refused")
            m_server->close();
        else if (failure == u"closeMidBody")
            m_server->setAnswer("/RssFeed", Answer::closeMidBody(feed));
        else
            m_server->setAnswer("/RssFeed", Answer::page(QByteArray()));
        SpotCollection spots = SpotsOf({MakeSpot({.ID = QStringLiteral("kept")})});
        QString latest = QStringLiteral("before");
        QString errString = QStringLiteral("stale");
        QCOMPARE(GetSotawatchSpotsFromRSS(m_server->url(QStringLiteral("/RssFeed")), QString(), false, 0, latest, spots,
                                          errString),
                 result);
        QCOMPARE(IDsOf(spots), QStringList{"kept"});
        QCOMPARE(latest, QStringLiteral("before"));
        // The old text is cleared even on failure, and no new text is set: the caller learns of
        // these failures from the return value alone.
        QCOMPARE(errString, QString());
        // The copy is replaced only by a body that was read in full and is not empty, so the last
        // good feed stays on disk.
        QCOMPARE(m_folder->read(RSSRawCopyFileName), oldCopy);
    }

    // The raw copy is only a copy: when it cannot be written the spots still come, and the log
    // says why the copy is old.
    void unwritableRawCopy_isLoggedAndTheSpotsStillCome() {
        const QByteArray oldCopy = FeedOf(Item("G4OLD on G/LD-001 - 14.062 CW", "09:00:00", "Posted by M0XYZ"));
        const QString rawCopy = m_folder->write(RSSRawCopyFileName, oldCopy);
        // Takes away write permission so that replacing the copy fails. This needs an account that
        // is bound by file permissions; root on Unix could still write, and the expected log line
        // would not appear.
        QFile::setPermissions(rawCopy, QFileDevice::ReadOwner);
        m_server->setAnswer("/RssFeed", Answer::page(FeedOf(Item("G4ABC on G/LD-003 - 7.032 CW", "09:58:00", "Posted by M0XYZ"))));
        SpotCollection spots;
        QString latest;
        QString errString;
        QCOMPARE(GetSotawatchSpotsFromRSS(m_server->url(QStringLiteral("/RssFeed")), QString(), false, 0, latest, spots,
                                          errString),
                 -1);
        QCOMPARE(spots.Count(), 1);
        QCOMPARE(m_folder->read(RSSRawCopyFileName), oldCopy);
        const QByteArray log = m_folder->read(QStringLiteral("TarnlightEventLog.txt"));
        // The log entry has to name the file as well as the error, so both are checked. On failure
        // the whole log is printed.
        QVERIFY2(log.contains("GetSotawatchSpotsFromRSS Error, Number=75") && log.contains(RSSRawCopyFileName.toUtf8()),
                 log.constData());
    }

    // Both rows spell the same word. In UTF-8 the é is the two bytes C3 A9; in Latin-1 it is the
    // single byte E9, which cannot be followed by a blank in valid UTF-8. That is how the second
    // row can be told from the first, as neither the header nor the feed names an encoding.
    void encoding_utf8OrLatin1Feed_data() {
        QTest::addColumn<QByteArray>("comment");
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 au sommet");
        QTest::newRow("Latin-1") << QByteArray("Caf\xE9 au sommet");
    }
    void encoding_utf8OrLatin1Feed() {
        QFETCH(QByteArray, comment);
        const Read r =
            readFeed(FeedOf(Item("F4ABC on F/AM-001 - 14.062 CW", "09:59:00", comment + ". Posted by F5XYZ")));
        QCOMPARE(r.spots.Item(1)->Comment, QStringLiteral("Café au sommet"));
        // The raw copy holds the text as read, in UTF-8 like every file the system writes.
        QVERIFY(m_folder->read(RSSRawCopyFileName).contains("Caf\xC3\xA9 au sommet"));
    }

    // The body is read as a feed in spite of status 503. read is used instead of readFeed, which
    // would replace the answer with a normal one.
    void errorPage_isReadAsTheFeed() {
        m_server->setAnswer("/RssFeed", Answer::withStatus(503, FeedOf(Item("G4ABC on G/LD-001 - 14.062 CW", "09:59:00",
                                                                            "Posted by M0XYZ"))));
        const Read r = read();
        QCOMPARE(r.result, -1);
        QCOMPARE(r.spots.Count(), 1);
    }

    void feedOf500Items_readWholeInOrder() {
        QByteArray items;
        for (int i = 0; i < 500; ++i) {
            // Ten seconds between items give every item a time of its own. The last is 4990
            // seconds before 09:59:00, at 08:35:50, so the feed stays within the day that Item
            // fixes.
            const QTime time = QTime(9, 59, 0).addSecs(-10 * i);
            // The frequency runs from 14.010 to 14.089 and then repeats. Starting at 10 keeps the
            // last part at two digits, so adding it to "14.0" always gives three decimals.
            items += Item("G" + QByteArray::number(i) + "ABC on G/LD-" + QByteArray::number(i % 999 + 1) + " - 14.0" +
                              QByteArray::number(10 + i % 80) + " CW",
                          time.toString(u"hh:mm:ss").toLatin1(),
                          "Spot number " + QByteArray::number(i) + ". Posted by M0XYZ");
        }
        const Read r = readFeed(FeedOf(items));
        QCOMPARE(r.result, -1);
        QCOMPARE(r.spots.Count(), 500);
        QCOMPARE(r.spots.Item(1)->Station, QStringLiteral("G0ABC"));
        QCOMPARE(r.spots.Item(500)->Station, QStringLiteral("G499ABC"));
        QCOMPARE(r.spots.Item(500)->OrderReceived, 500);
        QCOMPARE(r.latestSpotID, r.spots.Item(1)->ID);
        // Checks the test itself: the feed has to be larger than 40,960 bytes, so that shortening
        // the items cannot quietly turn this into a test of a small body.
        QVERIFY(FeedOf(items).size() > 2048 * 20);
    }
};

// Starts a QCoreApplication without any GUI, which Qt's networking needs. The moc include below it
// is required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRSSFeedReader)
#include "TestRSSFeedReader.moc"
