// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlerts.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Reads and parses the fixture afresh on each call, so a test can change what it gets without
// touching another test's data. Text that doesn't parse gives an empty array, not an error.
QJsonArray FixtureAlerts() {
    return QJsonDocument::fromJson(readDataFile(QStringLiteral("sotaapi/alerts.json"))).array();
}

// Finds an element by its id with a plain search through the array. An id that isn't there gives
// an empty object, which ReadSotaApiAlert refuses, so a mistyped id in a data row fails at the
// QVERIFY around the read.
QJsonObject FixtureAlert(int id) {
    for (const QJsonValue& value : FixtureAlerts())
        if (value.toObject().value(u"id").toInt() == id)
            return value.toObject();
    return {};
}

// Fixed so that the age limits and counts below don't depend on the day the tests run. The list
// test measures its hours from this time, 10:00 UTC.
const QDateTime Now(QDate(2026, 9, 12), QTime(10, 0), Qt::UTC);

} // namespace

// Tests the reader for one element and the reader for a whole list, both fed from the same fixture
// file and the fixed time above. The class has no members of its own, so the slots don't depend on
// each other's order. Qt Test runs a slot once for each row of the slot with the same name plus
// _data.
class TestSotaApiAlerts : public QObject {
    Q_OBJECT

private slots:
    // The values in a row must follow the order and types of these columns, as Qt Test checks each
    // value against its column. Plain literals become QString on the way in.
    void element_mapsOntoSharedAlertValues_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("metres");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("frequencyModes");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QString>("callsigns");
        QTest::addColumn<QString>("time");

        // Each frequency keeps its own mode, and the description is built as name, height with an
        // m, and bare points.
        QTest::newRow("several frequencies") << 70101 << "DM/BW-912"
                                             << "Hohe Kuppe" << 1012 << 8 << "Hohe Kuppe, 1012m, 8"
                                             << "7.032-cw, 14.062-cw, 145.500-fm"
                                             << "S+2 wx permitting"
                                             << "Jonas"
                                             << "DL9QZK"
                                             << "DL9QZK"
                                             << "09:30";
        // The frequency stays 14260, neither turned into MHz nor given a mode. Poster and
        // activator differ here, so a mix-up of the two fields would show.
        QTest::newRow("non-ASCII name, frequency in kHz")
            << 70103 << "EA2/NV-140" << u"Peña Ezcaurre"_qs << 2042 << 10 << u"Peña Ezcaurre, 2042m, 10"_qs << "14260"
            << "First activation"
            << "Jonas"
            << "EA2XYZ"
            << "DL9QZK"
            << "11:15";
        // A cancelled alert is still read like the others; the cancellation is just comment text.
        QTest::newRow("one point") << 70105 << "G/SP-004"
                                   << "Shining Tor" << 559 << 1 << "Shining Tor, 559m, 1"
                                   << "145.500-fm"
                                   << "CANCELLED - storm"
                                   << "Tom"
                                   << "G4QQT"
                                   << "G4QQT"
                                   << "12:30";
        // Two names are joined with an ampersand in one text, while the callsigns stay separate
        // entries. The poster is one of the two activators.
        QTest::newRow("two operators, empty comment")
            << 70108 << "F/AB-412" << u"Le Môle"_qs << 1863 << 8 << u"Le Môle, 1863m, 8"_qs << "14.310-ssb"
            << ""
            << "Eve & Dan"
            << "F4QQE"
            << "F4QQE,F5QQD"
            << "14:00";
        QTest::newRow("null comment") << 70109 << "SP/BZ-062" << u"Łysica"_qs << 612 << 2 << u"Łysica, 612m, 2"_qs
                                      << "7.13-am"
                                      << ""
                                      << "Piotr"
                                      << "SP9QQA"
                                      << "SP9QQA"
                                      << "14:30";
        // Going by the row's name, the comment here is the text (null); it must come out as empty
        // as the real null in the row before.
        QTest::newRow("(null) comment") << 70110 << "JA/TK-001"
                                        << "Kumotori-yama" << 2017 << 10 << "Kumotori-yama, 2017m, 10"
                                        << "433.45-dv"
                                        << ""
                                        << "Ken"
                                        << "JA1QQK"
                                        << "JA1QQK"
                                        << "15:00";
        QTest::newRow("time without zone") << 70112 << "GM/SS-001"
                                           << "Ben Lomond" << 974 << 8 << "Ben Lomond, 974m, 8"
                                           << "7-ssb"
                                           << "date without zone"
                                           << "Lyn"
                                           << "GM4QQL"
                                           << "GM4QQL"
                                           << "16:00";
        // With no association the reference is the summit code alone, without a leading slash.
        QTest::newRow("no association") << 70117 << "TW-002"
                                        << "Nowhere" << 100 << 1 << "Nowhere, 100m, 1"
                                        << "14-cw"
                                        << "no association"
                                        << "Nils"
                                        << "LA9QQN"
                                        << "LA9QQN"
                                        << "17:30";
        // A summit code that isn't text is left out, so only the association OE remains, without a
        // trailing slash.
        QTest::newRow("summit code as a number")
            << 70118 << "OE"
            << "Grosser Speikkogel" << 2140 << 10 << "Grosser Speikkogel, 2140m, 10"
            << "14-cw"
            << "summit code as a number"
            << "Sepp"
            << "OE6QQS"
            << "OE6QQS"
            << "18:00";
        // The name keeps its own comma. In the description only the last two commas set off height
        // and points: 1200 and 2 here.
        QTest::newRow("name with a comma") << 70119 << "F/AM-001"
                                           << "Pic de l'Ours, Sud" << 1200 << 2 << "Pic de l'Ours, Sud, 1200m, 2"
                                           << "7.032-cw"
                                           << "name with a comma"
                                           << "Odile"
                                           << "F5QQO"
                                           << "F5QQO"
                                           << "18:30";
        // Without a height both numbers are 0, and the description is the bare name, not one
        // ending in 0m and 0.
        QTest::newRow("details without height") << 70120 << "G/SE-001"
                                                << "Leith Hill" << 0 << 0 << "Leith Hill"
                                                << "14.285-ssb"
                                                << "details without height"
                                                << "Lee"
                                                << "G0QQL"
                                                << "G0QQL"
                                                << "19:00";
        // Null texts come out empty and don't stop the alert from being read. The empty poster
        // isn't filled in from the callsign G4QQC.
        QTest::newRow("nulls everywhere") << 70121 << "G/CE-001"
                                          << "Cleeve Hill" << 330 << 1 << "Cleeve Hill, 330m, 1"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "G4QQC"
                                          << "19:30";
        // The missing name is the operator's; the summit name Halti is still there.
        QTest::newRow("name missing") << 70124 << "OH/LA-001"
                                      << "Halti" << 1324 << 10 << "Halti, 1324m, 10"
                                      << "14.062-cw"
                                      << ""
                                      << ""
                                      << "OH8QQH"
                                      << "OH8QQH"
                                      << "21:00";
    }

    void element_mapsOntoSharedAlertValues() {
        QFETCH(int, id);
        // The retrieval time goes in as local time and must come back as the same instant.
        // QDateTime compares instants, so the check below holds in any time zone.
        const QDateTime retrieved = Now.toLocalTime();
        SotaApiAlert alert;
        QVERIFY(ReadSotaApiAlert(FixtureAlert(id), retrieved, alert));
        const SOTAAlert& a = alert.shared;
        QTEST(a.SummitDesignator, "reference");
        QTEST(a.SummitName, "name");
        // QTEST looks the column up by the type of its first argument, so height and points are
        // cast to match the int columns.
        QTEST(int(a.SummitElevationInMeters), "metres");
        QTEST(int(a.SummitPoints), "points");
        QTEST(a.SummitDescription, "description");
        QTEST(a.FrequencyModes, "frequencyModes");
        QTEST(a.Comment, "comment");
        QTEST(a.OperatorName, "operatorName");
        QTEST(a.Spotter, "poster");
        // Joined with a comma so that a list can be checked against a text column; two operators
        // give "F4QQE,F5QQD".
        QTEST(alert.callsigns.join(u','), "callsigns");
        QTEST(a.UTCAlertTimeStr, "time");
        // The reader fills in metres only: Hohe Kuppe has 1012 m and still 0 feet.
        QCOMPARE(a.SummitElevationInFeet, 0);
        QCOMPARE(a.LocalDateAndTimeRetrieved, retrieved);
        QCOMPARE(a.UTCAlertDateAndTime.timeSpec(), Qt::UTC);
        // The text, the date and the full time must all tell the same UTC moment, so a value
        // formatted from local time would fail here on a machine away from UTC.
        QCOMPARE(a.UTCAlertDateAndTime.toString(QStringLiteral("HH:mm")), a.UTCAlertTimeStr);
        QCOMPARE(a.UTCAlertDate.date(), a.UTCAlertDateAndTime.date());
        // The reader leaves these two empty; the callsigns are found in the alert's own list
        // instead.
        QVERIFY(a.AlertKey.isEmpty());
        QVERIFY(a.Station.isEmpty());
    }

    // The planned time is the one value an alert can't do without: the reader returns false for a
    // fixture element, an empty object and a date of the wrong type.
    void element_withoutPlannedTimeGivesNoAlert() {
        SotaApiAlert alert;
        QVERIFY(!ReadSotaApiAlert(FixtureAlert(70113), Now, alert));
        QVERIFY(!ReadSotaApiAlert(QJsonObject(), Now, alert));
        // The date is a JSON number here, not text, and must not be taken for 12 September.
        QVERIFY(!ReadSotaApiAlert(QJsonDocument::fromJson(R"({"dateActivated":20260912})").object(), Now, alert));
    }

    void element_timeWithoutZoneIsUTC_data() {
        QTest::addColumn<QString>("dateActivated");
        QTest::addColumn<QDateTime>("utc");
        // Times a local clock skips or shows twice (here on the US west coast) are UTC all the same.
        QTest::newRow("in the hour skipped in spring")
            << "2026-03-08T02:30:00" << QDateTime(QDate(2026, 3, 8), QTime(2, 30), Qt::UTC);
        // The expected time has no fraction. QDateTime compares to the millisecond, so the quarter
        // of a second must be cut off for this row to pass.
        QTest::newRow("in the hour shown twice in autumn")
            << "2026-11-01T01:30:00.25" << QDateTime(QDate(2026, 11, 1), QTime(1, 30), Qt::UTC);
        // An offset that is given does count: 04:30 at +02:00 is 02:30 UTC, the same instant as in
        // the first row.
        QTest::newRow("with an offset") << "2026-03-08T04:30:00+02:00"
                                        << QDateTime(QDate(2026, 3, 8), QTime(2, 30), Qt::UTC);
    }

    void element_timeWithoutZoneIsUTC() {
        QFETCH(QString, dateActivated);
        // Starts from a complete element and replaces only its time, so the time is the one thing
        // that can make a row fail.
        QJsonObject element = FixtureAlert(70112);
        element.insert(QStringLiteral("dateActivated"), dateActivated);
        SotaApiAlert alert;
        QVERIFY(ReadSotaApiAlert(element, Now, alert));
        QTEST(alert.shared.UTCAlertDateAndTime, "utc");
    }

    // The heading must have English day and month names whatever the machine's language is.
    void element_dateHeadingInEnglish() {
        SotaApiAlert alert;
        ReadSotaApiAlert(FixtureAlert(70101), Now, alert);
        QCOMPARE(alert.shared.UTCAlertDateStr, "Saturday 12 September 2026");
    }

    void list_inPlannedOrderUpToTheAgeLimit_data() {
        QTest::addColumn<int>("maxAlertAgeInHours");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        // 29 of the 30 have a planned time; the furthest is five days ahead.
        QTest::newRow("no limit") << 0 << 29 << "ON4QQB";
        // The limit of three days drops just the one alert five days ahead, so the count goes from
        // 29 to 28 and the last callsign changes.
        QTest::newRow("72 hours") << 72 << 28 << "9A2QQD";
        // The bound is 20:59 and not 20:00 because hours count whole: an alert 10 hours and 59
        // minutes ahead is still 10 hours away, and one at 21:00 is 11.
        QTest::newRow("10 hours: up to 20:59") << 10 << 21 << "G4QQZ";
    }

    void list_inPlannedOrderUpToTheAgeLimit() {
        QFETCH(int, maxAlertAgeInHours);
        const QList<SotaApiAlert> alerts = ReadSotaApiAlerts(FixtureAlerts(), Now, Now, maxAlertAgeInHours);
        // This check has to come before last() and first(), which must not be called on an empty
        // list. It ends the test when the count is wrong, and no row expects 0.
        QTEST(int(alerts.size()), "count");
        QTEST(alerts.last().callsigns.value(0), "last");
        // The first alert is the same in all rows, since the limit cuts only from the far end.
        QCOMPARE(alerts.first().callsigns, QStringList({"I2QQL"}));
        // Neighbours may have equal times, hence the comparison with <=.
        for (qsizetype i = 1; i < alerts.size(); ++i)
            QVERIFY(alerts.at(i - 1).shared.UTCAlertDateAndTime <= alerts.at(i).shared.UTCAlertDateAndTime);
    }

    void list_ofJunkGivesNoAlert() {
        // One of each kind: a number, null, text, an array, an empty object and an object whose
        // date can't be read.
        const QJsonArray junk = QJsonDocument::fromJson(R"([1,null,"x",[],{},{"dateActivated":"soon"}])").array();
        // The limit 0 switches the age check off, so the list is empty because the elements were
        // refused and not because they were too far ahead.
        QVERIFY(ReadSotaApiAlerts(junk, Now, Now, 0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSotaApiAlerts)
#include "TestSotaApiAlerts.moc"
