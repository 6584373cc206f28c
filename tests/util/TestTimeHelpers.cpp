// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DefaultLocale.h"
#include "support/FixedClock.h"
#include "util/DateHelpers.h"
#include "util/TimeHelpers.h"

#include <QTest>
#include <cstdlib>

using namespace tarnlight;
using tarnlight::test::DefaultLocale;
using tarnlight::test::FixedClock;

namespace {
// The zones this program runs under (through TZ) and their offsets (UTC = local + offset). The
// zones are given by their rules, so that no time zone database needs to be installed.
struct Zone {
    // Compared as a whole with the TZ variable. POSIX counts zones west of Greenwich as positive,
    // so the sign here agrees with that of the offsets: "IST-5:30" goes with -330.
    const char* tz;
    // In minutes. Zones without summer time carry the same value in both fields, and the tests
    // take a difference between the two to mean that the clocks change.
    int summerOffset;
    int winterOffset;
};

constexpr Zone zones[] = {
    {"UTC0", 0, 0},
    {"IST-5:30", -330, -330},             // India
    {"PST8PDT,M3.2.0,M11.1.0", 420, 480}, // the US west coast
};

// Null when TZ is unset or is not spelled exactly as in the table, even if it names an equivalent
// zone.
const Zone* CurrentZone() {
    const QByteArray tz = qgetenv("TZ");
    for (const Zone& zone : zones) {
        if (tz == zone.tz)
            return &zone;
    }
    return nullptr;
}

// Noon on the local clock, so the instant behind it depends on the zone. TZ has to be set before
// the program starts, because these values are built before main runs.
const QDateTime summerNoon(QDate(2026, 7, 1), QTime(12, 0), Qt::LocalTime);
const QDateTime winterNoon(QDate(2026, 1, 15), QTime(12, 0), Qt::LocalTime);
} // namespace

// Checks the offset between local time and UTC and the conversions that rest on it, in whichever
// listed zone the process was started with. One run covers one zone, so full coverage takes a run
// for each entry of the table. Most tests fix the clock first, because the offset applied is the
// one in force now and not the one on the converted date.
class TestTimeHelpers : public QObject {
    Q_OBJECT

    const Zone* m_zone = nullptr;

private slots:
    void initTestCase() {
        // Has to be settled before anything else: the data methods use m_zone without a null
        // check. Skipping here makes Qt Test leave out all the other tests as well.
        m_zone = CurrentZone();
        if (!m_zone)
            QSKIP("run with TZ set to one of the zones above");
    }

    void offset_isTheOneInForceNow_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("summer");
        QTest::newRow("summer") << summerNoon << true;
        QTest::newRow("winter") << winterNoon << false;
    }
    void offset_isTheOneInForceNow() {
        QFETCH(QDateTime, now);
        QFETCH(bool, summer);
        FixedClock clock(now);
        const int expected = summer ? m_zone->summerOffset : m_zone->winterOffset;
        QCOMPARE(UTCOffsetMinutes(), expected);
        // 99 is no possible result, so a value the call failed to write would show. For the offset
        // -330 the parts are -5 and -30, which add up again as -5 * 60 - 30.
        int hours = 99;
        int minutes = 99;
        QVERIFY(GetUTCOffset(hours, minutes));
        QCOMPARE(hours * 60 + minutes, expected);
        QVERIFY(std::abs(minutes) < 60);
        QVERIFY(hours * minutes >= 0); // both carry the sign of the offset
    }

    void utcToLocal_shiftsByTodaysOffset_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<int>("offset");
        const QDateTime summerUTC(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
        const QDateTime winterUTC(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        QTest::newRow("summer time in summer") << summerNoon << summerUTC << m_zone->summerOffset;
        // The offset of the fixed day is used even for a date in the other season. On the US west
        // coast 12:00 UTC in January reads 05:00 here, although the clocks showed 04:00 on that
        // day.
        QTest::newRow("last winter's time in summer") << summerNoon << winterUTC << m_zone->summerOffset;
        QTest::newRow("summer time in winter") << winterNoon << summerUTC << m_zone->winterOffset;
    }
    void utcToLocal_shiftsByTodaysOffset() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, utc);
        QFETCH(int, offset);
        FixedClock clock(now);
        const QDateTime local = UTCToLocal(utc);
        QCOMPARE(local.timeSpec(), Qt::LocalTime);
        QCOMPARE(local.date(), utc.date()); // noon never leaves its day in these zones
        QCOMPARE(local.time(), utc.time().addSecs(-60 * offset));
    }

    void utcToLocal_knownZones() {
        // 12:00 UTC in summer reads 12:00, 17:30 and 05:00 in the three zones.
        FixedClock clock(summerNoon);
        // The last branch takes every offset other than 0 and -330 for the US west coast, so a
        // zone added to the table needs its own branch here.
        const QTime expected = m_zone->summerOffset == 0      ? QTime(12, 0)
                               : m_zone->summerOffset == -330 ? QTime(17, 30)
                                                              : QTime(5, 0);
        QCOMPARE(UTCToLocal(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)).time(), expected);
    }

    void skippedLocalTime_isTakenAsAnHourLater() {
        // 02:30 on the night the clocks go forward does not exist on the US west coast.
        const QDateTime read = ReadDate("2026-03-08 02:30:00");
        QVERIFY(read.isValid());
        {
            // The same moment in the American notation has to give the same result, so the rule
            // for skipped times cannot depend on which format was recognised.
            DefaultLocale american(QLocale(QLocale::English, QLocale::UnitedStates));
            QCOMPARE(ReadDate("3/8/2026 2:30:00 AM"), read);
        }
        const bool skipped = m_zone->summerOffset != m_zone->winterOffset;
        QCOMPARE(read.time(), skipped ? QTime(3, 30) : QTime(2, 30));
        FixedClock clock(summerNoon);
        // Built so that the shift lands on 02:30: on the US west coast this is 09:30 UTC, and
        // taking off the summer offset of 420 minutes gives the missing local time. UTCToLocal
        // then has to settle on 03:30, just as ReadDate did.
        const QDateTime utc = QDateTime(QDate(2026, 3, 8), QTime(2, 30), Qt::UTC).addSecs(60 * m_zone->summerOffset);
        QCOMPARE(UTCToLocal(utc), read);
    }

    void utcToLocal_invalidGivesInvalid() {
        QVERIFY(!UTCToLocal(QDateTime()).isValid());
        QVERIFY(!UTCToLocal(ReadDate("not a date")).isValid());
    }

    void utcNowString_isEnglishUTCThatReadsBack() {
        // With a German default locale the month would come out in German if the text were
        // formatted through that locale, while the expected text has the English "Dec".
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        const QDateTime utc(QDate(2026, 12, 17), QTime(13, 5, 9), Qt::UTC);
        // The clock is given local time, so in zones away from UTC a helper that printed the local
        // clock unconverted would show another hour.
        FixedClock clock(utc.toLocalTime());
        const QString text = UTCNowString();
        QCOMPARE(text, QStringLiteral("Dec 17 2026 13:05:09"));
        QVERIFY(IsValidDate(text));
        QCOMPARE(ReadDate(text, Qt::UTC), utc);
    }
};

QTEST_GUILESS_MAIN(TestTimeHelpers)
#include "TestTimeHelpers.moc"
