// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/CallsignLists.h"
#include "sotawatch/TwitterFeedReader.h"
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

// ZZZZ marks the place of the newest ID read so far. It stands at the very end, so the tests can
// check the query by the end of the requested path.
const QString SearchTemplate =
    QStringLiteral("/search.json?q=from:SOTAwatch&include_entities=true&result_type=recent&since_id=ZZZZ");

QByteArray Fixture(const QString& name) {
    return readDataFile(QStringLiteral("sotawatch/") + name);
}

// A search answer holding the messages, newest first, under IDs counting down from 500.
QString SearchAnswer(const QStringList& texts) {
    QStringList objects;
    int id = 500;
    // The first arg() fills both places marked %1 with one number, and id-- runs once per message,
    // so two texts get 500 and 499. The text goes in as it is: a quotation mark or backslash in it
    // must already be escaped for JSON.
    for (const QString& text : texts)
        objects.append(QStringLiteral("{\"id\":%1,\"id_str\":\"%1\",\"text\":\"%2\"}").arg(id--).arg(text));
    // An empty list still gives a well-formed answer, with an empty array in front of the closing
    // object.
    return QStringLiteral("[[") + objects.join(u',') + QStringLiteral("],{\"max_id\":500}]");
}

} // namespace

// Tests the reader in two ways: the fetch tests go through the HTTP server and check the request,
// the result code and the newest ID, while the others hand JSON text straight to
// ParseTwitterSearchResults() through parse(). The fixture file holds fourteen messages with the
// IDs 1001 down to 988, and the clock supplies the date that the messages lack.
class TestTwitterFeedReader : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<TestHttpServer> m_server;

    // Both pointers may be null: without a collection no activators are learned, and without test
    // settings station and summit stay as read.
    static SpotCollection parse(const QString& json, TextCollection* known = nullptr,
                                const TestSettings* testSettings = nullptr) {
        SpotCollection spots;
        ParseTwitterSearchResults(json, testSettings, known, spots);
        return spots;
    }
    // The first spot read (a copy: the collection is often a temporary).
    static Spot only(const SpotCollection& spots) { return spots.isEmpty() ? Spot() : *spots.Item(1); }

private slots:
    // The messages carry hours and minutes only, so the date of a spot comes from this clock.
    // Tests of the change of day set it again.
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
        m_server = std::make_unique<TestHttpServer>();
    }
    void cleanup() {
        m_server.reset();
        m_clock.reset();
        m_folder.reset();
    }

    void fetch_asksForMessagesSinceTheNewestRead_data() {
        QTest::addColumn<QString>("sinceID");
        QTest::addColumn<QByteArray>("query");
        // The place marker has to vanish from the address even when there is no ID to put in.
        QTest::newRow("first call: empty since_id") << QString() << QByteArray("since_id=");
        QTest::newRow("since an ID, trimmed") << QStringLiteral(" 1001 ") << QByteArray("since_id=1001");
        // The ID is percent-encoded before it goes into the address: & becomes %26 and = becomes
        // %3D, so the whole text stays one value and cannot start a second key.
        QTest::newRow("an ID cannot add query keys") << QStringLiteral("1&q=x") << QByteArray("since_id=1%26q%3Dx");
    }
    void fetch_asksForMessagesSinceTheNewestRead() {
        QFETCH(QString, sinceID);
        QFETCH(QByteArray, query);
        m_server->setAnswer("/search.json",
                            Answer::page(Fixture(QStringLiteral("TwitterSearch.json")), "application/json"));
        TextCollection known;
        QString latest;
        SpotCollection spots;
        QString errString;
        QCOMPARE(GetSotawatchSpotsFromTwitter(m_server->url(SearchTemplate), sinceID, TestSettings(), known, latest,
                                              spots, errString),
                 -1);
        QCOMPARE(m_server->requests().size(), 1);
        // Checks the end of the path, which also proves that nothing follows the ID and that the
        // parameters before it are untouched.
        QVERIFY(m_server->requests().at(0).path.endsWith("&result_type=recent&" + query));
        // The newest ID comes from the answer, not from the request, so it is 1001 in all three
        // rows.
        QCOMPARE(latest, QStringLiteral("1001"));
        QCOMPARE(spots.Count(), 15); // fourteen messages, one with a second operator
    }

    void fetch_noAnswerIsNoConnection_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << "refused";
        QTest::newRow("empty answer") << "empty";
        QTest::newRow("closed mid-body") << "closeMidBody";
    }
    // A failed read must leave the caller's data alone. The newest ID and a spot are put in
    // beforehand, so that a reader that cleared them early would be caught.
    void fetch_noAnswerIsNoConnection() {
        QFETCH(QString, failure);
        const QByteArray fixture = Fixture(QStringLiteral("TwitterSearch.json"));
        // A closed server refuses the connection. In the other two cases it answers, once with
        // nothing and once with a body that breaks off, and both count as no connection too.
        if (failure == u"refused")
            m_server->close();
        else
            m_server->setAnswer("/search.json",
                                failure == u"empty" ? Answer::page(QByteArray()) : Answer::closeMidBody(fixture));
        TextCollection known;
        QString latest = QStringLiteral("777");
        SpotCollection spots = SpotsOf({MakeSpot({.ID = QStringLiteral("kept")})});
        QString errString;
        // The result is -100 for all three failures, against -1 for a good read. The part of the
        // body that did arrive is not turned into spots.
        QCOMPARE(GetSotawatchSpotsFromTwitter(m_server->url(SearchTemplate), QStringLiteral("777"), TestSettings(),
                                              known, latest, spots, errString),
                 -100);
        QCOMPARE(IDsOf(spots), QStringList{"kept"});
        QCOMPARE(latest, QStringLiteral("777"));
        QVERIFY(known.isEmpty());
    }

    void fixture_messageValues_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("spotter");
        QTest::addColumn<bool>("selfSpot");
        QTest::addColumn<QString>("summitName");
        QTest::addColumn<int>("meters");
        QTest::addColumn<int>("points");
        // The colon after the mode separates it from the comment and must not end up in either of
        // them.
        QTest::newRow("details, mode ending with a colon") << "1001"
                                                           << "G4ABC"
                                                           << "G/LD-001"
                                                           << "14.062"
                                                           << "CW"
                                                           << "calling CQ"
                                                           << "M0XYZ" << false << "Scafell Pike" << 978 << 10;
        // The station has a suffix and the spotter does not, yet this is a self-spot: the
        // comparison looks past the /P.
        QTest::newRow("operator's name, MHz before the mode") << "1000"
                                                              << "M0SUM/P"
                                                              << "G/SP-004"
                                                              << "7.032"
                                                              << "CW"
                                                              << "QRV now"
                                                              << "M0SUM" << true << "Kinder Scout" << 636 << 4;
        // Without details in brackets after the summit the name stays empty and height and points
        // stay 0. The frequency is then looked for directly after the summit.
        QTest::newRow("no details: frequency after the summit") << "999"
                                                                << "G4DEF"
                                                                << "G/LD-003"
                                                                << "14.285"
                                                                << "SSB"
                                                                << ""
                                                                << "G3CHS" << false << "" << 0 << 0;
        // The spotter is taken from the mark inside the comment, and that mark stays in the
        // comment.
        QTest::newRow("SMS spotter from *Spot[]") << "998"
                                                  << "G4SMS"
                                                  << "G/LD-004"
                                                  << "7.033"
                                                  << "CW"
                                                  << "QRV in 5 *Spot[M0ABC] {Via SMS}"
                                                  << "M0ABC" << false << "Helvellyn" << 950 << 10;
        // The marker is cut out of the message, as fixture_flagsAndDetails checks, and the comment
        // gets a note in braces about the way the spot came.
        QTest::newRow("via SpotSMS") << "997"
                                     << "G4VIA"
                                     << "G/LD-005"
                                     << "10.118"
                                     << "CW"
                                     << "on now {Via SpotSMS}"
                                     << "G4VIA" << true << "Skiddaw" << 931 << 6;
        // Name, height and points are separated by commas, so a comma that belongs to the name
        // must not shift the numbers: 1431 and 8 still land in their fields.
        QTest::newRow("comma in the summit name") << "996"
                                                  << "EA2ABC/P"
                                                  << "EA2/NV-105"
                                                  << "21.062"
                                                  << "CW"
                                                  << "cold"
                                                  << "F5XYZ" << false << "Pico, Sierra de Aralar" << 1431 << 8;
        // The first spot keeps both callsigns as its station. The second operator gets a spot of
        // its own, which twoOperators_secondIsHiddenUnderIDWithB looks at.
        QTest::newRow("two operators, first") << "995"
                                              << "GM4AAA&MM0BBB"
                                              << "GM/SS-001"
                                              << "14.285"
                                              << "SSB"
                                              << "two of us"
                                              << "G3CHS" << false << "Ben Nevis" << 1345 << 10;
        // The station stands in for the spotter with its suffix kept, so the spot counts as a
        // self-spot.
        QTest::newRow("APRS: its own spotter") << "994"
                                               << "G0APR/P"
                                               << "G/LD-010"
                                               << "144.300"
                                               << "FM"
                                               << "walking"
                                               << "G0APR/P" << true << "Great Gable" << 899 << 10;
        // Station and spotter are equal here, but the spot came from the gateway, so it is not a
        // self-spot. Comparing the two callsigns is not enough.
        QTest::newRow("posted by the gateway") << "993"
                                               << "G4CLK"
                                               << "G/TW-001"
                                               << "10.118"
                                               << "CW"
                                               << "S/N 12 dB {Via Cairnlink}"
                                               << "G4CLK" << false << "Cross Fell" << 893 << 8;
        // Two layers are undone, the escapes of JSON and the entities of HTML. The comment ends up
        // with plain quotation marks and an ampersand, the summit name with its accented letters.
        QTest::newRow("escapes and entities decoded") << "992"
                                                      << "OK1ABC"
                                                      << "OK/US-001"
                                                      << "3.560"
                                                      << "CW"
                                                      << "\"QRP\" & cold"
                                                      << "OK2XYZ" << false << QStringLiteral("Sněžka") << 1603 << 10;
        // When the bracketed spotter follows the frequency directly, it must not be taken for the
        // mode, which stays empty.
        QTest::newRow("spotter where the mode would be") << "991"
                                                         << "G4NOM"
                                                         << "G/LD-011"
                                                         << "14.062"
                                                         << ""
                                                         << ""
                                                         << "M0XYZ" << false << "" << 0 << 0;
        // A message without text still gives a spot under its ID, with empty fields.
        QTest::newRow("empty text") << "990"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "" << false << "" << 0 << 0;
        // With no "on" in the text the reader has no summit to find, so it stops after the station
        // and still takes the spotter.
        QTest::newRow("no on") << "989"
                               << "G4QRT"
                               << ""
                               << ""
                               << ""
                               << ""
                               << "G4QRT" << true << "" << 0 << 0;
        // The name has a pair of parentheses inside those of the details, so the details do not
        // end at the first closing one.
        QTest::newRow("brackets in the summit name") << "988"
                                                     << "G3OLD"
                                                     << "GW/NW-001"
                                                     << "14.062"
                                                     << "CW"
                                                     << "last one"
                                                     << "G3OLD" << true << "Snowdon (Yr Wyddfa)" << 1085 << 12;
    }
    void fixture_messageValues() {
        QFETCH(QString, id);
        TextCollection known;
        const SpotCollection spots = parse(QString::fromUtf8(Fixture(QStringLiteral("TwitterSearch.json"))), &known);
        // Find() gives a pointer into the collection, or null for an unknown ID. Its target
        // belongs to spots, which therefore has to live until the last comparison.
        const SpotPtr* found = spots.Find(id);
        QVERIFY2(found, qPrintable(id));
        const Spot& s = **found;
        QTEST(s.Station, "station");
        QTEST(s.SummitDesignator, "summit");
        QTEST(s.FrequencyString, "frequency");
        QTEST(s.ModeString, "mode");
        QTEST(s.Comment, "comment");
        QTEST(s.Spotter, "spotter");
        QTEST(s.IsSelfSpot, "selfSpot");
        QTEST(s.SummitName, "summitName");
        QTEST(static_cast<int>(s.SummitElevationInMeters), "meters");
        QTEST(static_cast<int>(s.SummitPoints), "points");
        // The key joins the base callsign and the frequency, as in MM0BBB14.285, so a suffix such
        // as /P does not make a different key.
        QCOMPARE(s.SpotKey, MakeSpotKey(s.stationBaseCallsign, s.FrequencyInMhz));
        QCOMPARE(s.HiddenFromDisplay, false);
        // This is the moment of reading, 10:00 on the fixed clock, not the time in the message.
        QCOMPARE(s.LocalDateAndTime, m_clock->LocalNow());
    }

    void fixture_flagsAndDetails() {
        TextCollection known;
        // Known before the parse, unlike the other stations. The flag IsKnownActivator is checked
        // for both cases below.
        known.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        const SpotCollection spots = parse(QString::fromUtf8(Fixture(QStringLiteral("TwitterSearch.json"))), &known);
        const Spot& first = **spots.Find(QStringLiteral("1001"));
        QCOMPARE(first.SummitDescription, QStringLiteral("Scafell Pike, 978m, 10pt"));
        // 978 m times 3.28084 is 3208.66, so the height in feet is rounded to the nearest whole
        // number and not cut.
        QCOMPARE(first.SummitElevationInFeet, 3209);
        QCOMPARE(first.UTCTime, QStringLiteral("09:58"));
        // The message says only 09:58; the day is the clock's.
        QCOMPARE(first.UTCDateTime, QDateTime(QDate(2026, 12, 18), QTime(9, 58), Qt::UTC));
        QCOMPARE(first.mode, qint16(1));
        QCOMPARE(first.BandInMhz, 14.0f);
        QCOMPARE(first.OrderReceived, 1);
        QVERIFY(first.IsKnownActivator);
        QCOMPARE((*spots.Find(QStringLiteral("1000")))->OperatorName, QStringLiteral("Sue"));
        // The parse itself adds new activators to the collection, but the flag tells what was
        // known before this spot was read, so it is false for a station met for the first time.
        QVERIFY(!(*spots.Find(QStringLiteral("1000")))->IsKnownActivator);
        QCOMPARE((*spots.Find(QStringLiteral("998")))->Origin, SpotOrigin::SotawatchViaSMS);
        QCOMPARE((*spots.Find(QStringLiteral("994")))->Origin, SpotOrigin::SotawatchViaAPRS);
        QCOMPARE((*spots.Find(QStringLiteral("994")))->mode, qint16(3));
        // The marker is gone from the message kept with the spot.
        QCOMPARE((*spots.Find(QStringLiteral("997")))->Spot,
                 QStringLiteral("09:54 G4VIA on G/LD-005 (Skiddaw, 931m, 6pt) 10.118 CW: on now  [G4VIA]"));
        // The empty message has no time, and the spot then gets an invalid date instead of the
        // current one.
        QVERIFY(!(*spots.Find(QStringLiteral("990")))->UTCDateTime.isValid());
    }

    void twoOperators_secondIsHiddenUnderIDWithB() {
        TextCollection known;
        const SpotCollection spots = parse(QString::fromUtf8(Fixture(QStringLiteral("TwitterSearch.json"))), &known);
        const int first = spots.PositionOf(QStringLiteral("995"));
        // The second spot comes directly after the first. The letter B keeps the two IDs apart,
        // since both spots come from the one message 995.
        QCOMPARE(spots.KeyAt(first + 1), QStringLiteral("995B"));
        const Spot& second = *spots.Item(first + 1);
        QCOMPARE(second.Station, QStringLiteral("MM0BBB"));
        QCOMPARE(second.stationBaseCallsign, QStringLiteral("MM0BBB"));
        QCOMPARE(second.SpotKey, QStringLiteral("MM0BBB14.285"));
        QCOMPARE(second.SummitDesignator, QStringLiteral("GM/SS-001"));
        // Hidden, so that the list shows one line for the message, while the second station can
        // still be found by its own callsign and key.
        QVERIFY(second.HiddenFromDisplay);
        QVERIFY(!second.IsSelfSpot);
        QVERIFY(known.Contains(QStringLiteral("MM0BBB")));
    }

    // Learning happens in memory in any case. The file is only appended to when it is already
    // there, and the reader never creates it.
    void newActivators_learnedAndAppendedOnlyToAnExistingFile() {
        const QByteArray fixture = Fixture(QStringLiteral("TwitterSearch.json"));
        TextCollection known;
        known.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        parse(QString::fromUtf8(fixture), &known);
        QVERIFY(known.Contains(QStringLiteral("G3OLD")));
        QVERIFY(!QFile::exists(m_folder->file(KnownActivatorsFileName)));

        m_folder->write(KnownActivatorsFileName, "G4ABC\n");
        // A second collection is needed: the first has learned the stations already, so nothing
        // would count as new and nothing would be written.
        TextCollection again;
        again.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        parse(QString::fromUtf8(fixture), &again);
        const QStringList lines =
            QString::fromUtf8(m_folder->read(KnownActivatorsFileName)).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("G4ABC"));
        // The file and the collection both began with G4ABC, so equal counts mean that each new
        // station was written once.
        QCOMPARE(lines.size(), again.Count());
        QVERIFY(lines.contains(QStringLiteral("MM0BBB")));
        QCOMPARE(lines.count(QStringLiteral("G4ABC")), 1);
    }

    void dayRollOver_aTimeWellAheadOfNowWasYesterday_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("utc");
        const QDate today(2026, 12, 18);
        // At 00:10 the time 23:50 lies 23 hours and 40 minutes ahead, so it can only be from the
        // evening before.
        QTest::newRow("23:50 read at 00:10") << "23:50" << QDateTime(today.addDays(-1), QTime(23, 50), Qt::UTC);
        QTest::newRow("00:30, 20 minutes ahead") << "00:30" << QDateTime(today, QTime(0, 30), Qt::UTC);
        // From 00:10 to 01:40 is 90 minutes, the most a message may be ahead and still be given
        // today's date.
        QTest::newRow("01:40, 90 minutes ahead") << "01:40" << QDateTime(today, QTime(1, 40), Qt::UTC);
        // One minute more and the date goes back a day. This row and the one above fix the limit
        // from both sides.
        QTest::newRow("01:41, 91 minutes ahead") << "01:41" << QDateTime(today.addDays(-1), QTime(1, 41), Qt::UTC);
        // It has the shape of a time but no valid hour or minute, so the date stays invalid and is
        // not guessed.
        QTest::newRow("not a time") << "25:99" << QDateTime();
        QTest::newRow("a number") << "1234" << QDateTime();
    }
    void dayRollOver_aTimeWellAheadOfNowWasYesterday() {
        QFETCH(QString, time);
        QFETCH(QDateTime, utc);
        // Ten minutes past midnight, so that times shortly before and shortly after the change of
        // day can both be tried.
        m_clock->set(QDateTime(QDate(2026, 12, 18), QTime(0, 10, 0)));
        const SpotCollection spots =
            parse(SearchAnswer({time + QStringLiteral(" G4ABC on G/LD-001 14.062 CW [M0XYZ]")}));
        QCOMPARE(only(spots).UTCDateTime, utc);
        // The text of the time is kept as it was received, even in the rows where no date could be
        // made from it.
        QCOMPARE(only(spots).UTCTime, time);
    }

    void testSettings_replaceStationAndSummit() {
        // Each replacement has a switch in front of it, first for the station, then for the
        // summit.
        const TestSettings settings{1, QStringLiteral("Q0TEST"), 1, QStringLiteral("Q0/TS-001")};
        const QString answer = SearchAnswer({QStringLiteral("09:58 G4ABC on G/LD-001 14.062 CW [M0XYZ]")});
        const Spot replaced = only(parse(answer, nullptr, &settings));
        QCOMPARE(replaced.Station, QStringLiteral("Q0TEST"));
        QCOMPARE(replaced.SummitDesignator, QStringLiteral("Q0/TS-001"));
        // The station's switch is 0 here, so the callsign from the message stays although a
        // replacement text is given.
        const TestSettings off{0, QStringLiteral("Q0TEST"), 1, QString()};
        const Spot kept = only(parse(answer, nullptr, &off));
        QCOMPARE(kept.Station, QStringLiteral("G4ABC"));
        QCOMPARE(kept.SummitDesignator, QStringLiteral("G/LD-001"));
    }

    void badAnswers_noCrashNoInventedSpot_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("spots");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("HTML error page") << QStringLiteral("<html><body>Rate limit exceeded</body></html>") << 0;
        QTest::newRow("10 MB of junk") << QString(10 * 1024 * 1024, u'x') << 0;
        // The reader looks for the comma to find the end of an ID. Without one it has to give up
        // on the message and not run past the end of the text.
        QTest::newRow("ID without a comma after it") << QStringLiteral("[{\"id\":12") << 0;
        QTest::newRow("text without its end") << QStringLiteral("[{\"id\":12,\"text\":\"09:58 G4ABC on G/LD-001") << 0;
        // The first message ends at character 78 and the text of the second begins at 113, so a
        // cut at 120 leaves "09:57 G4" of it. The complete message is kept and the broken one
        // dropped.
        QTest::newRow("cut after two messages")
            << SearchAnswer({QStringLiteral("09:58 G4ABC on G/LD-001 14.062 CW [M0XYZ]"),
                             QStringLiteral("09:57 G4DEF on G/LD-002 7.032 CW [M0XYZ]")})
                   .left(120)
            << 1;
        // All the objects carry the ID 1, and one spot comes out. The size also shows up a parser
        // whose effort grows much faster than its input.
        QTest::newRow("200,000 empty messages, no last end marker")
            << QStringLiteral("[") + QStringLiteral("{\"id\":1,\"text\":\"\"},").repeated(200000) << 1;
        // A lone callsign is enough for a spot; the fields that would follow it are simply not
        // filled.
        QTest::newRow("one token") << SearchAnswer({QStringLiteral("G4ABC")}) << 1;
        // The 44 extra words belong to the comment, so a long message must not upset the fields
        // before it.
        QTest::newRow("fifty tokens") << SearchAnswer({QStringLiteral("09:58 G4ABC on G/LD-001 14.062 CW: ") +
                                                       QStringLiteral("word ").repeated(44) +
                                                       QStringLiteral("[M0XYZ]")})
                                      << 1;
        // Neither opening parenthesis has a partner, so a search for the closing one comes back
        // with nothing and must not be used as a position.
        QTest::newRow("brackets without end")
            << SearchAnswer({QStringLiteral("09:58 G4ABC on G/LD-001 (Scafell Pike, 978m 14.062 CW: ( [M0XYZ]")}) << 1;
        // There is no callsign at all, but the message has an ID and an end, so it still counts as
        // one spot.
        QTest::newRow("parentheses only") << SearchAnswer({QStringLiteral("( ) on ( ) : [ ] ( ) : [")}) << 1;
    }
    void badAnswers_noCrashNoInventedSpot() {
        QFETCH(QString, json);
        QFETCH(int, spots);
        TextCollection known;
        SpotCollection read;
        // The result is -1 even for junk. The parser does not report bad text through it, so a
        // caller has to look at the number of spots.
        QCOMPARE(ParseTwitterSearchResults(json, nullptr, &known, read), -1);
        QCOMPARE(read.Count(), spots);
        // Every spot that is kept needs an ID, because the collection finds its spots by it.
        for (const SpotPtr& s : read)
            QVERIFY(!s->ID.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTwitterFeedReader)
#include "TestTwitterFeedReader.moc"
