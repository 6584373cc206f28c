// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigTuning.h"
#include "settings/HiddenSettings.h"
#include "spots/Spot.h"

#include <QTest>

using namespace tarnlight;

// Checks how the frequency and mode text of a spot become a tuning: a frequency in Hz and a mode
// name for the rig. Qt Test runs each _data function first and then the test of the same name once
// per row. A usable spot gives a tuning and leaves whyNot empty; an unusable one gives no tuning
// and puts its reason in whyNot. The last test calls RigModeFor directly, with altered mode names.
// The other expected mode names rest on a default-constructed HiddenSettings.
class TestRigTuning : public QObject {
    Q_OBJECT

private slots:
    void tuningForSpot_data();
    void tuningForSpot();
    void spotWithoutUsableFrequency_isNotTuned_data();
    void spotWithoutUsableFrequency_isNotTuned();
    void modeNameThatIsNoPlainWord_leavesTheModeAlone();
};

void TestRigTuning::tuningForSpot_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("hz");
    QTest::addColumn<QString>("rigMode");
    QTest::newRow("CW on 20 m") << "14.062"
                                << "CW" << qint64(14062000) << "CW";
    // Plain SSB is settled by frequency: 7.150 MHz becomes 7150000 Hz, which is below 10 MHz, so
    // LSB.
    QTest::newRow("SSB below 10 MHz is lower sideband") << "7.150"
                                                        << "SSB" << qint64(7150000) << "LSB";
    QTest::newRow("SSB from 10 MHz up is upper sideband") << "14.285"
                                                          << "ssb" << qint64(14285000) << "USB";
    // At this frequency plain SSB would give LSB, so the row shows that a sideband named in the
    // spot wins.
    QTest::newRow("a named sideband is kept") << "7.150"
                                              << "USB" << qint64(7150000) << "USB";
    QTest::newRow("FM on 2 m, to the Hz") << "145.5125"
                                          << "FM" << qint64(145512500) << "FM";
    QTest::newRow("AM") << "3.885"
                        << "AM" << qint64(3885000) << "AM";
    QTest::newRow("FT8 is a data mode") << "14.074"
                                        << "FT8" << qint64(14074000) << "PKTUSB";
    QTest::newRow("DATA") << "10.136"
                          << "DATA" << qint64(10136000) << "PKTUSB";
    // An empty rigMode still comes with a tuning: the frequency is set and the mode is left as it
    // is.
    QTest::newRow("an unknown mode leaves the radio's") << "14.062"
                                                        << "QRT" << qint64(14062000) << "";
    QTest::newRow("no mode leaves the radio's") << "14.062"
                                                << "" << qint64(14062000) << "";
    // The comma is a decimal sign, not a thousands separator: 14,0625 MHz is 14062500 Hz.
    QTest::newRow("a decimal comma") << "14,0625"
                                     << "CW" << qint64(14062500) << "CW";
    QTest::newRow("blanks around the text") << " 18.086 "
                                            << "CW" << qint64(18086000) << "CW";
    QTest::newRow("a leading point (136 kHz)") << ".1365"
                                               << "CW" << qint64(136500) << "CW";
    // 10368100000 does not fit in 32 bits, so the Hz value has to stay a qint64 all the way.
    QTest::newRow("microwaves") << "10368.1"
                                << "CW" << qint64(10368100000) << "CW";
}

void TestRigTuning::tuningForSpot() {
    QFETCH(QString, frequency);
    QFETCH(QString, mode);
    Spot spot;
    spot.Station = QStringLiteral("G4ABC/P");
    spot.FrequencyString = frequency;
    spot.ModeString = mode;
    QString whyNot;
    const std::optional<RigTuning> tuning = TuningForSpot(spot, RigModesOf(HiddenSettings()), whyNot);
    // Ends this row with the reason when there is no tuning, so the lines below do not read an
    // empty optional.
    QVERIFY2(tuning, qPrintable(whyNot));
    QTEST(tuning->frequencyHz, "hz");
    QTEST(tuning->mode, "rigMode");
    QVERIFY(whyNot.isEmpty());
}

void TestRigTuning::spotWithoutUsableFrequency_isNotTuned_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << ""
                           << "Not tuned: the spot of G4ABC/P has no frequency";
    QTest::newRow("blanks") << "   "
                            << "Not tuned: the spot of G4ABC/P has no frequency";
    const QString notOne = QStringLiteral("\" of G4ABC/P is not one a radio can be tuned to");
    QTest::newRow("zero") << "0"
                          << "Not tuned: the frequency \"0" + notOne;
    QTest::newRow("negative") << "-7.032"
                              << "Not tuned: the frequency \"-7.032" + notOne;
    QTest::newRow("above 1 THz") << "1000000.001"
                                 << "Not tuned: the frequency \"1000000.001" + notOne;
    QTest::newRow("not a number") << "fourteen"
                                  << "Not tuned: the frequency \"fourteen" + notOne;
    QTest::newRow("infinite") << "inf"
                              << "Not tuned: the frequency \"inf" + notOne;
    QTest::newRow("two points") << "14.062.5"
                                << "Not tuned: the frequency \"14.062.5" + notOne;
}

void TestRigTuning::spotWithoutUsableFrequency_isNotTuned() {
    QFETCH(QString, frequency);
    Spot spot;
    spot.Station = QStringLiteral("G4ABC/P");
    spot.FrequencyString = frequency;
    spot.ModeString = QStringLiteral("CW");
    QString whyNot;
    QVERIFY(!TuningForSpot(spot, RigModesOf(HiddenSettings()), whyNot));
    QTEST(whyNot, "why");
}

void TestRigTuning::modeNameThatIsNoPlainWord_leavesTheModeAlone() {
    // The mode goes on the rig daemon's command line: a name from the settings file that could
    // end that line is never sent.
    RigModes modes = RigModesOf(HiddenSettings());
    // The line break would end the mode command and make "F 1" a command of its own, which sets
    // the frequency.
    modes.CW = QStringLiteral("CW 0\nF 1");
    QCOMPARE(RigModeFor(QStringLiteral("CW"), 14062000, modes), QString());
    // Blanks around a name are trimmed, not refused: " CWR " goes out as "CWR".
    modes.CW = QStringLiteral(" CWR ");
    QCOMPARE(RigModeFor(QStringLiteral("CW"), 14062000, modes), QStringLiteral("CWR"));
}

QTEST_GUILESS_MAIN(TestRigTuning)
#include "TestRigTuning.moc"
