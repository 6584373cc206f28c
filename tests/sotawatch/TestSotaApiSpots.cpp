// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotaApiSpots.h"
#include "support/FixedClock.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "util/RadioHelpers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Reads and parses the data file afresh on each call. Text that is not valid JSON, or whose root
// is not an array, gives an empty array, so the tests then fail at their comparisons and not here.
QJsonArray FixtureSpots() {
    return QJsonDocument::fromJson(readDataFile(QStringLiteral("sotaapi/spots.json"))).array();
}

// JSON numbers are held as doubles, so the id is compared as one, which is exact for six-digit
// ids. An id given as text converts to 0 and cannot match. When nothing matches, the empty object
// reads as an empty spot, and the ID check in the calling test fails.
QJsonObject FixtureSpot(qint64 id) {
    for (const QJsonValue& value : FixtureSpots())
        if (value.toObject().value(u"id").toDouble() == double(id))
            return value.toObject();
    return {};
}

// The present moment for the list tests, 11:30 UTC, about nine minutes after the newest spot at
// 11:20:41. It is defined in UTC and turned into local time where the clock is set, so the results
// do not hang on the time zone of the machine.
const QDateTime Noon(QDate(2026, 9, 12), QTime(11, 30), Qt::UTC);

} // namespace

// Checks three layers in turn: one JSON element read into a Spot, a whole list read into a
// collection, and two lists compared for edits and deletions. Qt Test runs each slot by itself,
// and a slot with a partner ending in _data once for each row of that partner.
class TestSotaApiSpots : public QObject {
    Q_OBJECT

private slots:
    // Each row names a fixture element by id and gives the values expected from it. The values
    // must follow the order and the exact types of the columns, since QFETCH and QTEST look them
    // up by name and type.
    void element_mapsOntoSpot_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("stationBase");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<QString>("summitName");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("metres");
        // Feet go with the metres by rounding to the nearest: 612 m is 2007.9 ft, so 2008, and
        // 2042 m is 6699.5 ft, just below the half, so 6699.
        QTest::addColumn<int>("feet");
        QTest::addColumn<QString>("frequency");
        // The band is a nominal value and not the whole part of the frequency: 146.5 belongs to
        // 144, while 10.118 belongs to 10. Without a frequency it is 0.
        QTest::addColumn<float>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("modeCode");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("spotterBase");
        QTest::addColumn<QString>("utcTime");
        QTest::addColumn<bool>("selfSpot");

        // The base callsign loses both the prefix and the suffix, EA2/DL9QZK/P becoming DL9QZK.
        // The spotter's base is another one, so this is no self-spot.
        QTest::newRow("prefixed station, non-ASCII name, chaser")
            << qint64(412367) << "EA2/DL9QZK/P"
            << "DL9QZK"
            << "EA2/NV-140" << u"Peña Ezcaurre"_qs << 10 << 2042 << 6699 << "14.0615" << 14.0f << "CW" << 1 << "QSY 20m"
            << "EA2XYZ"
            << "11:20" << false;
        // With neither mode nor comment to show, QRT stands in for both, and the mode code stays
        // 0. The missing frequency gives an empty text and band 0, but the spot still counts as a
        // self-spot.
        QTest::newRow("QRT without mode, frequency or comment")
            << qint64(412366) << "M0QXA/P"
            << "M0QXA"
            << "G/LD-051"
            << "High Scar Pike" << 4 << 612 << 2008 << "" << 0.0f << "QRT" << 0 << "QRT"
            << "M0QXA"
            << "11:18" << true;
        // Here the mode stays CW, and QRT is told only at the front of the comment.
        QTest::newRow("QRT with mode and comment") << qint64(412365) << "OK1ZZQ/P"
                                                   << "OK1ZZQ"
                                                   << "OK/JC-012" << u"Žďárský vrch"_qs << 6 << 802 << 2631 << "7.032"
                                                   << 7.0f << "CW" << 1 << "QRT Thanks all, going down"
                                                   << "OK1ZZQ"
                                                   << "11:15" << true;
        // The code of the digital modes without one of their own, as RBN spots in FT8 get; not PSK.
        QTest::newRow("DATA is a data mode") << qint64(412364) << "M0QXA/P"
                                             << "M0QXA"
                                             << "G/LD-051"
                                             << "High Scar Pike" << 4 << 612 << 2008 << "14.074" << 14.0f << "DATA"
                                             << int(GetModeCode("FT8")) << "FT8 on 20m, 1500 Hz"
                                             << "M0QXA"
                                             << "11:12" << true;
        QTest::newRow("FM, empty comment, null type")
            << qint64(412363) << "VK2QQB/P"
            << "VK2QQB"
            << "VK2/HU-093"
            << "Mount Quiet" << 8 << 1105 << 3625 << "146.5" << 144.0f << "FM" << 3 << ""
            << "VK2QQB"
            << "11:10" << true;
        // Spotter and station share the base HB9QQR, which alone would make a self-spot. The mark
        // in braces at the end of the comment overrules that.
        QTest::newRow("gateway mark is no self-spot")
            << qint64(412361) << "HB9QQR/P"
            << "HB9QQR"
            << "HB/BE-151"
            << "Gantrisch" << 10 << 2175 << 7136 << "10.118" << 10.0f << "CW" << 1 << "S2S welcome {Via Cairnlink}"
            << "HB9QQR"
            << "11:05" << false;
        // A time without a zone is taken as UTC, so 11:02 stays 11:02. The feet are worked out
        // from 1000 m as 3281, and points given as text count as 0.
        QTest::newRow("time without zone, feet missing, points as text")
            << qint64(412360) << "W7QQS/P"
            << "W7QQS"
            << "W7O/CN-002"
            << "Saddle Peak" << 0 << 1000 << 3281 << "21.062" << 21.0f << "CW" << 1 << "Loud in Portland"
            << "K7QQC"
            << "11:02" << false;
        // Of two callsigns joined by an ampersand, the first gives the base and the whole text
        // stays as the station. Without a date there is no valid time, so the time text is empty
        // too.
        QTest::newRow("no date, frequency as text, (null) comment")
            << qint64(412359) << "F4QQE & F5QQD"
            << "F4QQE"
            << "F/AB-412" << u"Le Môle"_qs << 8 << 1863 << 6112 << "14.31" << 14.0f << "SSB" << 2 << ""
            << "F4QQE"
            << "" << true;
        QTest::newRow("null heights and points")
            << qint64(412358) << "SP9QQA/P"
            << "SP9QQA"
            << "SP/BZ-062" << u"Łysica"_qs << 0 << 0 << 0 << "7.13" << 7.0f << "AM" << 0 << "AM on 40"
            << "SP9QQA"
            << "10:59" << true;
    }

    void element_mapsOntoSpot() {
        QFETCH(qint64, id);
        const Spot spot = ReadSotaApiSpot(FixtureSpot(id));
        QCOMPARE(spot.ID, QString::number(id));
        QTEST(spot.Station, "station");
        QTEST(spot.stationBaseCallsign, "stationBase");
        QTEST(spot.SummitDesignator, "summit");
        QTEST(spot.SummitName, "summitName");
        QTEST(int(spot.SummitPoints), "points");
        QTEST(int(spot.SummitElevationInMeters), "metres");
        QTEST(int(spot.SummitElevationInFeet), "feet");
        QTEST(spot.FrequencyString, "frequency");
        QTEST(spot.BandInMhz, "band");
        QTEST(spot.ModeString, "mode");
        QTEST(int(spot.mode), "modeCode");
        QTEST(spot.Comment, "comment");
        QTEST(spot.SpotterBaseCallsign, "spotterBase");
        QTEST(spot.UTCTime, "utcTime");
        QTEST(spot.IsSelfSpot, "selfSpot");
        QCOMPARE(spot.SpotKey, MakeSpotKey(spot.stationBaseCallsign, spot.FrequencyInMhz));
        // The time text and the date must be present or missing together; a spot may not show a
        // time it cannot be sorted or aged by.
        QCOMPARE(spot.UTCDateTime.isValid(), !spot.UTCTime.isEmpty());
        if (spot.UTCDateTime.isValid()) {
            QCOMPARE(spot.UTCDateTime.timeSpec(), Qt::UTC);
            // Spots carry whole seconds, so that times from sources with and without fractions
            // compare equal.
            QCOMPARE(spot.UTCDateTime.time().msec(), 0);
            QCOMPARE(spot.LocalDateAndTime, spot.UTCDateTime.toLocalTime());
        }
    }

    void element_keepsFrequencyTextAndOperator() {
        const Spot spot = ReadSotaApiSpot(FixtureSpot(412367));
        QCOMPARE(spot.FrequencyInMhz, 14.0615f);
        QCOMPARE(spot.FormattedFrequencyString.size(), 11);
        QCOMPARE(spot.OperatorName, "Jonas");
        QCOMPARE(spot.Spotter, "EA2XYZ");
        // The key joins the base callsign and the frequency rounded to three decimals, so 14.0615
        // becomes 14.062 here although the frequency text keeps all four.
        QCOMPARE(spot.SpotKey, "DL9QZK14.062");
        QCOMPARE(spot.UTCDateTime, QDateTime(QDate(2026, 9, 12), QTime(11, 20, 41), Qt::UTC));
    }

    // The same spot as today's host gives it and in the older host's shape that the service still
    // serves: frequency as text, split summit reference, one details text, a time without a zone.
    void element_bothShapesGiveTheSameSpot_data() {
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("points");
        QTest::newRow("points") << "Wasserkuppe, 950m, 10 points" << 10;
        QTest::newRow("pts") << "Wasserkuppe, 950m, 2 pts" << 2;
        QTest::newRow("point") << "Wasserkuppe, 950m, 1 point" << 1;
    }
    void element_bothShapesGiveTheSameSpot() {
        QFETCH(QString, details);
        QFETCH(int, points);
        QJsonObject today = QJsonDocument::fromJson(readDataFile(QStringLiteral("sotaapi/spot-today.json"))).object();
        // The points are overwritten to match the row's details text. Otherwise the two spots
        // would differ in points and the closing comparison could not hold for every row.
        today.insert(u"points", points);
        QJsonObject older = QJsonDocument::fromJson(readDataFile(QStringLiteral("sotaapi/spot-older.json"))).object();
        older.insert(u"summitDetails", details);

        const Spot a = ReadSotaApiSpot(today);
        const Spot b = ReadSotaApiSpot(older);
        QCOMPARE(b.FrequencyString, QStringLiteral("14.328"));
        QCOMPARE(b.SummitDesignator, QStringLiteral("DM/HE-001"));
        QCOMPARE(int(b.SummitPoints), points);
        QCOMPARE(b.UTCDateTime, QDateTime(QDate(2023, 2, 12), QTime(18, 0, 8), Qt::UTC));
        QCOMPARE(b.SummitName, QStringLiteral("Wasserkuppe"));
        QCOMPARE(b.SummitElevationInMeters, 950);
        // Every member alike, the feet worked out from the metres included.
        QVERIFY(b == a);
    }

    void element_ofWrongShapeReadsEmpty_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("all null") << QByteArray(R"({"id":null,"activatorCallsign":null,"frequency":null,)"
                                                R"("mode":null,"timeStamp":null,"AltM":null,"type":null})");
        // Values of the wrong JSON type are not converted: the id "7" stays unread, as do the
        // height "612" and the points true. A frequency may come as text, but not with a comma and
        // a unit.
        QTest::newRow("types swapped") << QByteArray(R"({"id":"7","activatorCallsign":12,"frequency":"14,062 MHz",)"
                                                     R"("mode":[1],"timeStamp":5,"AltM":"612","points":true})");
        // Numbers of the right type can still be out of range: an id of 1e300 fits no 64-bit
        // integer and 1e12 metres no 32-bit one. Negative frequency and points read as 0.
        QTest::newRow("absurd numbers") << QByteArray(R"({"id":1e300,"frequency":-7,"AltM":1e12,"points":-3})");
    }

    void element_ofWrongShapeReadsEmpty() {
        QFETCH(QByteArray, json);
        const Spot spot = ReadSotaApiSpot(QJsonDocument::fromJson(json).object());
        QVERIFY(spot.ID.isEmpty());
        QVERIFY(spot.Station.isEmpty());
        // Nobody's self-spot: it must not remove alerts or make one.
        QVERIFY(!spot.IsSelfSpot);
        QVERIFY(spot.FrequencyString.isEmpty());
        QCOMPARE(spot.FrequencyInMhz, 0.0f);
        QCOMPARE(spot.BandInMhz, 0.0f);
        QVERIFY(spot.ModeString.isEmpty());
        QVERIFY(!spot.UTCDateTime.isValid());
        QCOMPARE(spot.SummitPoints, 0);
        QCOMPARE(spot.SummitElevationInMeters, 0);
        QCOMPARE(spot.SummitElevationInFeet, 0);
    }

    void list_givesNewSpotsNewestFirst() {
        TempAppFolder folder;
        FixedClock clock(Noon.toLocalTime());
        QStringList newActivators;
        QString latest = QStringLiteral("unchanged");
        SpotCollection spots;
        ReadSotaApiSpots(FixtureSpots(), QString(), false, 0, nullptr, newActivators, latest, spots);

        // The TEST spot and the spot whose id is a text are left out; the pair gives a hidden spot.
        QCOMPARE(IDsOf(spots), QStringList({"412367", "412366", "412365", "412364", "412363", "412361", "412360",
                                            "412359", "412359B", "412358", "412356"}));
        QCOMPARE(latest, "412367");
        // Items are counted from 1, so the ninth is 412359B, made from the second callsign of
        // "F4QQE & F5QQD".
        const SpotPtr second = spots.Item(9);
        QCOMPARE(second->Station, "F5QQD");
        QCOMPARE(second->stationBaseCallsign, "F5QQD");
        QVERIFY(second->HiddenFromDisplay);
        // The first half of the pair is a self-spot, because F4QQE sent it, but that does not
        // carry over to F5QQD.
        QVERIFY(!second->IsSelfSpot);
        QCOMPARE(second->OrderReceived, spots.Item(8)->OrderReceived);
        QCOMPARE(spots.Item(1)->OrderReceived, 1);
        // The pair shares order 8 but uses up two numbers: 412359 and 412359B both have 8, and the
        // next spot, 412358, has 10.
        QCOMPARE(spots.Item(10)->OrderReceived, 10);
    }

    void list_sinceIDReadsOnlyHigherIDs_data() {
        QTest::addColumn<QString>("sinceID");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("latest");
        // With nothing newer, the caller's latest ID must stay as it was, hence the text "kept"
        // instead of an empty one.
        QTest::newRow("newest seen") << "412367" << QStringList() << "kept";
        QTest::newRow("two behind") << "412365" << QStringList({"412367", "412366"}) << "412367";
        // The given ID need not be in the list. 412363 is higher than 412362 and is read, 412361
        // is not.
        QTest::newRow("between ids") << "412362" << QStringList({"412367", "412366", "412365", "412364", "412363"})
                                     << "412367";
        QTest::newRow("ID of another source")
            << "20260912105809M0QXA/PM0QXA" << QStringList({"412367", "412366", "412365"}) << "412367";
    }

    void list_sinceIDReadsOnlyHigherIDs() {
        QFETCH(QString, sinceID);
        QFETCH(QStringList, ids);
        FixedClock clock(Noon.toLocalTime());
        QStringList newActivators;
        QString latest = QStringLiteral("kept");
        SpotCollection spots;
        ReadSotaApiSpots(FixtureSpots(), sinceID, false, 0, nullptr, newActivators, latest, spots);
        // Only the first ids are compared, as many as the row names. An empty row would match any
        // result this way, so it gets its own check below.
        QCOMPARE(IDsOf(spots).mid(0, ids.size()), ids);
        if (ids.isEmpty())
            QVERIFY(spots.isEmpty());
        QTEST(latest, "latest");
    }

    void list_keyedByFrequencyWithAgeLimit() {
        FixedClock clock(Noon.toLocalTime());
        QStringList newActivators;
        QString latest;
        SpotCollection spots;
        // Twenty minutes back from 11:30 reaches the spot of 11:10; the one of 11:08 is a TEST spot,
        // so the reading ends at 11:05. Two spots of M0QXA on different frequencies both stay.
        ReadSotaApiSpots(FixtureSpots(), QString(), true, 20, nullptr, newActivators, latest, spots);
        QStringList keys;
        for (const auto& entry : spots.entries())
            keys.append(entry.key);
        // The QRT spot has no frequency, so its key is the base callsign followed by 0. That keeps
        // it apart from the same station's spot on 14.074.
        QCOMPARE(keys, QStringList({"DL9QZK14.062", "M0QXA0", "OK1ZZQ7.032", "M0QXA14.074", "VK2QQB146.5"}));
    }

    void list_learnsKnownActivators() {
        TempAppFolder folder;
        FixedClock clock(Noon.toLocalTime());
        TextCollection known;
        known.Add(QStringLiteral("M0QXA"), QStringLiteral("m0qxa"));
        QStringList newActivators;
        QString latest;
        SpotCollection spots;
        ReadSotaApiSpots(FixtureSpots(), QStringLiteral("412362"), false, 0, &known, newActivators, latest, spots);
        // Above 412362 lie five spots, two of them by M0QXA, who is known already despite the
        // small letters in one of the texts. The other three are reported, newest first.
        QCOMPARE(newActivators, QStringList({"DL9QZK", "OK1ZZQ", "VK2QQB"}));
        // DL9QZK is learned during this very reading, yet its spot is not marked as known: the
        // mark tells what was known before.
        QVERIFY(!spots.Item(1)->IsKnownActivator);
        QVERIFY(spots.Item(2)->IsKnownActivator);
        QCOMPARE(known.Count(), 4);
    }

    // A spot counts as edited when its frequency, mode or comment, as the list shows them, differ;
    // as deleted when it no longer counts as a spot. The edited spot is told as it is now, the
    // deleted one as it was.
    void changes_followWhatTheSpotShows_data() {
        QTest::addColumn<QString>("field");
        // The column holds a QJsonValue so that a row can put in a number or a text, as the
        // frequency rows do.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("change");
        QTest::newRow("another epoch") << "epoch" << QJsonValue("0c1d2e3f-0000-4000-8000-000000000000") << "";
        QTest::newRow("another name and time") << "activatorName" << QJsonValue("Jo") << "";
        QTest::newRow("mode in small letters") << "mode" << QJsonValue("cw") << "";
        QTest::newRow("the same frequency as text") << "frequency" << QJsonValue("14.0615") << "";
        QTest::newRow("another frequency") << "frequency" << QJsonValue(7.032) << "edited";
        QTest::newRow("another mode") << "mode" << QJsonValue("SSB") << "edited";
        QTest::newRow("another comment") << "comments" << QJsonValue("QSY 40m") << "edited";
        // Only the type changes here, but QRT shows up in the comment, which makes it an edit.
        QTest::newRow("gone QRT") << "type" << QJsonValue("QRT") << "edited";
        QTest::newRow("made a test") << "type" << QJsonValue("TEST") << "deleted";
        QTest::newRow("no station") << "activatorCallsign" << QJsonValue("") << "deleted";
    }
    void changes_followWhatTheSpotShows() {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(QString, change);
        const QJsonObject before = FixtureSpot(412367);
        QJsonObject after = before;
        after.insert(field, value);
        // A spot below the edited one keeps the later list's window open.
        const QJsonObject below = FixtureSpot(412366);
        // The first list is the earlier one, the second the later. They differ in one field of the
        // upper spot alone.
        const SotaApiSpotChanges changes = CompareSotaApiSpotLists({before, below}, {after, below});
        QCOMPARE(changes.edited.size(), change == u"edited" ? 1 : 0);
        QCOMPARE(changes.deleted.size(), change == u"deleted" ? 1 : 0);
        // An edited spot is expected with its new values, a deleted one with its old ones. For
        // rows without a change both lists are empty and the loop below does not run.
        const Spot expected = ReadSotaApiSpot(change == u"edited" ? after : before);
        for (const Spot& told : changes.edited + changes.deleted) {
            QCOMPARE(told.ID, QStringLiteral("412367"));
            QCOMPARE(told.Station, expected.Station);
            QCOMPARE(told.FrequencyString, expected.FrequencyString);
            QCOMPARE(told.ModeString, expected.ModeString);
            QCOMPARE(told.Comment, expected.Comment);
            QCOMPARE(told.UTCDateTime, expected.UTCDateTime);
        }
    }
};

// Runs the slots with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSotaApiSpots)
#include "TestSotaApiSpots.moc"
