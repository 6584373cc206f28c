// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FixedClock.h"
#include "util/Wait.h"

#include <QTest>
#include <QTimer>

using namespace tarnlight;
using namespace tarnlight::test;

// Checks that WaitUntil returns true once its condition holds, and false when its timeout in
// seconds has passed. FixedClock stands in for the wall clock, and timers change the clock or the
// condition while the wait is on, which works because WaitUntil lets events run.
class TestWait : public QObject {
    Q_OBJECT

private slots:
    void waitUntil_returnsWhenAnEventMakesTheConditionTrue() {
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
        bool done = false;
        QTimer::singleShot(20, [&done] { done = true; });
        QVERIFY(WaitUntil([&done] { return done; }, 5));
    }

    void waitUntil_givesUpWhenTheClockReachesTheTimeout() {
        // 10:00:00.900 to 10:00:05.000 crosses five second boundaries.
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0, 900)));
        int checks = 0;
        // Brings the clock to 10:00:04.900, four boundaries on, where the wait must still go on.
        QTimer::singleShot(0, [&clock] { clock.advanceSeconds(4); });
        // Now 10:00:05.100: the fifth boundary is crossed and the wait ends, though just 4.2
        // seconds have passed on the clock.
        QTimer::singleShot(30, [&clock] { clock.set(clock.LocalNow().addMSecs(200)); });
        QVERIFY(!WaitUntil(
            [&checks] {
                ++checks;
                return false;
            },
            5));
        // Shows that the wait did not give up before the second step.
        QCOMPARE(clock.LocalNow(), QDateTime(QDate(2026, 12, 18), QTime(10, 0, 5, 100)));
        QVERIFY(checks < 100); // it slept between looks instead of spinning
    }

    // A wall clock that stands still or is set back must not keep the wait going for ever.
    void waitUntil_endsWithinItsTimeoutWhateverTheClockDoes_data() {
        QTest::addColumn<int>("clockStepSeconds");
        QTest::newRow("clock stands still") << 0;
        QTest::newRow("clock set back") << -3600;
    }
    void waitUntil_endsWithinItsTimeoutWhateverTheClockDoes() {
        QFETCH(int, clockStepSeconds);
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
        QTimer::singleShot(0, [&clock, clockStepSeconds] { clock.advanceSeconds(clockStepSeconds); });
        // The clock cannot bring this wait to its end, so the second has to be measured in some
        // other way.
        QVERIFY(!WaitUntil([] { return false; }, 1));
    }
};

QTEST_GUILESS_MAIN(TestWait)
#include "TestWait.moc"
