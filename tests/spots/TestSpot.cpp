// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/Spot.h"

#include <QTest>

using namespace tarnlight;

namespace {

// A spot with every member away from its start value.
Spot FilledSpot() {
    // C++ wants designators in the order the members are declared. A new member has to be added
    // here too, with a value that differs from its default, or the copy test cannot notice that it
    // was left behind.
    return Spot{
        .BandInMhz = 14,
        .Comment = "CQ SOTA",
        .FormattedFrequencyString = "   14.062  ",
        .FrequencyInMhz = 14.062f,
        .FrequencyString = "14.062",
        .HiddenFromDisplay = true,
        .ID = "20261218123456G4ABCM0XYZ",
        .IsKnownActivator = true,
        .IsMatchedToAlert = true,
        .Origin = SpotOrigin::RBN,
        .IsSelfSpot = true,
        .LocalDateAndTime = QDateTime(QDate(2026, 12, 18), QTime(13, 34, 56), Qt::LocalTime),
        .LogLineFollowing = "after",
        .LogLinePreceeding = "before",
        .mode = 1,
        .ModeString = "CW",
        .OperatorName = "Ann",
        .OrderReceived = 42,
        .SignalToNoiseRatio = 17,
        .Speed = 22,
        .Spot = "DX de M0XYZ-#: 14062.0 G4ABC CW 17 dB 22 WPM CQ 1234Z ---- <3>",
        .SpotKey = "G4ABC14.062",
        .Spotter = "M0XYZ-#",
        .SpotterBaseCallsign = "M0XYZ",
        .SpotterIsTrustedSpotter = true,
        .SpotTypeString = "CQ",
        .Station = "G4ABC/P",
        .stationBaseCallsign = "G4ABC",
        .SummitDescription = "A fell",
        .SummitDesignator = "G/LD-001",
        .SummitElevationInFeet = 3209,
        .SummitElevationInMeters = 978,
        .SummitName = "Scafell Pike",
        .SummitPoints = 10,
        .UTCDateTime = QDateTime(QDate(2026, 12, 18), QTime(12, 34, 56), Qt::UTC),
        .UTCTime = "12:34",
    };
}

} // namespace

// Covers three independent parts: copying one spot onto another, adding spots to a keyed
// collection, and building the key from callsign and frequency. The copy and collection tests
// start from FilledSpot, so each call gives a new spot with equal values.
class TestSpot : public QObject {
    Q_OBJECT

private slots:
    void copy_fromAbsentSpotChangesNothing() {
        Spot target = FilledSpot();
        target.CopyMyPropertiesFromThisSpot(nullptr);
        QVERIFY(target == FilledSpot());
    }

    void copy_carriesEveryMember() {
        const Spot source = FilledSpot();
        Spot target;
        // Shows that the comparison sees a difference before the copy. Without this, an equality
        // that ignored the members would let the check after the copy pass.
        QVERIFY(!(target == source));
        target.CopyMyPropertiesFromThisSpot(&source);
        QVERIFY(target == source);
        QCOMPARE(target.UTCDateTime, source.UTCDateTime);
        // Two QDateTime values are equal when they mean the same instant, whatever their time
        // spec, so the spec has to be checked separately.
        QCOMPARE(target.UTCDateTime.timeSpec(), Qt::UTC);
        QCOMPARE(target.LocalDateAndTime, source.LocalDateAndTime);
        QCOMPARE(target.OrderReceived, 42);
        QVERIFY(target.IsSelfSpot && target.SpotterIsTrustedSpotter);
    }

    void addToCollection_refusesSecondSpotUnderPresentKey() {
        SpotCollection spots;
        const auto first = std::make_shared<Spot>(FilledSpot());
        auto second = std::make_shared<Spot>(FilledSpot());
        second->Comment = "second";
        QVERIFY(AddToCollection(first, first->ID, spots));
        // The lower case form of the same key is refused too, so keys are compared without regard
        // to case.
        QVERIFY(!AddToCollection(second, first->ID.toLower(), spots));
        QVERIFY(!AddToCollection(SpotPtr(), QString("other"), spots));
        QCOMPARE(spots.Count(), 1);
        // Item counts from 1. Comparing the pointers shows that the refused spot did not replace
        // the first one.
        QCOMPARE(spots.Item(1), first);
        QCOMPARE(spots.Item(1)->Comment, QString("CQ SOTA"));
    }

    void makeSpotKey_roundsToTheKHz_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing zero dropped") << 14.0620 << "G4ABC14.062";
        QTest::newRow("next kHz differs") << 14.063 << "G4ABC14.063";
        QTest::newRow("below half a kHz rounds down") << 14.0624 << "G4ABC14.062";
        QTest::newRow("half a kHz rounds up") << 14.0615 << "G4ABC14.062";
        QTest::newRow("half a kHz whose float lies above") << 14.0635 << "G4ABC14.064";
        QTest::newRow("half a kHz on 15 m") << 21.0605 << "G4ABC21.061";
        // 9.9995 MHz is 9999.5 kHz, which rounds to 10000 kHz and is written as 10, without a
        // point or zeros.
        QTest::newRow("carry into the MHz") << 9.9995 << "G4ABC10";
        QTest::newRow("no frequency") << 0.0 << "G4ABC0";
        QTest::newRow("whole MHz") << 7.0 << "G4ABC7";
        QTest::newRow("2 m") << 144.3 << "G4ABC144.3";
        QTest::newRow("3 cm") << 10368.1 << "G4ABC10368.1";
        // Halves go away from zero: -7030.5 kHz becomes -7031. The next row rounds -0.4 kHz to
        // zero, and the key must then carry no minus sign.
        QTest::newRow("negative") << -7.0305 << "G4ABC-7.031";
        QTest::newRow("negative rounding to zero") << -0.0004 << "G4ABC0";
        // A value that is no number, or one too large for a float, falls back to the key of
        // frequency zero, so the key stays readable text.
        QTest::newRow("not a number") << std::nan("") << "G4ABC0";
        QTest::newRow("beyond a float") << 1e300 << "G4ABC0";
    }
    void makeSpotKey_roundsToTheKHz() {
        QFETCH(double, mhz);
        QFETCH(QString, expected);
        // The second comparison is left out for two rows: a comparison with NaN is false, and
        // 1e300 is far beyond a float's range, where the conversion would be undefined. For the
        // others, double and float have to give the same key, even at half a kHz.
        QCOMPARE(MakeSpotKey("G4ABC", mhz), expected);
        // Spots hold the frequency as a float: the key must not depend on which one a reader passes.
        if (std::fabs(mhz) < 1e30)
            QCOMPARE(MakeSpotKey("G4ABC", static_cast<float>(mhz)), expected);
    }
};

QTEST_GUILESS_MAIN(TestSpot)
#include "TestSpot.moc"
