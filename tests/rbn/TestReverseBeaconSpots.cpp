// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNText.h"
#include "rbn/ReverseBeaconSpots.h"
#include "spots/SpotFilter.h"
#include "support/AlertFixtures.h"
#include "support/FixedClock.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "util/EventSlices.h"
#include "util/TextHelpers.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <tuple>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Lines laid out as the cluster sends them; the callsigns are made up.
const QString Activator =
    QStringLiteral("DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z\r\n");
// Its type is BEACON, which a CQ-only filter drops. The line end belongs to the constant, so that
// lines can be joined into one text with a plus sign.
const QString Beacon =
    QStringLiteral("DX de KM3T-2-#:  14100.0  Q1BCN/B        CW    24 dB  22 WPM  BEACON  1000Z\r\n");

// The filters a gateway runs with: CQ only, an alert match, no repeats within ten minutes.
SpotFilter GatewayFilter() {
    // IncludeAllSpotTypes is left at its default, and that is what limits the types to CQ.
    SpotFilter f;
    f.FilterSotawatchMatchingAlert = true;
    f.FilterDuplicateSpots = true;
    f.DuplicateSpotFilteringPeriod = 10;
    f.MaxMinutesBeforeAlertTime = 120;
    f.MaxMinutesAfterAlertTime = 120;
    return f;
}

// Everything open: every spot line is accepted.
SpotFilter OpenFilter() {
    // The duplicate filter stays off by default, so repeats are accepted as well. Tests that need
    // it switch it on in their copy.
    SpotFilter f;
    f.IncludeAllSpotTypes = true;
    return f;
}

// Holds the arguments of one parser call and what it gives back. The duplicate window in "recent"
// carries over from one run to the next, which the tests of repeats rely on; a test that wants an
// empty window makes a new Parse. alertStations is not derived by itself: after filling alerts, a
// test has to set it with StationsOf.
struct Parse {
    AlertCollection alerts;
    TextCollection alertStations;
    TextCollection known;
    SpotCollection recent;
    SpotCollection spots;
    // No count of lines can be -1, so a test that compares it sees that the parser has set it. In
    // the same way result starts at 0, while the tests expect -1 from a parse that went well.
    qint32 raw = -1;
    QString errString;
    int result = 0;

    // The text is sent one byte per character, as the socket delivers it.
    Parse& run(const QString& text, const SpotFilter& filter, EventSlices* slices = nullptr) {
        // Characters up to U+00FF keep their value as one byte, which is how the tests get C1
        // controls such as U+009B into the stream.
        return run(text.toLatin1(), filter, slices);
    }
    // Returns the object itself, so that a test can run and read in one expression.
    Parse& run(const QByteArray& bytes, const SpotFilter& filter, EventSlices* slices = nullptr) {
        // Cleared here so that spots holds what this text gave, not what earlier runs gave.
        spots.Clear();
        result =
            ParseReverseBeaconSpots(bytes, filter, known, alertStations, alerts, recent, spots, raw, errString, slices);
        return *this;
    }
};

} // namespace

class TestReverseBeaconSpots : public QObject {
    Q_OBJECT

    TempAppFolder* m_folder = nullptr;
    // A member that init() does not set back: time advanced in one test is still advanced in the
    // next. duplicateWindow_isPurgedAfterItsPeriod leaves it 20 minutes on, so a test placed after
    // it must not count on 10:05 and its alert windows; it can start from LocalNow() or set the
    // clock.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 18), QTime(10, 5, 0), Qt::UTC)};

private slots:
    // Called before each test function and each data row, so the event log starts empty and its
    // lines can be counted exactly.
    void init() { m_folder = new TempAppFolder; }
    void cleanup() { delete m_folder; }

    // Sends one line through both the alert filter and the known-activator filter and checks the
    // spot it builds. The line names G4ABC/P while alert and activator are listed as G4ABC, so
    // both have to be found by the base callsign.
    void alertMatchedSpot_hasEveryMemberAndIsLogged() {
        Parse p;
        p.alerts = AlertsOf({MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-12-18 10:00:00"))});
        p.alerts.Item(1)->SummitName = QStringLiteral("Helvellyn");
        p.alerts.Item(1)->SummitPoints = 10;
        p.alerts.Item(1)->OperatorName = QStringLiteral("Ann");
        p.alertStations = StationsOf(p.alerts);
        p.known.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        SpotFilter filter = GatewayFilter();
        filter.FilterKnownActivators = true;
        p.run(Activator, filter);

        QCOMPARE(p.result, -1);
        QCOMPARE(p.raw, 1);
        QCOMPARE(p.spots.Count(), 1);
        const Spot& s = *p.spots.Item(1);
        // Made of the time, the running number, the station and the spotter: "10:00", "1",
        // "G4ABC/P" and "EA5XX". The running number keeps apart two spots of one text that agree
        // in the rest.
        QCOMPARE(s.ID, QStringLiteral("10:001G4ABC/PEA5XX"));
        QCOMPARE(p.spots.KeyAt(1), s.ID);
        // The base callsign and the frequency in MHz with three decimals. It leaves out the
        // spotter and the suffix, so reports of one station by several skimmers share a key.
        QCOMPARE(s.SpotKey, QStringLiteral("G4ABC7.032"));
        QCOMPARE(s.OrderReceived, 1);
        // The fields joined again by two blanks, without the marker, the spotter's "-#:", the
        // units "dB" and "WPM" and the Z of the time. The number in angle brackets counts within
        // one text.
        QCOMPARE(s.Spot, QStringLiteral("EA5XX  7032.0  G4ABC/P  CW  18  22  CQ  1000 ---- <1>"));
        QCOMPARE(s.UTCTime, QStringLiteral("10:00"));
        QCOMPARE(s.Station, QStringLiteral("G4ABC/P"));
        QCOMPARE(s.stationBaseCallsign, QStringLiteral("G4ABC"));
        QCOMPARE(s.Spotter, QStringLiteral("EA5XX"));
        QCOMPARE(s.FrequencyString, QStringLiteral("7.032"));
        QCOMPARE(s.FrequencyInMhz, 7.032f);
        QCOMPARE(s.BandInMhz, 7.0f);
        QCOMPARE(s.FormattedFrequencyString, QStringLiteral("    7.032  "));
        QCOMPARE(s.ModeString, QStringLiteral("CW"));
        QCOMPARE(s.mode, qint16(1));
        QCOMPARE(s.SignalToNoiseRatio, 18.0f);
        QCOMPARE(s.Speed, 22.0f);
        QCOMPARE(s.SpotTypeString, QStringLiteral("CQ"));
        QCOMPARE(s.Comment, QStringLiteral("Via RBN/Sotawatch Alert Match  S/N=18 dB, Speed=22 WPM"));
        QCOMPARE(s.Origin, SpotOrigin::RBN);
        QVERIFY(s.IsMatchedToAlert && s.IsKnownActivator && !s.SpotterIsTrustedSpotter);
        QCOMPARE(s.SummitDesignator, QStringLiteral("G/LD-001"));
        QCOMPARE(s.SummitName, QStringLiteral("Helvellyn"));
        QCOMPARE(s.SummitPoints, qint16(10));
        QCOMPARE(s.OperatorName, QStringLiteral("Ann"));
        // This is the clock's time of reception, 10:05, not the 10:00 the line carries.
        QCOMPARE(s.LocalDateAndTime, m_clock.LocalNow());
        QCOMPARE(p.recent.Count(), 1);
        // The window is keyed by SpotKey, whereas the spots are keyed by ID; that is how a repeat
        // with another ID is still found.
        QCOMPARE(p.recent.KeyAt(1), s.SpotKey);

        const QStringList log = EventLogMessages(*m_folder);
        // A blank separator, a heading and the spot itself make three messages for one logged
        // spot.
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(0), QStringLiteral(" "));
        QCOMPARE(log.at(1), QStringLiteral("ParseReverseBeaconSpots - Alert-matched spot received:"));
        QVERIFY2(log.at(2).contains(QStringLiteral("|G4ABC/P|G/LD-001|Helvellyn|10|7.032|")), qPrintable(log.at(2)));
    }

    void knownActivatorWithoutAlert_isLoggedAsNotMatched() {
        Parse p;
        p.known.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        p.run(Activator, OpenFilter());
        QCOMPARE(p.spots.Count(), 1);
        QCOMPARE(p.spots.Item(1)->Comment, QStringLiteral("Via RBN  S/N=18 dB, Speed=22 WPM"));
        const QStringList log = EventLogMessages(*m_folder);
        // Just the separator and the heading are compared, as the message after them holds the
        // spot's fields.
        QCOMPARE(log.mid(0, 2), QStringList({" ", "ParseReverseBeaconSpots - Spot of known activator received, "
                                                  "NOT alert matched:"}));
    }

    // One line through one filter setting; "alert" gives G4ABC an alert at 10:00, "old alerts" two
    // alerts outside every window.
    void filters_data() {
        // The setup column holds small words that filters() turns into filter members, alerts or
        // known activators. An empty list leaves the open filter as it is.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<bool>("accepted");
        const QString cq = Activator;
        QTest::newRow("CQ only drops a beacon") << Beacon << QStringList{"cq only"} << false;
        QTest::newRow("all types keep a beacon") << Beacon << QStringList{} << true;
        // Replaced in a copy. The blanks in the pattern tie it to the type field, and the number
        // of characters stays the same.
        QTest::newRow("a lower-case type is CQ")
            << QString(cq).replace(QStringLiteral("CQ  "), QStringLiteral("cq  ")) << QStringList{"cq only"} << true;
        QTest::newRow("unknown activator dropped") << cq << QStringList{"known only"} << false;
        QTest::newRow("known activator kept") << cq << QStringList{"known only", "known"} << true;
        QTest::newRow("no alert dropped") << cq << QStringList{"alert only"} << false;
        QTest::newRow("alert in window kept") << cq << QStringList{"alert only", "alert"} << true;
        // One alert lies a day before the spot and one four hours after it, both beyond the 60
        // minutes set in filters().
        QTest::newRow("alerts out of window dropped") << cq << QStringList{"alert only", "old alerts"} << false;
        QTest::newRow("station pattern matches base call") << cq << QStringList{"station=G4*"} << true;
        QTest::newRow("station pattern misses") << cq << QStringList{"station=M0*,2E0*"} << false;
        // The patterns of a list are alternatives: 7.032 MHz fails 14 and passes on 7.
        QTest::newRow("band matches") << cq << QStringList{"band=14,7"} << true;
        QTest::newRow("band misses") << cq << QStringList{"band=14"} << false;
        QTest::newRow("mode misses") << cq << QStringList{"mode=RTTY"} << false;
        QTest::newRow("spotter matches") << cq << QStringList{"spotter=EA*"} << true;
        QTest::newRow("spotter misses") << cq << QStringList{"spotter=DL*"} << false;
        QTest::newRow("spotter excluded") << cq << QStringList{"exclude=EA5XX"} << false;
        QTest::newRow("spotter not excluded") << cq << QStringList{"exclude=DL*"} << true;
    }
    void filters() {
        QFETCH(QString, line);
        QFETCH(QStringList, setup);
        QFETCH(bool, accepted);
        Parse p;
        SpotFilter f = OpenFilter();
        f.MaxMinutesBeforeAlertTime = 60;
        f.MaxMinutesAfterAlertTime = 60;
        for (const QString& item : setup) {
            // The part after the equals sign, so "band=14,7" gives "14,7". Words without the sign
            // give an empty value, which their branches do not use.
            const QString value = item.section(u'=', 1);
            if (item == u"cq only")
                f.IncludeAllSpotTypes = false;
            else if (item == u"known only")
                f.FilterKnownActivators = true;
            else if (item == u"known")
                p.known.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
            else if (item == u"alert only")
                f.FilterSotawatchMatchingAlert = true;
            else if (item == u"alert")
                p.alerts = AlertsOf({MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-12-18 10:00:00"))});
            else if (item == u"old alerts")
                p.alerts = AlertsOf({MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-12-17 10:00:00")),
                                     MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-12-18 14:00:00"))});
            else if (item.startsWith(u"station="))
                f.RBNStation = value;
            else if (item.startsWith(u"band="))
                f.RBNBand = value;
            else if (item.startsWith(u"mode="))
                f.RBNMode = value;
            else if (item.startsWith(u"spotter="))
                f.RBNSpotter = value;
            else if (item.startsWith(u"exclude="))
                f.RBNSpotterExclude = value;
        }
        // Built after the loop, because the alerts are not known until the whole setup has been
        // read.
        p.alertStations = StationsOf(p.alerts);
        p.run(line, f);
        QCOMPARE(p.result, -1);
        // A dropped line still counts as a spot line read; the filters show in the two counts
        // below. A dropped spot also stays out of the duplicate window, so it cannot hide a later
        // one that passes.
        QCOMPARE(p.raw, 1);
        QCOMPARE(p.spots.Count(), accepted ? 1 : 0);
        QCOMPARE(p.recent.Count(), accepted ? 1 : 0);
    }

    // A plain station is looked up among many alerted stations by its first eight bytes, packed:
    // a station is found only when all of it is an alerted one.
    void plainStation_isFoundOnlyWhenWhollyAlerted_data() {
        QTest::addColumn<QString>("alerted");
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("matched");
        QTest::newRow("one of many") << "G4ABC"
                                     << "G4ABC" << true;
        QTest::newRow("none of many") << "G4ABC"
                                      << "G4ABD" << false;
        // The two calls differ in nothing but their length, so a packed form that lost the length
        // could take one for the other.
        QTest::newRow("three bytes packed as four") << "K1K"
                                                    << "K1KK" << false;
        QTest::newRow("four bytes packed as three") << "K1KK"
                                                    << "K1K" << false;
        QTest::newRow("longer than eight bytes") << "VK100ABCDE"
                                                 << "VK100ABCDE" << true;
        QTest::newRow("same first eight bytes") << "VK100ABCDE"
                                                << "VK100ABCDX" << false;
        // Both end in "100ABCDE" and differ in the first letter, so comparing the tail of a long
        // call is not enough.
        QTest::newRow("same last eight bytes") << "VK100ABCDE"
                                               << "XK100ABCDE" << false;
        QTest::newRow("first eight of a longer one") << "VK100ABCDE"
                                                     << "VK100ABC" << false;
    }
    // The gateway filter demands an alert, so the number of spots tells directly whether the
    // station was found.
    void plainStation_isFoundOnlyWhenWhollyAlerted() {
        QFETCH(QString, alerted);
        QFETCH(QString, station);
        QFETCH(bool, matched);
        Parse p;
        const QString at = QStringLiteral("2026-12-18 10:00:00");
        p.alerts.Add(MakeAlert(alerted, at), alerted);
        // Forty further alerts, M0XY to M39XY, none of them equal to a station in the data, so the
        // lookup has to pick one station among 41.
        for (int n = 0; n < 40; ++n) {
            const QString other = QStringLiteral("M%1XY").arg(n);
            p.alerts.Add(MakeAlert(other, at), other);
        }
        p.alertStations = StationsOf(p.alerts);
        // The text replaced is 15 characters wide, and padding the station to 15 keeps the mode in
        // its column. Even the ten-character calls leave five blanks after them, enough to end the
        // field.
        p.run(QString(Activator).replace(QStringLiteral("G4ABC/P        "), station.leftJustified(15)),
              GatewayFilter());
        QCOMPARE(p.spots.Count(), matched ? 1 : 0);
    }

    // The station has alerts, none in its window: that is logged even when the type drops the spot.
    void stationWithAlertsOutsideTheirWindows_isLoggedEvenWhenDropped() {
        Parse p;
        p.alerts = AlertsOf({MakeAlert(QStringLiteral("Q1BCN"), QStringLiteral("2026-12-17 10:00:00")),
                             MakeAlert(QStringLiteral("Q1BCN"), QStringLiteral("2026-12-19 10:00:00"))});
        p.alertStations = StationsOf(p.alerts);
        // The filter would drop the beacon for its type alone, so the message shows that the
        // alerts are looked up before the spot is gone. The line's Q1BCN/B is counted against
        // alerts given for Q1BCN, and the 120 minutes in the message are those of the filter.
        p.run(Beacon, GatewayFilter());
        QCOMPARE(p.spots.Count(), 0);
        QCOMPARE(EventLogMessages(*m_folder),
                 QStringList({" ", "ParseReverseBeaconSpots - Spot received for Q1BCN/B who has 2 alerts in Sotawatch "
                                   "but none of them are within 120 minutes before or 120 minutes after the alert "
                                   "time."}));
    }

    // No control character of the stream reaches a spot; a station that holds more than
    // callsigns once they are gone is dropped with one line, and the other spots still come.
    void controlCharacters_neverReachASpot_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("kept");
        // With NUL and DEL taken out, the rest reads "G4ABC" and the spot is kept.
        QTest::newRow("NUL and DEL in the call") << QStringLiteral("G4\u0000AB\u007FC") << "G4ABC";
        QTest::newRow("C1 control in the call") << QStringLiteral("G4AB\u009BC") << "G4ABC";
        // Taking out the control characters leaves "GW4DEF/P]0;x[2J", which is no callsign, so the
        // spot is dropped.
        QTest::newRow("terminal title escape") << QStringLiteral("GW4DEF/P\u001B]0;x\u0000\u001B[2J") << "";
        QTest::newRow("markup") << QStringLiteral("G4ABC<b>") << "";
    }
    void controlCharacters_neverReachASpot() {
        QFETCH(QString, station);
        QFETCH(QString, kept);
        Parse p;
        // The second line gives a good station after the one under test, so a parser that stopped
        // at a bad line would be noticed. Its time is followed by an escape sequence, which has to
        // stay out of the spot as well.
        p.run(QStringLiteral("DX de EA5XX-#:  7032.0  ") + station +
                  QStringLiteral("  CW  18 dB  22 WPM  CQ  1000Z\r\nDX de EA5XX-#:  7032.0  M0XYZ  CW  18 dB  22 WPM  "
                                 "CQ  1000Z\u001B[0m\r\n"),
              OpenFilter());
        QStringList stations;
        for (const SpotPtr& spot : p.spots) {
            stations << spot->Station;
            for (const QString& text : {spot->Spot, spot->Comment, spot->SpotTypeString, spot->UTCTime})
                QVERIFY2(std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c < u' ' || c == u'\x7f'; }),
                         qPrintable(text));
        }
        const QStringList expected = kept.isEmpty() ? QStringList{"M0XYZ"} : QStringList{kept, "M0XYZ"};
        QCOMPARE(stations, expected);
        const QStringList log = EventLogMessages(*m_folder);
        // A dropped station costs one message. A station that was merely cleaned gives none, since
        // this Parse has neither alerts nor known activators that would get its spot logged.
        QCOMPARE(log.size(), kept.isEmpty() ? 1 : 0);
        if (!log.isEmpty())
            QVERIFY2(log.first().startsWith(u"ParseReverseBeaconSpots - The spot of station \""),
                     qPrintable(log.first()));
    }

    // Lines of 10,000 characters with NUL bytes and escape sequences in every field, from
    // activators known and alerted so that their spots are logged too: no spot field and no log
    // line holds a control character, and none holds more than a field's worth of the line.
    void hostileLines_reachNoSpotAndNoLogRaw() {
        // Sized, not read to its first NUL; the C1 byte stands apart from the digits after it.
        static constexpr char hostile[] = "\x1b]0;owned\x07\x1b[2J\0\x9b"
                                          "31m";
        // sizeof counts the closing NUL of the literal, hence the - 1; the NUL inside the text
        // stays in.
        const QByteArray junk = QByteArray(hostile, sizeof hostile - 1) + QByteArray(9000, 'Q');
        const QByteArray fields[] = {"EA5XX-#:", "7032.0", "G4ABC", "CW", "18 dB", "22 WPM", "CQ", "1000Z"};
        QByteArray text;
        // One line for each field: in round 3, for example, the frequency carries the junk if the
        // count starts at 0 with the spotter, then "7032.0" in round 1, "G4ABC" in round 2 and
        // "CW" in round 3.
        for (int spoiled = 0; spoiled < int(std::size(fields)); ++spoiled) {
            QByteArray line = "DX de";
            for (int j = 0; j < int(std::size(fields)); ++j) {
                QByteArray field = j == spoiled ? fields[j] + junk : fields[j];
                // The station gets a NUL after its second byte in all lines, "G4", NUL, "ABC". It
                // has to be cleaned before the lookups, or neither the alert nor the known
                // activator would match.
                line += "  " + (j == 2 ? field.insert(2, '\0') : field);
            }
            text += line + "\r\n";
        }
        Parse p;
        p.alerts = AlertsOf({MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-12-18 10:00:00"))});
        p.alertStations = StationsOf(p.alerts);
        p.known.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        SpotFilter filter = OpenFilter();
        filter.MaxMinutesBeforeAlertTime = 60;
        filter.MaxMinutesAfterAlertTime = 60;
        p.run(text, filter);
        QCOMPARE(p.result, -1);
        QCOMPARE(p.raw, int(std::size(fields)));
        // The exact number is left open: the line with the junk in its station holds no callsign
        // there and need not give a spot.
        QVERIFY(p.spots.Count() > 0);
        // Covers C0, DEL and C1, which is 0x00 to 0x1F and 0x7F to 0x9F.
        const auto raw = [](const QString& t) {
            return std::any_of(t.cbegin(), t.cend(),
                               [](QChar c) { return c < u' ' || (c >= u'\x7f' && c <= u'\x9f'); });
        };
        for (const SpotPtr& spot : p.spots) {
            // The ID is checked for control characters but not for length, as it is put together
            // from several fields; the fields below have to keep to the limit too.
            QVERIFY2(!raw(spot->ID), qPrintable(spot->ID.left(80)));
            for (const QString& field : {spot->Spot, spot->Spotter, spot->Station, spot->ModeString,
                                         spot->SpotTypeString, spot->UTCTime, spot->Comment})
                QVERIFY2(!raw(field) && field.size() <= MaxOutsideFieldLength, qPrintable(field.left(80)));
        }
        const QStringList log = EventLogMessages(*m_folder);
        QVERIFY(!log.isEmpty());
        for (const QString& line : log)
            QVERIFY2(!raw(line), qPrintable(line.left(80)));
    }

    void fieldQuirks_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("utcTime");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("spotText");
        // Without its Z the last field is not taken as a time, so UTCTime stays empty, yet "1000"
        // is still shown in the spot's text.
        QTest::newRow("time without Z") << "DX de EA5XX-#:  7032.0  G4ABC  CW  18 dB  22 WPM  CQ  1000\r\n"
                                        << ""
                                        << "Via RBN  S/N=18 dB, Speed=22 WPM"
                                        << "EA5XX  7032.0  G4ABC  CW  18  22  CQ  1000 ---- <1>";
        QTest::newRow("no speed") << "DX de EA5XX-#:  7032.0  G4ABC  CW  18 dB\r\n"
                                  << ""
                                  << "Via RBN  S/N=18 dB"
                                  << "EA5XX  7032.0  G4ABC  CW  18 ---- <1>";
        // The text keeps "45 BPS" with its unit, while the comment writes the number with WPM. The
        // bell after the time does not keep "1000Z" from being read as 10:00.
        QTest::newRow("speed in BPS, long skimmer, bell")
            << "DX de KO7XX-7-#:  14080.5  G4ABC          RTTY  -3 dB  45 BPS  CQ      1000Z\a\r\n"
            << "10:00"
            << "Via RBN  S/N=-3 dB, Speed=45 WPM"
            << "KO7XX-7  14080.5  G4ABC  RTTY  -3  45 BPS  CQ  1000 ---- <1>";
        // Words in place of numbers do not cost the spot: S/N becomes 0, the speed part is left
        // out of the comment, and the text shows the words as they came.
        QTest::newRow("fields that are not numbers")
            << "DX de EA5XX-#:  seven  G4ABC  CW  loud dB  fast WPM  CQ  1000Z\r\n"
            << "10:00"
            << "Via RBN  S/N=0 dB"
            << "EA5XX  seven  G4ABC  CW  loud  fast  CQ  1000 ---- <1>";
        // A single blank does not end a field, so "NCDXF B 1000Z" is one field and no time is left
        // over; the Z stays, since it is part of the type here.
        QTest::newRow("a type with a blank takes the time")
            << "DX de KM3T-2-#:  14100.0  Q1BCN          CW    24 dB  22 WPM  NCDXF B 1000Z\r\n"
            << ""
            << "Via RBN  S/N=24 dB, Speed=22 WPM"
            << "KM3T-2  14100.0  Q1BCN  CW  24  22  NCDXF B 1000Z ---- <1>";
    }
    void fieldQuirks() {
        QFETCH(QString, line);
        Parse p;
        p.run(line, OpenFilter());
        QCOMPARE(p.spots.Count(), 1);
        // QTEST compares with the data column of that name, so those columns need no QFETCH.
        QTEST(p.spots.Item(1)->UTCTime, "utcTime");
        QTEST(p.spots.Item(1)->Comment, "comment");
        QTEST(p.spots.Item(1)->Spot, "spotText");
    }

    // The FT8/FT4 feed's lines have no speed field: a speed, a locator, the type and the time may
    // each stand after the S/N or be missing.
    void digitalLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<float>("signalToNoise");
        QTest::addColumn<float>("speed");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("utcTime");
        QTest::addColumn<QString>("spotText");
        // "IO84" is not read as a speed, which stays 0, and the type and time after it are still
        // found.
        QTest::newRow("locator where the speed stands")
            << "DX de KM3T-#:    14074.0  G4ABC/P        FT8   -12 dB  IO84    CQ      1000Z\r\n"
            << "FT8" << -12.0f << 0.0f << "CQ"
            << "10:00"
            << "KM3T  14074.0  G4ABC/P  FT8  -12  IO84  CQ  1000 ---- <1>";
        QTest::newRow("type where the speed stands, long skimmer")
            << "DX de KO7XX-7-#:  7047.5  G4ABC          FT4    -5 dB  CQ      2359Z\r\n"
            << "FT4" << -5.0f << 0.0f << "CQ"
            << "23:59"
            << "KO7XX-7  7047.5  G4ABC  FT4  -5  CQ  2359 ---- <1>";
        // The time is recognised directly after the S/N, so it does not end up as the type, which
        // stays empty.
        QTest::newRow("time where the speed stands, no type")
            << "DX de EA5XX-#:   18100.0  G4ABC          FT8     3 dB  0931Z\r\n"
            << "FT8" << 3.0f << 0.0f << ""
            << "09:31"
            << "EA5XX  18100.0  G4ABC  FT8  3  0931 ---- <1>";
        // The type is put in upper case, while mode and locator keep their lower case. The 6 BPS
        // in front of the locator is read as the speed.
        QTest::newRow("a speed, a six-character locator in lower case")
            << "DX de EA5XX-#:  10136.0  G4ABC  ft8  -15 dB   6 BPS  io84ab  cq  1000Z\r\n"
            << "ft8" << -15.0f << 6.0f << "CQ"
            << "10:00"
            << "EA5XX  10136.0  G4ABC  ft8  -15  6 BPS  io84ab  CQ  1000 ---- <1>";
        QTest::newRow("no field after the S/N") << "DX de EA5XX-#:  14074.0  G4ABC  FT8  -20 dB\r\n"
                                                << "FT8" << -20.0f << 0.0f << ""
                                                << ""
                                                << "EA5XX  14074.0  G4ABC  FT8  -20 ---- <1>";
    }
    void digitalLines() {
        QFETCH(QString, line);
        QFETCH(QString, type);
        Parse p;
        p.run(line, OpenFilter());
        QCOMPARE(p.spots.Count(), 1);
        const Spot& s = *p.spots.Item(1);
        QTEST(s.ModeString, "mode");
        QTEST(s.SignalToNoiseRatio, "signalToNoise");
        QTEST(s.Speed, "speed");
        QCOMPARE(s.SpotTypeString, type);
        QTEST(s.UTCTime, "utcTime");
        QTEST(s.Spot, "spotText");
        // The one row with a slash in its line is the one that sends G4ABC/P.
        QCOMPARE(s.Station, QStringLiteral("G4ABC") + (line.contains(u'/') ? QStringLiteral("/P") : QString()));
        // Only the spots that call CQ pass the CQ filter.
        SpotFilter cqOnly;
        cqOnly.MaxMinutesBeforeAlertTime = 60;
        // A new Parse, so that nothing of the run above takes part. A line without a type does not
        // count as CQ and is dropped.
        QCOMPARE(Parse().run(line, cqOnly).spots.Count(), type == u"CQ" ? 1 : 0);
    }

    void duplicates_data() {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("filterDuplicates");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("inWindow");
        // 7031.6 kHz is 7.032 MHz at three decimals, the same as 7032.0, so the key is equal
        // although the spotter is another.
        const QString sameKHz =
            QStringLiteral("DX de DL1YY-#:    7031.6  G4ABC/P        CW    12 dB  22 WPM  CQ      1000Z\r\n");
        const QString nextKHz =
            QStringLiteral("DX de DL1YY-#:    7033.0  G4ABC/P        CW    12 dB  22 WPM  CQ      1000Z\r\n");
        QTest::newRow("same kHz, duplicates filtered") << sameKHz << true << 1 << 1;
        // With the filter off both spots are accepted, but they share one key and so one entry in
        // the window.
        QTest::newRow("same kHz, duplicates kept") << sameKHz << false << 2 << 1;
        // 7.033 against 7.032 MHz makes two keys, so the second spot passes even with the filter
        // on.
        QTest::newRow("1 kHz apart") << nextKHz << true << 2 << 2;
    }
    void duplicates() {
        QFETCH(QString, second);
        QFETCH(bool, filterDuplicates);
        Parse p;
        SpotFilter f = OpenFilter();
        f.FilterDuplicateSpots = filterDuplicates;
        f.DuplicateSpotFilteringPeriod = 10;
        p.run(Activator + second, f);
        QCOMPARE(p.raw, 2);
        QTEST(p.spots.Count(), "accepted");
        QTEST(p.recent.Count(), "inWindow");
        // The entry is still the first spot, from EA5XX: the repeat from DL1YY does not take its
        // place.
        QCOMPARE(p.recent.Item(1)->Spotter, QStringLiteral("EA5XX"));
    }

    // Walks one window through time. The first spot comes at minute 0, its repeat at 9 is dropped,
    // and the one at 10 is accepted.
    void duplicateWindow_isPurgedAfterItsPeriod() {
        Parse p;
        SpotFilter f = OpenFilter();
        f.FilterDuplicateSpots = true;
        f.DuplicateSpotFilteringPeriod = 10;
        p.run(Activator, f);
        m_clock.advanceSeconds(9 * 60);
        QCOMPARE(p.run(Activator, f).spots.Count(), 0);
        // Text without a spot line changes nothing, not even the window.
        m_clock.advanceSeconds(60);
        QCOMPARE(p.run(QStringLiteral("keep-alive\r\nQ0QQ de NODE >\r\n"), f).result, -1);
        QCOMPARE(p.raw, 0);
        // The entry is ten minutes old by now and still there: purging goes with reading a spot
        // line.
        QCOMPARE(p.recent.Count(), 1);
        // Other lines are skipped; the spot line after them is read.
        QCOMPARE(p.run(QStringLiteral("keep-alive\r\n") + Activator, f).spots.Count(), 1);
        QCOMPARE(p.raw, 1);

        // Older and newer entries side by side: only the old ones go.
        m_clock.advanceSeconds(5 * 60);
        p.run(Beacon, f);
        QCOMPARE(p.recent.Count(), 2);
        m_clock.advanceSeconds(5 * 60);
        // At minute 20 the activator's entry from minute 10 goes. The beacon's from minute 15
        // stays and makes this beacon a repeat, so one entry is left.
        p.run(Beacon, f);
        QCOMPARE(p.recent.Count(), 1);
        QCOMPARE(p.recent.Item(1)->Station, QStringLiteral("Q1BCN/B"));

        // With a period of 0 only repeats within one text are caught.
        f.DuplicateSpotFilteringPeriod = 0;
        // The entry made by the first line is not purged before the second line of the same text,
        // so the repeat is caught. At the next text an age of 0 is no longer below the period of
        // 0, and the spot passes.
        QCOMPARE(p.run(Activator + Activator, f).spots.Count(), 1);
        QCOMPARE(p.run(Activator, f).spots.Count(), 1);
    }

    // Each entry of the window is a station spotted at a minute after the start, in the order
    // given (a clock set back gives an entry older than the one before it); at the last minute a
    // further spot purges the window, which keeps those less than ten minutes old, in their order.
    void duplicateWindow_keepsEveryYoungEntryInOrder_data() {
        // addedAt and purgedAt are minutes after the start; kept lists positions in addedAt, which
        // are also the station numbers.
        QTest::addColumn<QList<int>>("addedAt");
        QTest::addColumn<int>("purgedAt");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("in time order") << QList<int>{0, 0, 3, 6, 9, 9} << 12 << QList<int>{2, 3, 4, 5};
        // At minute 14 the ages are 9, 14 and 7. The old entry stands behind a young one, so a
        // purge that stopped at the first young entry would miss it.
        QTest::newRow("clock set back") << QList<int>{5, 0, 7} << 14 << QList<int>{0, 2};
        // At minute 12 the ages are 12, 4, 11, 3, 10, 3 and 9. Station 4, at exactly ten, goes,
        // and the kept ones are scattered through the window.
        QTest::newRow("old and young taking turns") << QList<int>{0, 8, 1, 9, 2, 9, 3} << 12 << QList<int>{1, 3, 5, 6};
        QTest::newRow("all old") << QList<int>{0, 1, 2} << 30 << QList<int>{};
        QTest::newRow("none old") << QList<int>{8, 9, 10} << 12 << QList<int>{0, 1, 2};
    }
    void duplicateWindow_keepsEveryYoungEntryInOrder() {
        QFETCH(QList<int>, addedAt);
        QFETCH(int, purgedAt);
        QFETCH(QList<int>, kept);
        // Taken from the clock as it stands, since earlier tests and data rows have moved it.
        const QDateTime start = m_clock.LocalNow();
        // The number goes into the callsign and the frequency stays the same, so each station has
        // a key of its own and none is a repeat of another.
        const auto line = [](int station) {
            return QStringLiteral("DX de EA5XX-#:    7032.0  G%1ABC          CW    18 dB  22 WPM  CQ      1000Z\r\n")
                .arg(station);
        };
        Parse p;
        SpotFilter f = OpenFilter();
        f.FilterDuplicateSpots = true;
        f.DuplicateSpotFilteringPeriod = 10;
        for (int station = 0; station < addedAt.size(); ++station) {
            m_clock.set(start.addSecs(60 * addedAt[station]));
            p.run(line(station), f);
        }
        m_clock.set(start.addSecs(60 * purgedAt));
        // The number after the last one in the data: a new station, whose line triggers the purge
        // and is then added to the window itself.
        const int last = addedAt.size();
        p.run(line(last), f);

        QStringList expected;
        for (const int station : kept)
            expected << QStringLiteral("G%1ABC").arg(station);
        // The spot that caused the purge stands at the end, behind the entries that were kept.
        expected << QStringLiteral("G%1ABC").arg(last);
        QStringList window;
        for (const SpotPtr& spot : p.recent)
            window << spot->Station;
        QCOMPARE(window, expected);
        // The window still finds what it keeps: of every station again, only the purged ones pass.
        QString again;
        // The clock has not moved since the purge, so nothing more grows old. A kept station that
        // passed here would mean that the window still lists its spot but no longer finds it by
        // key.
        for (int station = 0; station <= last; ++station)
            again += line(station);
        QStringList passed;
        for (const SpotPtr& spot : p.run(again, f).spots)
            passed << spot->Station;
        QStringList purged;
        // Stops before the last station, which is in the window and is dropped as a repeat.
        for (int station = 0; station < last; ++station)
            if (!kept.contains(station))
                purged << QStringLiteral("G%1ABC").arg(station);
        QCOMPARE(passed, purged);
    }

    // No cap on the number of lines of one text.
    void everyLineOfALargeText_isParsed_data() {
        QTest::addColumn<int>("lines");
        QTest::newRow("2,000") << 2000;
        QTest::newRow("a flood of 50,000") << 50000;
    }
    void everyLineOfALargeText_isParsed() {
        QFETCH(int, lines);
        QString text;
        // Sixty frequencies take turns, so most lines repeat an earlier key; they count as spots
        // because the duplicate filter is off.
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("DX de EA5XX-#:  %1.0  G4ABC  CW  18 dB  22 WPM  CQ  1000Z\r\n").arg(7000 + i % 60);
        Parse p;
        p.run(text, OpenFilter());
        QCOMPARE(p.raw, lines);
        QCOMPARE(p.spots.Count(), lines);
        // Items count from 1, so this is the last spot, and its running number shows that none was
        // skipped on the way.
        QCOMPARE(p.spots.Item(lines)->OrderReceived, lines);
    }

    void badInput_isReadWithoutFailing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("raw");
        QString junk;
        // 7919 is odd, so i * 7919 modulo 256 takes each byte value once in every 256 steps. The
        // 4096 characters hold each value 16 times, line ends and NUL among them.
        for (int i = 0; i < 4096; ++i)
            junk += QChar(char16_t((i * 7919) % 256));
        QTest::newRow("binary junk after a marker") << QStringLiteral("DX de ") + junk << 1;
        // The length is given because the text would otherwise end at its first NUL.
        QTest::newRow("NUL bytes") << QString::fromLatin1("DX de EA5XX-#:\0  7032.0\0  G4ABC  CW\r\n", 36) << 1;
        QTest::newRow("a line of 100,000 characters") << QStringLiteral("DX de ") + QString(100000, u'x') << 1;
        // Five characters with nothing after them do not count as a spot line; the next row shows
        // that a line end after the marker is enough.
        QTest::newRow("marker alone") << QStringLiteral("DX de") << 0;
        QTest::newRow("marker and line end") << QStringLiteral("DX de\r\nDX de  \r\n") << 2;
    }
    void badInput_isReadWithoutFailing() {
        QFETCH(QString, text);
        Parse p;
        // Bad content is no failure of the parse: the result is the same as for good lines, and no
        // error text is set.
        QCOMPARE(p.run(text, OpenFilter()).result, -1);
        QTEST(p.raw, "raw");
        QCOMPARE(p.errString, QString());
    }

    // A line that reaches the parser in two reads, cut at each of its characters, gives the spot
    // of the whole line once.
    void lineCutAtAnyCharacter_givesOneWholeSpot() {
        const QString line = Activator;
        const QString before = Beacon;
        Parse whole;
        whole.run(before + line, OpenFilter());
        // Copied by value, to be compared with the spot of each cut. It is the second item, as the
        // beacon's line comes first.
        const Spot expected = *whole.spots.Item(2);
        // Both ends are included: at 0 the line comes wholly in the second read, and at its full
        // size the second read is empty.
        for (int cut = 0; cut <= line.size(); ++cut) {
            Parse p;
            UnfinishedRBNLine unfinished;
            SpotCollection all;
            for (const QString& read : {before + line.left(cut), line.mid(cut)}) {
                // The held bytes go from one read to the next in "unfinished". A cut between the
                // carriage return and the line feed has to wait for the second read as well.
                p.run(TakeWholeRBNLines(unfinished, read.toLatin1()), OpenFilter());
                for (const SpotPtr& spot : p.spots)
                    all.Add(spot);
            }
            QVERIFY2(unfinished.bytes.isEmpty(), qPrintable(QString::number(cut)));
            QCOMPARE(all.Count(), 2);
            // A copy, so that the members changed below are not changed in the collected spot.
            Spot got = *all.Item(2);
            // The running number and piece number count within one text.
            got.ID = expected.ID;
            got.OrderReceived = expected.OrderReceived;
            // Takes the text before the separator from the spot under test and the numbering after
            // it from the expected one. In the whole text the line is the second, but after a cut
            // it may be the first of its read.
            got.Spot =
                got.Spot.section(QStringLiteral(" ---- "), 0, 0) + expected.Spot.mid(expected.Spot.indexOf(" ---- "));
            QVERIFY2(got == expected, qPrintable(QString::number(cut) + u' ' + got.Spot));
        }
    }

    void wholeLines_data() {
        // There is one entry in texts for each read, empty where the read completed no line.
        // "unfinished" is what is held after the last read, and logLines the number of event-log
        // messages.
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<QByteArray>("unfinished");
        QTest::addColumn<int>("logLines");
        // The parser skips what is no spot line.
        QTest::newRow("begins in the middle of a line")
            << QByteArrayList{"0 dB  22 WPM  CQ  1000Z\r\nDX de A\r\n"}
            << QByteArrayList{"0 dB  22 WPM  CQ  1000Z\r\nDX de A\r\n"} << QByteArray() << 0;
        QTest::newRow("greeting and keep-alive only")
            << QByteArrayList{"Hello\r\nQ0QQ de NODE >\r\n\r\n"} << QByteArrayList{"Hello\r\nQ0QQ de NODE >\r\n\r\n"}
            << QByteArray() << 0;
        // The prompt may be the beginning of a longer line, so it is held back until a line end
        // comes.
        QTest::newRow("prompt without line end is held")
            << QByteArrayList{"DX de A\r\nQ0QQ de NODE >"} << QByteArrayList{"DX de A\r\n"}
            << QByteArray("Q0QQ de NODE >") << 0;
        QTest::newRow("marker cut in two") << QByteArrayList{"DX de A\r\nDX d", "e B\r\n"}
                                           << QByteArrayList{"DX de A\r\n", "DX de B\r\n"} << QByteArray() << 0;
        // Lines are told apart by their ends, not by the marker: three markers without a line end
        // are still one unfinished line.
        QTest::newRow("no line ends: nothing is whole")
            << QByteArrayList{"DX de A  DX de B", "  DX de C"} << QByteArrayList{"", ""}
            << QByteArray("DX de A  DX de B  DX de C") << 0;
        // Dropped up to its end, even where the rest of it looks like a spot line.
        const QByteArray longLine = "DX de " + QByteArray(MaxUnfinishedRBNLine, 'x');
        // The first read is six bytes over the limit and is given up with one message. "DX de C"
        // and the "x" after it still belong to that line, so they go too; reading starts again
        // behind its line end.
        QTest::newRow("an unfinished line too long to be a spot is dropped")
            << QByteArrayList{longLine, "DX de C", "x\r\nDX de B\r\n"} << QByteArrayList{"", "", "DX de B\r\n"}
            << QByteArray() << 1;
        // 64 reads of 65,536 bytes make 4 MiB without a line end. The message comes once, not with
        // each read.
        QTest::newRow("a stream without line ends holds no more than a line")
            << QByteArrayList(64, QByteArray(1 << 16, 'D')) << QByteArrayList(64, QByteArray()) << QByteArray() << 1;
    }
    void wholeLines() {
        QFETCH(QByteArrayList, reads);
        QFETCH(QByteArrayList, texts);
        UnfinishedRBNLine unfinished;
        QByteArrayList got;
        for (const QByteArray& read : reads) {
            got.append(TakeWholeRBNLines(unfinished, read));
            // Checked after each read, because the limit has to hold during the stream and not
            // just at its end.
            QVERIFY(unfinished.bytes.size() <= MaxUnfinishedRBNLine);
        }
        QCOMPARE(got, texts);
        QTEST(unfinished.bytes, "unfinished");
        QTEST(int(EventLogMessages(*m_folder).size()), "logLines");
    }

    // A parse that lets events run between its lines reads what one without them reads: the same
    // spots under the same IDs, the same duplicate window, the same event-log lines.
    void parseInSlices_readsWhatOneParseReads() {
        // Stations repeat after 500 lines and frequencies after 13. The two numbers have no common
        // factor, so 6,500 lines go by before a pair comes again, and 20,000 lines cover all
        // pairs.
        QString text;
        for (int n = 0; n < 20000; ++n)
            text += QStringLiteral("DX de EA%1XX-#:    7%2.0  G4A%3/P        CW    18 dB  22 WPM  CQ      1000Z\r\n")
                        .arg(n % 7)
                        .arg(30 + n % 13)
                        .arg(n % 500);
        SpotFilter filter = OpenFilter();
        filter.FilterDuplicateSpots = true;
        filter.DuplicateSpotFilteringPeriod = 10;
        const auto parse = [&](EventSlices* slices) {
            // Both parses write to the log of the same folder, so it is removed first; otherwise
            // the second result would hold the messages of both.
            QFile::remove(m_folder->file(QStringLiteral("TarnlightEventLog.txt")));
            Parse p;
            for (const char* known : {"G4A1", "G4A250", "G4A499"})
                p.known.Add(QString::fromLatin1(known), QString::fromLatin1(known));
            p.run(text, filter, slices);
            // Gathers what a parse leaves behind into one value, the log as it stands in the file,
            // so that two parses can be compared at once.
            return std::tuple(p.result, p.raw, IDsOf(p.spots), IDsOf(p.recent),
                              m_folder->read(QStringLiteral("TarnlightEventLog.txt")));
        };
        const auto whole = parse(nullptr);
        // One spot for each pair of station and frequency; the other 13,500 lines are repeats.
        QCOMPARE(std::get<2>(whole).size(), 500 * 13);
        QVERIFY(std::get<4>(whole).contains("Spot of known activator received"));
        bool eventRan = false;
        // Waits in the event queue and can fire only when events are processed. As the test runs
        // no event loop of its own, the flag shows that the sliced parse did so.
        QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
        EventSlices slices;
        QVERIFY(parse(&slices) == whole);
        QVERIFY(eventRan);
    }
};

QTEST_GUILESS_MAIN(TestReverseBeaconSpots)
#include "TestReverseBeaconSpots.moc"
