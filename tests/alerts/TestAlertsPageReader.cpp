// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertMatching.h"
#include "alerts/AlertModifications.h"
#include "alerts/AlertsPageReader.h"
#include "spots/SpotFilter.h"
#include "support/AlertFixtures.h"
#include "support/FeedFixtures.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Feeds a fixture page, and damaged variants of it, to the reader that turns an alerts web page
// into alert records, then checks the collections and files it leaves. A read fills the
// collections held in Alerts and also works with files in the application folder: stored
// modifications, duration overrides, known activators and the event log. Reading again with the
// same Alerts plays a refresh, which must respect the modifications stored before it. The clock
// stands at Now, since age limits and alert windows are measured from it, and each test starts
// with a new folder.
const QString Now = QStringLiteral("2026-12-18 12:00:00");

QString FixturePage() {
    return QString::fromUtf8(AlertsPageFixture());
}

// The collections of the window, and one read of a page into them.
struct Alerts {
    // These stay filled between calls of read(), so a second read meets the alerts, stations and
    // activators of the first, as a refresh does.
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    TextCollection colKnownActivators;
    QString errString;

    // Takes the age limit first, while the reader takes the minutes after the alert time first;
    // both are int, so a swap would compile. An age limit of 0 means none: the fixture is then
    // read through to its alert two weeks ahead.
    int read(const QString& page, int maxAlertAgeInHours = 0, int maxMinutesAfterAlertTime = 120) {
        return ReadAlertsFromSotawatchHTMLPage(page, maxMinutesAfterAlertTime, maxAlertAgeInHours, colAlerts,
                                               colAlertStations, colKnownActivators, errString);
    }
    // Gives null for an unknown ID. The raw pointer does not own the alert, so use it only until
    // the next read changes the collection.
    const SOTAAlert* find(const QString& id) const {
        const SOTAAlertPtr* alert = colAlerts.Find(id);
        return alert ? alert->get() : nullptr;
    }
};

QStringList Lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The event log's messages without their time stamps.
QStringList LogMessages(const TempAppFolder& folder) {
    QStringList messages;
    // section() with start 1 returns everything after the first ": ", so a message that itself
    // contains a colon and a blank stays whole. The colons inside a time such as 12:00 have no
    // blank behind them and do not split.
    for (const QString& line : Lines(folder.read(QStringLiteral("TarnlightEventLog.txt"))))
        messages.append(line.section(QStringLiteral(": "), 1));
    return messages;
}
} // namespace

class TestAlertsPageReader : public QObject {
    Q_OBJECT

private slots:
    // Qt Test uses one object for the whole class and calls this before each test and each data
    // row. New folder and clock objects keep the files written by one read out of the next test.
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        m_clock = std::make_unique<FixedClock>(Utc(Now).toLocalTime());
    }
    void cleanup() {
        m_clock.reset();
        m_folder.reset();
    }

    void fixture_readsOneAlertPerOperatorInPageOrder() {
        Alerts alerts;
        // -1 is the result of a completed read; it does not say that alerts were found, as the bad
        // pages below show.
        QCOMPARE(alerts.read(FixturePage()), -1);
        // An ID joins UTC time, station, summit and the first ten characters of the comment
        // without blanks: "QRV from the summit cairn" gives QRVfromthe. An alert with a window of
        // its own has !CUSTOM_WINDOW! in place of the comment part. A part that could not be read
        // stays empty, but its underscore remains.
        QCOMPARE(AlertIDsOf(alerts.colAlerts),
                 (QStringList{
                     "2026-12-18 09:30:00_G4ABC_G/LD-003_QRVfromthe",
                     "2026-12-18 11:00:00_M0XYZ_G/LD-001_Jointactiv",
                     "2026-12-18 11:00:00_G4DEF_G/LD-001_Jointactiv",
                     "2026-12-18 12:15:00_MM0AAA_GM/SS-001_!CUSTOM_WINDOW!",
                     "2026-12-18 13:00:00_GW4BBB_GW/NW-001_!CUSTOM_WINDOW!",
                     "2026-12-18 13:30:00_GM4CCC_GM/SS-002_!CUSTOM_WINDOW!",
                     // cancelled and opted-out alerts are left out; a repeated alert is kept once
                     "2026-12-18 16:00:00_G4ABC_G/LD-004_Secondsumm",
                     "_G4JJJ_G/LD-010_Timetobeco",
                     "2026-12-18 17:00:00_DL1MUE_DM/BM-001_GrüßevomGi",
                     "2026-12-18 17:15:00_HB9ZZZ_HB/SG-001_QRV&QRTat1",
                     // tables without their popup end, or without a popup, are passed over
                     "2026-12-18 18:00:00_G4MMM__Callsignce",
                     "2026-12-18 18:15:00_G4NNN_G/LD-022_cellstartw",
                     "2026-12-18 18:30:00_G4OOO_G/LD-023_",
                     "2026-12-18 18:45:00_G4PPP_G/LD-024_noposterli",
                     // an empty table ends the day; a heading that is no date skips its alerts
                     "2026-12-19 08:00:00_G4ABC_G/LD-005_Daytwo",
                     "2026-12-19 09:00:00_G4SSS_EA2/NV-001_Holidayact",
                     "2026-12-19 10:00:00_G4TTT_G/TW-001_twooperato",
                     "2026-12-19 10:00:00_G4UUU_G/TW-001_twooperato",
                     "2026-12-19 11:00:00_W6ABC_W6/CT-001_!CUSTOM_WINDOW!",
                     "2026-12-19 12:00:00_VK2XYZ_VK2/HU-001_spacesarou",
                     "2026-12-19 13:00:00_JA1ZZZ_JA/TK-001_富士山nextwee",
                     "2026-12-21 06:00:00_G4VVV_G/NP-001_withinthre",
                     "2026-12-21 12:00:00_G4WWW_G/NP-002_exactly72h",
                     "2026-12-22 10:00:00_G4XXX_G/NP-003_94hoursahe",
                     "2026-12-23 10:00:00_G4YYY_G/NP-004_118hoursah",
                     "2027-01-01 10:00:00_G4ZZZ_G/NP-005_NewYear",
                 }));
        // The 26 alerts come from 24 stations, because G4ABC has three of them and is listed once.
        QCOMPARE(alerts.colAlertStations.Count(), 24);
        QVERIFY(alerts.colAlertStations.Contains(QStringLiteral("G4UUU")));
        // G4EEE has only a cancelled alert here, and a refused alert must not leave its station
        // behind.
        QVERIFY(!alerts.colAlertStations.Contains(QStringLiteral("G4EEE")));
    }

    void fixture_fillsEachRecord_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("texts");  // station, summit, operator, spotter, frequencies, comment
        QTest::addColumn<QStringList>("summit"); // name, description, date heading, time text
        // Before and after are minutes; 0 means that the alert has no window of its own on that
        // side.
        QTest::addColumn<QList<int>>("numbers"); // height, points, before, after
        QTest::addColumn<QString>("utc");
        QTest::newRow("plain alert, /P dropped")
            << "2026-12-18 09:30:00_G4ABC_G/LD-003_QRVfromthe" << QStringList{"G4ABC",
                                                                              "G/LD-003",
                                                                              "John Smith",
                                                                              "G4ABC",
                                                                              "7.032-cw, 14.062-cw",
                                                                              "QRV from the summit cairn"}
            << QStringList{"Helvellyn", "Helvellyn, 950m, 10", "Friday 18th December 2026", "09:30"}
            << QList<int>{950, 10, 0, 0} << "2026-12-18 09:30:00";
        // Both operators get a record from the same table. The spotter is the one who posted the
        // alert, so it is M0XYZ here although the station is G4DEF.
        QTest::newRow("second of two operators")
            << "2026-12-18 11:00:00_G4DEF_G/LD-001_Jointactiv"
            << QStringList{"G4DEF", "G/LD-001", "Mary & Dave", "M0XYZ", "5.3665-cw", "Joint activation, both calls"}
            << QStringList{"Scafell Pike", "Scafell Pike, 978m, 10", "Friday 18th December 2026", "11:00"}
            << QList<int>{978, 10, 0, 0} << "2026-12-18 11:00:00";
        // S+24 gives 24 * 60 = 1440 minutes after. The end of GM/SS-099 also matches the S- form,
        // which gives 99 * 60 = 5940 minutes before.
        QTest::newRow("S+24, and S- read from a summit reference")
            << "2026-12-18 12:15:00_MM0AAA_GM/SS-001_!CUSTOM_WINDOW!"
            << QStringList{"MM0AAA", "GM/SS-001", "Alasdair",
                           "MM0AAA", "10.118-cw", "S+24 expect delays after GM/SS-099"}
            << QStringList{"Merrick", "Merrick, 843m, 8", "Friday 18th December 2026", "12:15"}
            << QList<int>{843, 8, 99 * 60, 1440} << "2026-12-18 12:15:00";
        // The numbers are hours and the fields minutes: S-1 becomes 60 before and S+4 becomes 240
        // after.
        QTest::newRow("S-1 and S+4") << "2026-12-18 13:00:00_GW4BBB_GW/NW-001_!CUSTOM_WINDOW!"
                                     << QStringList{"GW4BBB", "GW/NW-001",  "Gareth",
                                                    "GW4BBB", "145.500-fm", "S-1 S+4 depending on the bus"}
                                     << QStringList{"Snowdon - Yr Wyddfa", "Snowdon - Yr Wyddfa, 1085m, 10",
                                                    "Friday 18th December 2026", "13:00"}
                                     << QList<int>{1085, 10, 60, 240} << "2026-12-18 13:00:00";
        // The text TBA is kept, but no UTC time can be made from it, so the ID starts with an
        // underscore and the time stays invalid. The alert is still listed.
        QTest::newRow("time that does not read")
            << "_G4JJJ_G/LD-010_Timetobeco"
            << QStringList{"G4JJJ", "G/LD-010", "Jack", "G4JJJ", "14.062-cw", "Time to be confirmed"}
            << QStringList{"Fairfield", "Fairfield, 873m, 8", "Friday 18th December 2026", "TBA"}
            << QList<int>{873, 8, 0, 0} << "";
        QTest::newRow("non-ASCII text") << "2026-12-18 17:00:00_DL1MUE_DM/BM-001_GrüßevomGi"
                                        << QStringList{"DL1MUE", "DM/BM-001", "Jürgen Müller",
                                                       "DL1MUE", "7.032-cw",  "Grüße vom Gipfel"}
                                        << QStringList{"Zugspitze", "Zugspitze, 2962m, 10", "Friday 18th December 2026",
                                                       "17:00"}
                                        << QList<int>{2962, 10, 0, 0} << "2026-12-18 17:00:00";
        // The entities are decoded before the ID is built: the ampersand counts as one of the ten
        // characters in QRV&QRTat1.
        QTest::newRow("entities decoded")
            << "2026-12-18 17:15:00_HB9ZZZ_HB/SG-001_QRV&QRTat1" << QStringList{"HB9ZZZ",
                                                                                "HB/SG-001",
                                                                                "Zoë \"Zed\" Ämmer",
                                                                                "HB9ZZZ",
                                                                                "14.062-cw - 7.032-cw",
                                                                                "QRV & QRT at 18z <or so>"}
            << QStringList{"Säntis", "Säntis, 2502m, 10", "Friday 18th December 2026", "17:15"}
            << QList<int>{2502, 10, 0, 0} << "2026-12-18 17:15:00";
        // With no summit reference the ID has two underscores in a row. Name, height and points
        // are filled all the same.
        QTest::newRow("callsign cell without a summit")
            << "2026-12-18 18:00:00_G4MMM__Callsignce"
            << QStringList{"G4MMM", "", "Mike", "G4MMM", "7.032-cw", "Callsign cell without a summit"}
            << QStringList{"Place Fell", "Place Fell, 657m, 4", "Friday 18th December 2026", "18:00"}
            << QList<int>{657, 4, 0, 0} << "2026-12-18 18:00:00";
        // The frequencies are lost with the broken cell, while comment, spotter and summit details
        // are still filled.
        QTest::newRow("cell start without its end stops the cells")
            << "2026-12-18 18:15:00_G4NNN_G/LD-022_cellstartw"
            << QStringList{"G4NNN", "G/LD-022", "Nick", "G4NNN", "", "cell start without its end"}
            << QStringList{"High Street", "High Street, 828m, 6", "Friday 18th December 2026", "18:15"}
            << QList<int>{828, 6, 0, 0} << "2026-12-18 18:15:00";
        // Without a poster line the spotter stays empty; the station is not put in its place.
        QTest::newRow("no comment, no poster")
            << "2026-12-18 18:45:00_G4PPP_G/LD-024_noposterli"
            << QStringList{"G4PPP", "G/LD-024", "Pat", "", "144.050-cw", "no poster line"}
            << QStringList{"Grasmoor", "Grasmoor, 852m, 6", "Friday 18th December 2026", "18:45"}
            << QList<int>{852, 6, 0, 0} << "2026-12-18 18:45:00";
        // The heading's text is stored with its runs of blanks, yet it still reads as a date.
        QTest::newRow("heading with runs of blanks, prefix and suffix dropped")
            << "2026-12-19 09:00:00_G4SSS_EA2/NV-001_Holidayact"
            << QStringList{"G4SSS", "EA2/NV-001", "Sam", "G4SSS", "14.062-cw", "Holiday activation"}
            << QStringList{"Pico Sur", "Pico Sur, 2001m, 10", "Saturday  19th   December 2026", "09:00"}
            << QList<int>{2001, 10, 0, 0} << "2026-12-19 09:00:00";
        // Fractions of an hour count, 0.5 * 60 = 30 minutes, and the s may be lower case.
        QTest::newRow("half an hour in lower case")
            << "2026-12-19 11:00:00_W6ABC_W6/CT-001_!CUSTOM_WINDOW!"
            << QStringList{"W6ABC", "W6/CT-001", "Walt", "W6ABC", "14.062-cw", "s+0.5 half an hour more"}
            << QStringList{"Mount Whitney", "Mount Whitney, 4421m, 10", "Saturday  19th   December 2026", "11:00"}
            << QList<int>{4421, 10, 0, 30} << "2026-12-19 11:00:00";
        // The year comes from the heading, not from the clock, which still stands in 2026.
        QTest::newRow("first of the year")
            << "2027-01-01 10:00:00_G4ZZZ_G/NP-005_NewYear"
            << QStringList{"G4ZZZ", "G/NP-005", "Zak", "G4ZZZ", "7.032-cw", "New Year"}
            << QStringList{"Buckden Pike", "Buckden Pike, 702m, 4", "Friday 1st January 2027", "10:00"}
            << QList<int>{702, 4, 0, 0} << "2027-01-01 10:00:00";
    }
    void fixture_fillsEachRecord() {
        QFETCH(QString, id);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, summit);
        QFETCH(QList<int>, numbers);
        QFETCH(QString, utc);
        Alerts alerts;
        alerts.read(FixturePage());
        const SOTAAlert* alert = alerts.find(id);
        QVERIFY(alert);
        QCOMPARE(alert->ID, id);
        QCOMPARE(alert->Station, texts.at(0));
        // Compared with the same text as Station: the call signs in these rows are stored without
        // prefix or suffix, so the two fields agree.
        QCOMPARE(alert->stationBaseCallsign, texts.at(0));
        QCOMPARE(alert->SummitDesignator, texts.at(1));
        QCOMPARE(alert->OperatorName, texts.at(2));
        QCOMPARE(alert->Spotter, texts.at(3));
        QCOMPARE(alert->FrequencyModes, texts.at(4));
        QCOMPARE(alert->Comment, texts.at(5));
        QCOMPARE(alert->SummitName, summit.at(0));
        QCOMPARE(alert->SummitDescription, summit.at(1));
        QCOMPARE(alert->UTCAlertDateStr, summit.at(2));
        QCOMPARE(alert->UTCAlertTimeStr, summit.at(3));
        QCOMPARE(alert->SummitElevationInMeters, numbers.at(0));
        // QCOMPARE wants one type on both sides, hence the cast.
        QCOMPARE(int(alert->SummitPoints), numbers.at(1));
        QCOMPARE(alert->MaxMinutesBeforeAlertTime, numbers.at(2));
        QCOMPARE(alert->MaxMinutesAfterAlertTime, numbers.at(3));
        // The reader fills the height in meters only; the value in feet keeps its 0.
        QCOMPARE(alert->SummitElevationInFeet, 0);
        QVERIFY(!alert->IsSelfSpotAlert);
        QCOMPARE(alert->LocalDateAndTimeRetrieved, Utc(Now).toLocalTime());
        // An empty utc stands for a time that did not read, for which the record must hold an
        // invalid QDateTime, not some default moment.
        QCOMPARE(alert->UTCAlertDateAndTime, utc.isEmpty() ? QDateTime() : Utc(utc));
        // The date field is midnight UTC of the alert's day: left(10) cuts "2026-12-18" from the
        // full time.
        if (!utc.isEmpty())
            QCOMPARE(alert->UTCAlertDate, Utc(utc.left(10) + QStringLiteral(" 00:00:00")));
    }

    void ageLimit_stopsReadingAtTheFirstAlertTooFarAhead() {
        Alerts alerts;
        // From noon on the 18th, 72 hours reach exactly to noon on the 21st, so the limit itself
        // is still included. Because reading ends at the first alert beyond it, the limit relies
        // on the page being in order of time.
        QCOMPARE(alerts.read(FixturePage(), 72), -1);
        // 72 hours ahead is still read; 94 hours ahead ends the page, and nothing after it is read.
        QCOMPARE(AlertIDsOf(alerts.colAlerts).constLast(),
                 QStringLiteral("2026-12-21 12:00:00_G4WWW_G/NP-002_exactly72h"));
        // The full page gives 26 alerts; those of 22 and 23 December and of 1 January are missing
        // here.
        QCOMPARE(alerts.colAlerts.Count(), 23);
        QVERIFY(!alerts.colAlertStations.Contains(QStringLiteral("G4ZZZ")));
    }

    void refusedAlerts_areLoggedWithTheirTextForm() {
        Alerts alerts;
        alerts.read(FixturePage());
        const QStringList log = LogMessages(*m_folder);
        const QString cancelled = QStringLiteral("GetAlertsFromSotawatchHTMLPage - A cancelled alert was not saved:");
        const QString optedOut =
            QStringLiteral("GetAlertsFromSotawatchHTMLPage - An alert containing NOCAIRNLINK/RBNN was not saved:");
        // count() compares whole entries, so these are the announcing messages alone; the text of
        // each refused alert follows as an entry of its own.
        QCOMPARE(log.count(cancelled), 3);
        QCOMPARE(log.count(optedOut), 3);
        // The first cancelled alert on the page is that of G4EEE, so the entry right behind this
        // message must be its record.
        const qsizetype at = log.indexOf(cancelled);
        QVERIFY(log.at(at + 1).startsWith(QStringLiteral("2026-12-18 14:00:00||14:00||G4EEE||")));
        // A comment that is both cancelled and opted out gives both entries.
        const QString both = QStringLiteral("2026-12-18 15:30:00_G4III_G/SP-012_!CUSTOM_WINDOW!");
        QCOMPARE(log.filter(both).size(), 2);
    }

    void customWindows_areStoredAsAddLinesOnce() {
        Alerts alerts;
        alerts.read(FixturePage());
        // The second read meets the ADD lines that the first one stored and must not store them
        // again.
        alerts.read(FixturePage());
        const QStringList lines = Lines(m_folder->read(QStringLiteral("SOTAAlertModifications.txt")));
        // One line for each alert of the page with a window of its own: MM0AAA, GW4BBB, GM4CCC and
        // W6ABC.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("ADD||2026-12-18 12:15:00||12:15||MM0AAA||")));
        // The window is stored in minutes, before and then after (5940 and 1440), and the ID ends
        // the line.
        QVERIFY(lines.at(0).endsWith(
            QStringLiteral("||5940||1440||0||2026-12-18 12:15:00_MM0AAA_GM/SS-001_!CUSTOM_WINDOW!")));
        // G4III also gives a custom window, but its alert was refused, and a stored ADD line would
        // bring it back.
        QVERIFY(lines.filter(QStringLiteral("G4III")).isEmpty());
    }

    void modifications_surviveEveryRefresh() {
        // A self-spot removed the morning alert of G4ABC and left an alert of its own.
        const QString removed = QStringLiteral("2026-12-18 09:30:00_G4ABC_G/LD-003_QRVfromthe");
        // DelimitedData with a text fills the record from it; without one it returns the record as
        // text.
        SOTAAlert del;
        del.DelimitedData(QStringLiteral("2026-12-18 09:30:00||09:30||G4ABC||G4ABC||G/LD-003||||||||||0||0||0||") +
                          removed);
        const SOTAAlertPtr selfSpot = MakeAlert(QStringLiteral("G0SELF"), QStringLiteral("2026-12-18 11:50:00"), 0, 0,
                                                QStringLiteral("Dec 18 2026 11:50:00_G0SELF_G/LD-009_!SPOT_ALERT!"));
        selfSpot->IsSelfSpotAlert = true;
        // Besides the two useful lines, the file holds a blank line, padding, junk and an unknown
        // command with a valid record. None of these may stop the reader from using the others.
        m_folder->write(QStringLiteral("SOTAAlertModifications.txt"),
                        ("del||" + del.DelimitedData() + "\r\n\r\n  ADD||" + selfSpot->DelimitedData() +
                         "  \r\nJUNK\r\nXYZ||" + selfSpot->DelimitedData() + "\r\n")
                            .toUtf8());
        Alerts alerts;
        // The second round works with the file as the first left it, so a line wrongly dropped
        // during a refresh shows up here. The DEL is for an alert 150 minutes old, past the 120
        // that would end an ADD.
        for (int refresh = 0; refresh < 2; ++refresh) {
            QCOMPARE(alerts.read(FixturePage()), -1);
            QVERIFY(!alerts.find(removed));
            // Stored additions go in front of the page's alerts, so the self-spot comes first.
            QCOMPARE(alerts.colAlerts.Item(1)->ID, selfSpot->ID);
            QVERIFY(alerts.colAlerts.Item(1)->IsSelfSpotAlert);
            QVERIFY(alerts.colAlertStations.Contains(QStringLiteral("G0SELF")));
            // The page's 26 alerts, less the removed one, plus the self-spot. The custom-window
            // lines stored by the read add nothing, as their alerts are on the page already.
            QCOMPARE(alerts.colAlerts.Count(), 26);
        }
    }

    // The alert keeps its comment without control characters: each line break and tab is a blank.
    void delLine_removesTheAlertWhateverItsCommentHolds_data() {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("kept");
        QTest::newRow("line feed") << "QRV\nfrom the summit cairn"
                                   << "QRV from the summit cairn";
        // CR and LF are replaced one by one, which leaves two blanks.
        QTest::newRow("CR LF") << "QRV\r\nfrom the summit cairn"
                               << "QRV  from the summit cairn";
        // The tab stands where the ID's comment part ends. If the ID were built from a different
        // form of the comment than the stored one, it would differ here.
        QTest::newRow("tab as the 10th character") << "QRVfromth\tcairn"
                                                   << "QRVfromth cairn";
        QTest::newRow("no-break space as the 10th character")
            << QStringLiteral("QRVfromth\u00a0cairn") << QStringLiteral("QRVfromth\u00a0cairn");
        // The same two bars separate the fields of a modification line, so a comment containing
        // them could shift the fields behind it, and the ID is the last one.
        QTest::newRow("the delimiter") << "QRV||from the summit cairn"
                                       << "QRV||from the summit cairn";
    }
    void delLine_removesTheAlertWhateverItsCommentHolds() {
        QFETCH(QString, comment);
        QFETCH(QString, kept);
        // The replaced comment belongs to the first alert only, so the rest of the page reads as
        // usual.
        const QString page = FixturePage().replace(QStringLiteral("QRV from the summit cairn"), comment);
        Alerts alerts;
        alerts.read(page);
        // Taken by position, because the ID depends on the comment being tested. Holding the
        // pointer itself keeps the alert usable after the next read has refilled the collection.
        const SOTAAlertPtr morning = alerts.colAlerts.Item(1);
        QCOMPARE(morning->SummitDesignator, QStringLiteral("G/LD-003"));
        QCOMPARE(morning->Comment, kept);

        // A self-spot removed it: the DEL line written from it keeps it out after every refresh.
        AppendAlertModifications(QString(), {AlertModificationLine(QStringLiteral("DEL"), *morning)});
        alerts.read(page);
        QVERIFY2(!alerts.find(morning->ID), qPrintable(morning->ID));
        // With the morning alert gone, the next one on the page moves up to first place.
        QCOMPARE(alerts.colAlerts.Item(1)->SummitDesignator, QStringLiteral("G/LD-001"));
    }

    // Comments with characters of more than one UTF-16 unit, combining marks and a lone surrogate
    // at every position of the part the key takes, and random mixes of them: the DEL line written
    // from each alert carries its ID through the file unchanged and removes the alert.
    void delLine_keyReadsBackWhateverCharactersTheCommentHolds() {
        // The first two take two UTF-16 units each, so a cut after a fixed number of units can
        // split them. The lone surrogate has no UTF-8 form and cannot pass through the file
        // unchanged, so it must not end up in the ID as it is.
        const QList<QString> specials{QString::fromUcs4(U"\U0001F600"),
                                      QString::fromUcs4(U"\U00020B9F"),
                                      QStringLiteral("e\u0301"),
                                      QStringLiteral("\u0301"),
                                      QString(QChar(0xD83D)),
                                      QStringLiteral("\u00fc"),
                                      QStringLiteral(" ")};
        QStringList comments;
        // Positions 0 to 11 cover the ten characters that the ID takes and the places just behind
        // the cut. At position 9 a character of two units straddles it. Seven specials at twelve
        // positions make 84 comments.
        for (const QString& special : specials)
            for (int position = 0; position <= 11; ++position)
                comments.append(QStringLiteral("QRVfromthesummit").insert(position, special));
        // The fixed seed makes the random comments the same in each run, so a failure can be
        // repeated.
        QRandomGenerator random(20261218);
        for (int round = 0; round < 60; ++round) {
            QString comment;
            // One to thirteen pieces, of which about one in three is a plain letter; some comments
            // therefore end before the cut and others run past it.
            for (int piece = random.bounded(1, 14); piece > 0; --piece)
                comment += random.bounded(3) == 0 ? QString(QChar(u'a' + random.bounded(26)))
                                                  : specials.at(random.bounded(specials.size()));
            comments.append(comment);
        }

        for (const QString& comment : std::as_const(comments)) {
            // Starts each comment with no modifications, so that a DEL line from the round before
            // cannot act on this read.
            QFile::remove(m_folder->file(QStringLiteral("SOTAAlertModifications.txt")));
            const QString page = FixturePage().replace(QStringLiteral("QRV from the summit cairn"), comment);
            Alerts alerts;
            alerts.read(page);
            const SOTAAlertPtr morning = alerts.colAlerts.Item(1);
            QCOMPARE(morning->SummitDesignator, QStringLiteral("G/LD-003"));
            const QString line = AlertModificationLine(QStringLiteral("DEL"), *morning);
            AppendAlertModifications(QString(), {line});
            QStringList stored;
            // The read above stored ADD lines for the custom windows first, so the DEL line just
            // appended is the last one loaded.
            LoadAlertModifications(QString(), stored, alerts.errString);
            SOTAAlert readBack;
            QVERIFY(stored.last().startsWith(QStringLiteral("DEL||")));
            // Skips the five characters of "DEL||"; the rest is the record.
            readBack.DelimitedData(stored.last().mid(5));
            QVERIFY2(readBack.ID == morning->ID, qPrintable(comment));
            // Applied directly to the collection that still holds the alert, so the removal is
            // tested without a further read of the page.
            ApplyAlertModifications(stored, alerts.colAlerts, alerts.colAlertStations);
            QVERIFY2(!alerts.find(morning->ID), qPrintable(comment));
        }
    }

    // A self-spot removed a custom-window alert whose window has not passed; the refresh that
    // stores the alert again must neither drop the DEL line nor bring the alert back.
    void delLine_outlivesTheRefreshThatStoresItsCustomWindowAlertAgain_data() {
        QTest::addColumn<QString>("comment");
        QTest::newRow("a window of its own") << "S+24 expect delays after GM/SS-099";
        // S+2 gives 120 minutes, the same as the default that read() passes. The alert must still
        // count as one with a custom window, so the ID looked up below is the same in both rows.
        QTest::newRow("a window equal to the defaults") << "S+2 expect delays after GM/SS-099";
    }
    void delLine_outlivesTheRefreshThatStoresItsCustomWindowAlertAgain() {
        QFETCH(QString, comment);
        const QString page = FixturePage().replace(QStringLiteral("S+24 expect delays after GM/SS-099"), comment);
        const QString id = QStringLiteral("2026-12-18 12:15:00_MM0AAA_GM/SS-001_!CUSTOM_WINDOW!");
        Alerts alerts;
        alerts.read(page);
        const SOTAAlert* custom = alerts.find(id);
        QVERIFY(custom);
        // Written before the next read, since custom points into the collection that the read
        // refills.
        const QString delLine = AlertModificationLine(QStringLiteral("DEL"), *custom);
        AppendAlertModifications(QString(), {delLine});

        // Each refresh finds the alert on the page again. An ADD line stored for it after the DEL
        // would restore it, and replacing stored lines by key could take the DEL away, so both the
        // collection and the file are checked in both rounds.
        for (int refresh = 0; refresh < 2; ++refresh) {
            alerts.read(page);
            QVERIFY(!alerts.find(id));
            QVERIFY(Lines(m_folder->read(QStringLiteral("SOTAAlertModifications.txt"))).contains(delLine));
        }
    }

    void durationOverride_givesACustomWindowThatChangesTheMatch() {
        // The section name is the station. G4ABC gets a usable number with a fraction, M0XYZ a
        // word and an empty value.
        m_folder->write(QStringLiteral("SOTAAlertDurationOverrides.ini"),
                        "[G4ABC]\r\nMaxMinutesAfterAlertTime=600.9\r\n[M0XYZ]\r\nMaxMinutesBeforeAlertTime=abc\r\n"
                        "MaxMinutesAfterAlertTime=\r\n");
        Alerts alerts;
        alerts.read(FixturePage());
        // The override changes the ID too: the comment part QRVfromthe gives way to
        // !CUSTOM_WINDOW!, although the page's comment asks for no window.
        const SOTAAlert* morning = alerts.find(QStringLiteral("2026-12-18 09:30:00_G4ABC_G/LD-003_!CUSTOM_WINDOW!"));
        QVERIFY(morning);
        // The fraction is cut off, not rounded: 600.9 gives 600.
        QCOMPARE(morning->MaxMinutesAfterAlertTime, 600);
        QCOMPARE(morning->MaxMinutesBeforeAlertTime, 0);
        // Values that are no numbers give no window of their own.
        QVERIFY(alerts.find(QStringLiteral("2026-12-18 11:00:00_M0XYZ_G/LD-001_Jointactiv")));

        SpotFilter filter;
        // With these defaults the alert at 09:30 would match from 08:30 to 11:30 and the one at
        // 16:00 from 15:00 to 18:00. A spot at 13:30 falls into neither.
        filter.MaxMinutesBeforeAlertTime = 60;
        filter.MaxMinutesAfterAlertTime = 120;
        qint32 unmatched = 0;
        QString errString;
        // Four hours after the morning alert and before the afternoon one's window: only the
        // override's ten hours match it.
        const SOTAAlertPtr best =
            GetBestMatchedAlert(QStringLiteral("G4ABC"), Utc("2026-12-18 13:30:00"), alerts.colAlerts,
                                alerts.colAlertStations, filter, unmatched, errString);
        QVERIFY(best);
        QCOMPARE(best->ID, morning->ID);
    }

    void badPages_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("result");
        // The collection starts with one old alert, so 1 can mean that it stayed, 0 that the read
        // cleared it, and 2 that the page's alert joined it.
        QTest::addColumn<int>("alertsAfter");
        QTest::addColumn<QString>("logged");
        const QString noAlerts = QStringLiteral("NO alerts were successfully parsed.");
        // The one page here whose result is 0. The old alerts stay, so an empty download does not
        // wipe the list.
        QTest::newRow("empty page") << "" << 0 << 1
                                    << "GetAlertsFromSotawatchHTMLPage - Attempted to download Alert HTML from "
                                       "Sotawatch but ZERO bytes received.";
        // Without a heading the old alerts are kept as well, but the result is -1: the page was
        // processed, and only the log tells that it gave nothing.
        QTest::newRow("no date heading") << "<html><body>Service unavailable</body></html>" << -1 << 1
                                         << "GetAlertsFromSotawatchHTMLPage - Alert HTML was downloaded from "
                                            "Sotawatch (45 bytes) but NO alerts were successfully parsed.";
        QTest::newRow("heading without its end")
            << "<span class=\"alertDate\">Friday 18th December 2026" << -1 << 1 << noAlerts;
        // A first heading that reads as a date clears the old alerts, even when no alert follows
        // it.
        QTest::newRow("valid heading, no tables")
            << "<span class=\"alertDate\">Friday 18th December 2026</span><p>none</p>" << -1 << 0 << noAlerts;
        // The clearing hangs on the first heading: it is no date here, so the old alert stays, and
        // the valid second heading does not clear it later.
        QTest::newRow("first heading no date: old alerts stay, page alerts join them")
            << "<span class=\"alertDate\">Someday 32nd December 2026</span>"
               "<span class=\"alertDate\">Friday 18th December 2026</span><table class=\"spots\"><tr "
               "onMouseOver=\"return overlib('Operator: A Summit: B, 1m, 1 point.', x);\"><td>10:00</td><td>G4NEW on "
               "<a>G/LD-001</a></td></table>"
            << -1 << 2 << "";
        // The valid heading has cleared the old alert before the broken table is met, and nothing
        // takes its place.
        QTest::newRow("table without its end") << "<span class=\"alertDate\">Friday 18th December 2026</span><table "
                                                  "class=\"spots\"><tr onMouseOver=\"return overlib('Operator: A"
                                               << -1 << 0 << noAlerts;
        QTest::newRow("binary junk") << QString::fromLatin1("\x01\xff<span class=\"alertDate\">\x7f\x80</span><table "
                                                            "class=\"spots\">\xfe<tr onMouseOver=\"return overlib('',"
                                                            "<td<td>>></td></table>")
                                     << -1 << 1 << "";
    }
    void badPages() {
        QFETCH(QString, page);
        QFETCH(int, result);
        QFETCH(int, alertsAfter);
        QFETCH(QString, logged);
        Alerts alerts;
        const SOTAAlertPtr old = MakeAlert(QStringLiteral("G4OLD"), QStringLiteral("2026-12-18 10:00:00"));
        alerts.colAlerts.Add(old, old->ID);
        alerts.colAlertStations.Add(QStringLiteral("G4OLD"), QStringLiteral("G4OLD"));
        QCOMPARE(alerts.read(page), result);
        QCOMPARE(alerts.colAlerts.Count(), alertsAfter);
        // filter() looks for the text anywhere in a message, so the short form is enough. Exactly
        // one hit means the problem was reported once. Rows with an empty text leave the log
        // unchecked.
        if (!logged.isEmpty())
            QVERIFY(LogMessages(*m_folder).filter(logged).size() == 1);
    }

    void truncatedPage_keepsWhatWasRead() {
        const QString page = FixturePage();
        // The cuts fall wherever the length puts them, perhaps inside a tag or a table. What stood
        // complete before the cut has to be kept, and the read still counts as done.
        for (const qsizetype cut : {page.size() / 3, page.size() / 2, page.size() - 200}) {
            Alerts alerts;
            QCOMPARE(alerts.read(page.left(cut)), -1);
            QVERIFY(alerts.colAlerts.Count() > 0);
            QCOMPARE(alerts.colAlerts.Item(1)->ID, QStringLiteral("2026-12-18 09:30:00_G4ABC_G/LD-003_QRVfromthe"));
        }
    }

    void knownActivators_learnTheAlertedStations() {
        m_folder->write(QStringLiteral("SOTAActivators.txt"), "G4ABC\r\n");
        Alerts alerts;
        // The collection begins with the same station as the file, as if the file had been loaded
        // before the read.
        alerts.colKnownActivators.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        alerts.read(FixturePage(), 72);
        // Up to 72 hours ahead there are 23 alerts from 21 stations; G4ABC was known already, so
        // 20 are new.
        QCOMPARE(alerts.colKnownActivators.Count(), 21);
        const QStringList file = Lines(m_folder->read(QStringLiteral("SOTAActivators.txt")));
        QCOMPARE(file.size(), 21);
        // New activators are appended behind the existing line, in page order. G4ABC comes first
        // on the page but must not be written twice.
        QCOMPARE(file.at(1), QStringLiteral("M0XYZ"));
        QCOMPARE(file.count(QStringLiteral("G4ABC")), 1);

        // Without the file the activators are learned but nothing is written.
        QFile::remove(m_folder->file(QStringLiteral("SOTAActivators.txt")));
        Alerts other;
        other.read(FixturePage());
        // Without an age limit all 24 stations of the page are learned, in memory only: a missing
        // file is not created.
        QCOMPARE(other.colKnownActivators.Count(), 24);
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("SOTAActivators.txt"))));
    }

private:
    // Declared before the clock, so if the object is destroyed with both still set, the clock goes
    // first, the same order as in cleanup().
    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<FixedClock> m_clock;
};

QTEST_GUILESS_MAIN(TestAlertsPageReader)
#include "TestAlertsPageReader.moc"
