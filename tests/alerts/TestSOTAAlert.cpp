// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SOTAAlert.h"
#include "support/AlertFixtures.h"

#include <QTest>

using namespace tarnlight;
using tarnlight::test::Utc;

namespace {
// Checks the one-line text form of an alert, which DelimitedData() writes and DelimitedData(text)
// reads back, along with the opt-out words in comments. FullAlert fills the members that the form
// carries, and CompareCarried checks them after a round trip. The other tests change single fields
// or feed in damaged text, to show that one bad field neither shifts nor spoils those after it.
// The order of the thirteen fields is part of the stored form, so changing it would make existing
// lines read wrongly.
SOTAAlert FullAlert() {
    SOTAAlert alert;
    alert.SetUTCAlertDateAndTime(Utc("2026-12-18 14:05:00"));
    alert.UTCAlertDateStr = QStringLiteral("Friday 18th December 2026");
    alert.UTCAlertTimeStr = QStringLiteral("14:05");
    alert.Station = QStringLiteral("G4ABC");
    alert.stationBaseCallsign = QStringLiteral("G4ABC");
    alert.SummitDesignator = QStringLiteral("G/LD-001");
    alert.OperatorName = QStringLiteral("Jörg Ånström");
    alert.Comment = QStringLiteral("QRV 40m CW then 2m FM");
    alert.Spotter = QStringLiteral("G4XYZ");
    alert.FrequencyModes = QStringLiteral("7.032-cw, 145.500-fm");
    alert.MaxMinutesBeforeAlertTime = 60;
    alert.MaxMinutesAfterAlertTime = 1440;
    alert.IsSelfSpotAlert = true;
    alert.AlertKey = QStringLiteral("2026-12-18 14:05:00_G4ABC_G/LD-001_!CUSTOM_WINDOW!");
    alert.ID = alert.AlertKey;
    return alert;
}

// The members the one-line form carries, with those derived from its date-time.
void CompareCarried(const SOTAAlert& read, const SOTAAlert& written) {
    // A failing QCOMPARE returns only from this helper. The calling test is marked as failed but
    // carries on with its next statement, so later messages may follow from the first.
    QCOMPARE(read.UTCAlertDateAndTime, written.UTCAlertDateAndTime);
    QCOMPARE(read.UTCAlertDate, written.UTCAlertDate);
    QCOMPARE(read.UTCAlertTime, written.UTCAlertTime);
    QCOMPARE(read.UTCAlertTimeStr, written.UTCAlertTimeStr);
    QCOMPARE(read.Station, written.Station);
    QCOMPARE(read.stationBaseCallsign, written.stationBaseCallsign);
    QCOMPARE(read.SummitDesignator, written.SummitDesignator);
    QCOMPARE(read.OperatorName, written.OperatorName);
    QCOMPARE(read.Comment, written.Comment);
    QCOMPARE(read.Spotter, written.Spotter);
    QCOMPARE(read.FrequencyModes, written.FrequencyModes);
    QCOMPARE(read.MaxMinutesBeforeAlertTime, written.MaxMinutesBeforeAlertTime);
    QCOMPARE(read.MaxMinutesAfterAlertTime, written.MaxMinutesAfterAlertTime);
    QCOMPARE(read.IsSelfSpotAlert, written.IsSelfSpotAlert);
    QCOMPARE(read.AlertKey, written.AlertKey);
    // ID has no field of its own in the text. Reading sets it from the key, hence the comparison
    // with AlertKey.
    QCOMPARE(read.ID, written.AlertKey);
}
} // namespace

// Also runs under a decimal-comma locale: the stored form must read back the same everywhere.
class TestSOTAAlert : public QObject {
    Q_OBJECT

private slots:
    void newAlert_startsEmpty() {
        // The dates start out invalid rather than at some default day, and the empty first field
        // expected from an unset alert below relies on that.
        const SOTAAlert alert;
        QVERIFY(alert.AlertKey.isEmpty() && alert.Comment.isEmpty() && alert.ID.isEmpty());
        QVERIFY(!alert.IsSelfSpotAlert);
        QCOMPARE(alert.MaxMinutesBeforeAlertTime, 0);
        QCOMPARE(alert.SummitPoints, qint16(0));
        QVERIFY(!alert.UTCAlertDateAndTime.isValid() && !alert.UTCAlertDate.isValid() &&
                !alert.UTCAlertTime.isValid() && !alert.LocalDateAndTimeRetrieved.isValid());
        QCOMPARE(SOTAAlert::DataDelimiter(), QStringLiteral("||"));
    }

    void delimitedData_writesThirteenFields() {
        // The self-spot flag is written as -1 for true and 0 for false. The long date text "Friday
        // 18th December 2026" is not among the fields.
        QCOMPARE(FullAlert().DelimitedData(),
                 QStringLiteral("2026-12-18 14:05:00||14:05||G4ABC||G4ABC||G/LD-001||Jörg Ånström||QRV 40m CW then "
                                "2m FM||G4XYZ||7.032-cw, 145.500-fm||60||1440||-1||2026-12-18 "
                                "14:05:00_G4ABC_G/LD-001_!CUSTOM_WINDOW!"));
        SOTAAlert empty;
        // Nine empty text fields give nine delimiters, the eighteen bars at the start. Three zeros
        // follow for the two windows and the flag, then an empty key, so the count stays at
        // thirteen fields and twelve delimiters.
        QCOMPARE(empty.DelimitedData(), QStringLiteral("||||||||||||||||||0||0||0||"));
    }

    void delimitedData_readsBackWhatItWrote() {
        const SOTAAlert written = FullAlert();
        SOTAAlert read;
        read.DelimitedData(written.DelimitedData());
        CompareCarried(read, written);
        // The date text is rebuilt from the date-time in ISO form, so it differs from what
        // FullAlert set. That is why CompareCarried leaves it out.
        QCOMPARE(read.UTCAlertDateStr, QStringLiteral("2026-12-18"));
        // Not carried: the summit details and the retrieval time.
        QVERIFY(read.SummitName.isEmpty() && read.SummitDescription.isEmpty());
        QVERIFY(!read.LocalDateAndTimeRetrieved.isValid());

        // As a modification line carries it, after the command and the delimiter.
        const QString line = QStringLiteral("DEL") + SOTAAlert::DataDelimiter() + written.DelimitedData();
        SOTAAlert fromLine;
        // Skips five characters, three for "DEL" and two for the delimiter. A command of another
        // length would need another offset.
        fromLine.DelimitedData(line.mid(5));
        CompareCarried(fromLine, written);
    }

    void delimitedData_keepsEachFieldOnOneLine_data() {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("commentRead");
        QTest::addColumn<QString>("operatorNameRead");
        // A delimiter inside a field becomes a single "-", while CR and LF become one blank each,
        // so two blanks stand before QRT.
        QTest::newRow("delimiter and line break") << "S+2 || then\r\nQRT"
                                                  << "a||b"
                                                  << "S+2 - then  QRT"
                                                  << "a-b";
        // A bar at the end of a field would join the delimiter after it and shift every later field.
        QTest::newRow("bar at the end of a field") << "QRV |"
                                                   << "Ann|"
                                                   << "QRV -"
                                                   << "Ann-";
        // In "x|||" the first two bars are replaced as a delimiter and the third as a bar at the
        // end, giving "x--". A field that is just one bar also counts as ending in one.
        QTest::newRow("bars before the delimiter") << "x|||"
                                                   << "|"
                                                   << "x--"
                                                   << "-";
        // A bar at the start may stay: with the delimiter before it the text reads "|||Ann", and
        // splitting from the left takes the first two bars and leaves "|Ann".
        QTest::newRow("single bar inside") << "a|b"
                                           << "|Ann"
                                           << "a|b"
                                           << "|Ann";
        QTest::newRow("blanks at the ends of a field") << "  QRV  "
                                                       << "\r\nAnn "
                                                       << "QRV"
                                                       << "Ann";
    }
    void delimitedData_keepsEachFieldOnOneLine() {
        QFETCH(QString, comment);
        QFETCH(QString, operatorName);
        SOTAAlert alert = FullAlert();
        alert.Comment = comment;
        alert.OperatorName = operatorName;
        // This field stands directly before the first number. If its bar were kept, the split
        // would come one character early and the stray bar would land in the minutes.
        alert.FrequencyModes = QStringLiteral("7.032-cw |"); // a bar before the delimiter
        const QString text = alert.DelimitedData();
        QVERIFY(!text.contains(u'\n') && !text.contains(u'\r'));
        SOTAAlert read;
        read.DelimitedData(text);
        QTEST(read.Comment, "commentRead");
        QTEST(read.OperatorName, "operatorNameRead");
        // The spotter, the minutes and the key come after the altered fields, so they would be
        // wrong if any field had shifted.
        QCOMPARE(read.Spotter, alert.Spotter);
        QCOMPARE(read.MaxMinutesAfterAlertTime, alert.MaxMinutesAfterAlertTime);
        QCOMPARE(read.FrequencyModes, QStringLiteral("7.032-cw -"));
        QCOMPARE(read.AlertKey, alert.AlertKey);
    }

    void commentOptsOut_data() {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("optsOut");
        QTest::newRow("keyword") << "QRV NOCAIRNLINK" << true;
        // Matching ignores case and blanks, so the words are found however they are spaced.
        QTest::newRow("lower case, spaced out") << "no cairn link please" << true;
        QTest::newRow("RBNN inside a word") << "xrbnnx" << true;
        QTest::newRow("RBNN spaced") << "R B N N" << true;
        QTest::newRow("RBN alone") << "spotted on RBN" << false;
        QTest::newRow("cairn link without no") << "cairnlink welcome" << false;
        QTest::newRow("empty") << "" << false;
    }
    void commentOptsOut() {
        QFETCH(QString, comment);
        QFETCH(bool, optsOut);
        QCOMPARE(CommentOptsOut(comment), optsOut);
    }

    void delimitedData_readsDamagedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepsOldTime");
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("selfSpot");
        QTest::addColumn<QString>("key");
        QTest::newRow("fewer fields") << "2026-12-18 15:00:00||15:00||M0AAA" << false << "M0AAA" << 0 << 0 << false
                                      << "";
        // February has no 30th, so the date-time can't be parsed. The old time and its text are
        // kept, but the fields after them are still taken.
        QTest::newRow("bad date keeps the time") << "2026-02-30 15:00:00||15:00||M0AAA||M0AAA||||||||||||10||20||-1||K"
                                                 << true << "M0AAA" << 10 << 20 << true << "K";
        QTest::newRow("not a date at all") << "junk||x||M0AAA" << true << "M0AAA" << 0 << 0 << false << "";
        QTest::newRow("blanks after delimiters")
            << "2026-12-18 15:00:00||  15:00||  M0AAA||M0AAA||||||||||||  30 ||  45||  0|| K " << false << "M0AAA" << 30
            << 45 << false << "K";
        // Numbers are read leniently: 90.5 is cut to 90, "abc" gives 0, and the flag is true for 7
        // just as for -1.
        QTest::newRow("fractions and junk in numbers")
            << "2026-12-18 15:00:00||15:00||M0AAA||M0AAA||||||||||||90.5||abc||7||K" << false << "M0AAA" << 90 << 0
            << true << "K";
        // Values out of range are held at the 32-bit limits instead of wrapping round. The lower
        // limit is written as a subtraction because the literal 2147483648 doesn't fit an int, and
        // the value's type must match the int column.
        QTest::newRow("numbers beyond 32 bits")
            << "2026-12-18 15:00:00||15:00||M0AAA||M0AAA||||||||||||99999999999||-99999999999||0||K" << false << "M0AAA"
            << 2147483647 << -2147483647 - 1 << false << "K";
        QTest::newRow("empty text") << "" << true << "" << 0 << 0 << false << "";
    }
    void delimitedData_readsDamagedText() {
        QFETCH(QString, text);
        QFETCH(bool, keepsOldTime);
        QFETCH(QString, station);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, selfSpot);
        QFETCH(QString, key);
        SOTAAlert alert;
        const QDateTime old = Utc("2020-01-01 10:00:00");
        // The alert starts with a recognisable old time, so that a kept value can be told from one
        // that was read or cleared.
        alert.SetUTCAlertDateAndTime(old);
        alert.UTCAlertTimeStr = QStringLiteral("old");
        alert.DelimitedData(text);
        if (keepsOldTime) {
            QCOMPARE(alert.UTCAlertDateAndTime, old);
            // The date-time and its text are kept or replaced together. For "junk||x||M0AAA" the
            // "x" must not be taken as the time.
            QCOMPARE(alert.UTCAlertTimeStr, QStringLiteral("old"));
        } else {
            QCOMPARE(alert.UTCAlertDateAndTime, Utc("2026-12-18 15:00:00"));
            QCOMPARE(alert.UTCAlertTimeStr, QStringLiteral("15:00"));
        }
        QCOMPARE(alert.Station, station);
        QCOMPARE(alert.MaxMinutesBeforeAlertTime, before);
        QCOMPARE(alert.MaxMinutesAfterAlertTime, after);
        QCOMPARE(alert.IsSelfSpotAlert, selfSpot);
        QCOMPARE(alert.AlertKey, key);
        QCOMPARE(alert.ID, key);
    }
};

QTEST_GUILESS_MAIN(TestSOTAAlert)
#include "TestSOTAAlert.moc"
