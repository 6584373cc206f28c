// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/FlrigControl.h"
#include "support/FlrigStandIn.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
const RigTiming Quick{500, 200, 200};
// The QTRY macros poll and return as soon as the condition holds, so this is a ceiling and not a
// fixed delay. It has to stay above the 2000 ms answer delay used further down.
constexpr int WaitMs = 5000;
} // namespace

class TestFlrigControl : public QObject {
    Q_OBJECT

private slots:
    void tune_setsFrequencyThenModeAndReadsThemBack();
    void tuneWithoutMode_leavesTheMode();
    void fault_isShownAndReadingsGoOn();
    void tuneWhileAReadingIsOnTheWay_waitsForItsAnswer();
    void serviceGoneOrTooSlow_noConnection_data();
    void serviceGoneOrTooSlow_noConnection();
    void answers_data();
    void answers();
};

void TestFlrigControl::tune_setsFrequencyThenModeAndReadsThemBack() {
    FlrigStandIn flrig;
    FlrigControl rig(flrig.host(), flrig.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    QCOMPARE(rig.StatusText(), QStringLiteral("Rig: 7.032000 MHz USB"));

    // Drops the calls made while connecting. No event loop turn lies between this and Tune, so the
    // list then starts with what follows the tuning request.
    flrig.calls.clear();
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(), QStringLiteral("Rig: 14.062000 MHz CW"), WaitMs);
    QCOMPARE(flrig.frequencyHz, 14062000.0);
    QCOMPARE(flrig.mode, QStringLiteral("CW"));
    // Only the first two calls are compared, because later readings may add more to the list.
    QCOMPARE(flrig.calls.mid(0, 2), QStringList({QStringLiteral("rig.set_frequency"), QStringLiteral("rig.set_mode")}));
}

void TestFlrigControl::tuneWithoutMode_leavesTheMode() {
    FlrigStandIn flrig;
    FlrigControl rig(flrig.host(), flrig.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    // A null mode string asks for a change of frequency alone.
    rig.Tune({3560000, QString()});
    QTRY_COMPARE_WITH_TIMEOUT(rig.FrequencyHz(), qint64(3560000), WaitMs);
    // The list was not cleared here, so this covers every call since the control was created.
    QVERIFY(!flrig.calls.contains(QStringLiteral("rig.set_mode")));
    QCOMPARE(flrig.mode, QStringLiteral("USB"));
}

void TestFlrigControl::fault_isShownAndReadingsGoOn() {
    FlrigStandIn flrig;
    FlrigControl rig(flrig.host(), flrig.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    // The line break in the fault must come out as a space: "Rig not\nready" is shown as "Rig not
    // ready".
    flrig.setFault(QStringLiteral("Rig not\nready"));
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(),
                              QStringLiteral("flrig refused the frequency 14.062000 MHz: Rig not ready"), WaitMs);
    QCOMPARE(flrig.frequencyHz, 7032000.0);
    // flrig answered, so it is still there.
    QVERIFY(rig.IsConnected());
}

void TestFlrigControl::tuneWhileAReadingIsOnTheWay_waitsForItsAnswer() {
    FlrigStandIn flrig;
    // Set before the control exists, so that even its first reading is answered late and Tune
    // falls into the gap.
    flrig.setDelayMs(150);
    FlrigControl rig(flrig.host(), flrig.port(), Quick);
    // value(0) yields an empty string while no call has arrived, so polling an empty list is
    // harmless.
    QTRY_COMPARE_WITH_TIMEOUT(flrig.calls.value(0), QStringLiteral("rig.get_vfo"), WaitMs);
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_COMPARE_WITH_TIMEOUT(rig.StatusText(), QStringLiteral("Rig: 14.062000 MHz CW"), WaitMs);
    // One reading call comes first and the two setting calls follow directly, so no further
    // reading call may slip in between.
    QCOMPARE(flrig.calls.mid(0, 3),
             QStringList({QStringLiteral("rig.get_vfo"), QStringLiteral("rig.set_frequency"), QStringLiteral("rig.set_mode")}));
}

void TestFlrigControl::serviceGoneOrTooSlow_noConnection_data() {
    QTest::addColumn<bool>("slow");
    QTest::newRow("gone") << false;
    QTest::newRow("answers after the wait") << true;
}

void TestFlrigControl::serviceGoneOrTooSlow_noConnection() {
    QFETCH(bool, slow);
    FlrigStandIn flrig;
    FlrigControl rig(flrig.host(), flrig.port(), Quick);
    QTRY_VERIFY_WITH_TIMEOUT(rig.IsConnected(), WaitMs);
    // The connection was up before this point, so the later check sees a loss and not a connection
    // that never came about.
    if (slow)
        flrig.setDelayMs(2000);
    else
        flrig.close();
    rig.Tune({14062000, QStringLiteral("CW")});
    QTRY_VERIFY_WITH_TIMEOUT(!rig.IsConnected(), WaitMs);
    // Compared without waiting, so the text must already be in place when IsConnected turns false.
    QCOMPARE(rig.StatusText(), QStringLiteral("No connection to the rig: not tuned"));
}

void TestFlrigControl::answers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // Holds the expected value when ok is true, otherwise the expected fault text.
    QTest::addColumn<QString>("text");
    QTest::newRow("string") << QByteArray("<methodResponse><params><param><value><string>14062000</string></value>"
                                          "</param></params></methodResponse>")
                            << true << "14062000";
    // XML-RPC treats a value without a type element as a string. The surrounding blanks are
    // trimmed, so " CW " gives "CW".
    QTest::newRow("untyped") << QByteArray("<methodResponse><params><param><value> CW </value></param></params>"
                                           "</methodResponse>")
                             << true << "CW";
    // Only the faultString reaches the result; the code 3 does not appear in it.
    QTest::newRow("fault") << QByteArray("<methodResponse><fault><value><struct><member><name>faultCode</name><value>"
                                         "<int>3</int></value></member><member><name>faultString</name><value>"
                                         "<string>no rig</string></value></member></struct></value></fault>"
                                         "</methodResponse>")
                           << false << "no rig";
    // The digits read before the break must not pass as a value, or 14062000 would turn into 1406.
    QTest::newRow("cut off") << QByteArray("<methodResponse><params><param><value><string>1406") << false
                             << "the answer was not understood";
    QTest::newRow("no value") << QByteArray("<methodResponse><params></params></methodResponse>") << false
                              << "the answer held no value";
    QTest::newRow("not XML") << QByteArray("RPRT 0") << false << "the answer was not understood";
}

void TestFlrigControl::answers() {
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const XmlRpcAnswer answer = ReadXmlRpcAnswer(body);
    QCOMPARE(answer.ok, ok);
    // The expected outcome picks the field to compare; the check above has already ended the test
    // if answer.ok differs.
    QCOMPARE(ok ? answer.value : answer.fault, text);
}

// Runs on a QCoreApplication, which supplies the event loop without needing a display.
QTEST_GUILESS_MAIN(TestFlrigControl)
#include "TestFlrigControl.moc"
