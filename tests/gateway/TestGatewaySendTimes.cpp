// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewaySendTimes.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Built in UTC because the file stores times with a Z suffix. The tests hand over and compare
// local times, so the expected bytes stay the same in whatever time zone the tests run.
const QDateTime Now(QDate(2026, 12, 18), QTime(10, 0, 0), Qt::UTC);
const QString FileName = QString::fromLatin1(GatewaySendTimes::FileName);
} // namespace

// Each test pins the clock and uses its own folder, then checks both what LastSent answers and the
// exact bytes Record leaves on disk, so a change to the line format or entry order fails here.
class TestGatewaySendTimes : public QObject {
    Q_OBJECT

private slots:
    void load_takesWhatIsGood_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("stations");
        // A null array means that no file is written at all, while the next row's QByteArray("")
        // is empty but not null and gives a file of zero bytes.
        QTest::newRow("missing") << QByteArray() << QStringList();
        QTest::newRow("empty") << QByteArray("") << QStringList();
        QTest::newRow("two stations") << QByteArray("G4ABC|2026-12-18T09:59:00Z\r\nM0XYZ|2026-12-18T09:58:00Z\r\n")
                                      << QStringList{QStringLiteral("G4ABC"), QStringLiteral("M0XYZ")};
        // The tail "2026-12-18T09:5" is no complete time, so that entry is lost, but the whole
        // line before it must survive.
        QTest::newRow("cut mid-line") << QByteArray("G4ABC|2026-12-18T09:59:00Z\r\nM0XYZ|2026-12-18T09:5")
                                      << QStringList{QStringLiteral("G4ABC")};
        // Here the separator is missing too, and the good line ends in a bare \n, which has to
        // load as well as \r\n.
        QTest::newRow("cut after the callsign")
            << QByteArray("G4ABC|2026-12-18T09:59:00Z\nM0XYZ") << QStringList{QStringLiteral("G4ABC")};
        QTest::newRow("a future date") << QByteArray("G4ABC|2027-12-18T09:59:00Z\r\nM0XYZ|2026-12-18T09:58:00Z\r\n")
                                       << QStringList{QStringLiteral("M0XYZ")};
        QTest::newRow("no time zone, no date, a bad date")
            << QByteArray("G4ABC|2026-12-18T09:59:00\r\nM0XYZ|09:58:00Z\r\nOK1AB|2026-13-18T09:58:00Z\r\n")
            << QStringList();
        // The explicit length 5 is needed because the leading zero byte would otherwise end the
        // string at once. G4ABC has a good time but a third field, so its line is refused.
        QTest::newRow("binary noise, extra fields")
            << QByteArray("\x00\xff\xfe|\x01", 5) + "\r\nG4ABC|2026-12-18T09:59:00Z|x\r\nM0XYZ|2026-12-18T09:58:00Z\r\n"
            << QStringList{QStringLiteral("M0XYZ")};
    }
    void load_takesWhatIsGood() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, stations);
        TempAppFolder folder;
        FixedClock clock(Now.toLocalTime());
        if (!file.isNull())
            folder.write(FileName, file);
        GatewaySendTimes times;
        times.Load();
        // The matching count, together with a valid time for each expected station, shows that
        // nothing else was loaded.
        QCOMPARE(times.Count(), stations.size());
        for (const QString& station : stations)
            QVERIFY(times.LastSent(station, false).isValid());

        // The next post rewrites the file whole: what was good, and the new post.
        times.Record(QStringLiteral("g4new"), Now.toLocalTime(), 3600, false);
        // The loaded posts are 60 and 120 seconds old, well inside the 3600 second interval, so
        // Record must keep them, in file order and ahead of the new one.
        QByteArray expected;
        for (const QString& station : stations)
            expected +=
                station.toUtf8() + '|' + times.LastSent(station, false).toUTC().toString(Qt::ISODate).toUtf8() + "\r\n";
        QCOMPARE(folder.read(FileName), expected + "g4new|2026-12-18T10:00:00Z\r\n");
    }

    void record_dropsTimesOlderThanTheLongestInterval() {
        TempAppFolder folder;
        FixedClock clock(Now.toLocalTime());
        GatewaySendTimes times;
        // With a 60 second interval, the post from 100 seconds ago is dropped and the one from 30
        // seconds ago stays.
        times.Record(QStringLiteral("G4ABC"), Now.addSecs(-100).toLocalTime(), 60, false);
        times.Record(QStringLiteral("M0XYZ"), Now.addSecs(-30).toLocalTime(), 60, false);
        times.Record(QStringLiteral("OK1AB"), Now.toLocalTime(), 60, false);
        QVERIFY(!times.LastSent(QStringLiteral("G4ABC"), false).isValid());
        // The lower-case lookup finds the entry recorded in capitals, and the file keeps the
        // spelling that was recorded.
        QCOMPARE(times.LastSent(QStringLiteral("m0xyz"), false), Now.addSecs(-30).toLocalTime());
        QCOMPARE(folder.read(FileName), QByteArray("M0XYZ|2026-12-18T09:59:30Z\r\nOK1AB|2026-12-18T10:00:00Z\r\n"));

        // A restart finds them again.
        GatewaySendTimes restarted;
        restarted.Load();
        QCOMPARE(restarted.LastSent(QStringLiteral("OK1AB"), false), Now.toLocalTime());
    }

    void dryRun_countsInMemoryOnly() {
        TempAppFolder folder;
        FixedClock clock(Now.toLocalTime());
        GatewaySendTimes times;
        times.Record(QStringLiteral("G4ABC"), Now.addSecs(-20).toLocalTime(), 60, false);
        // The last argument marks a dry run. This later time shows only when LastSent is also
        // asked with true; the real answer stays at 09:59:40, and so does the file.
        times.Record(QStringLiteral("G4ABC"), Now.toLocalTime(), 60, true);
        times.Record(QStringLiteral("M0XYZ"), Now.toLocalTime(), 60, true);
        QCOMPARE(times.LastSent(QStringLiteral("G4ABC"), true), Now.toLocalTime());
        QCOMPARE(times.LastSent(QStringLiteral("G4ABC"), false), Now.addSecs(-20).toLocalTime());
        QVERIFY(!times.LastSent(QStringLiteral("M0XYZ"), false).isValid());
        QCOMPARE(folder.read(FileName), QByteArray("G4ABC|2026-12-18T09:59:40Z\r\n"));
    }

    void callsignsThatWouldBreakTheFile_areKeptInMemoryOnly() {
        TempAppFolder folder;
        FixedClock clock(Now.toLocalTime());
        GatewaySendTimes times;
        // Written as is, this callsign would split into the lines "G4|X" and
        // "Y|2026-12-18T10:00:00Z", and the second would load as a station named Y.
        times.Record(QStringLiteral("G4|X\r\nY"), Now.toLocalTime(), 60, false);
        times.Record(QStringLiteral("G4ABC"), Now.toLocalTime(), 60, false);
        QVERIFY(times.LastSent(QStringLiteral("G4|X\r\nY"), false).isValid());
        QCOMPARE(folder.read(FileName), QByteArray("G4ABC|2026-12-18T10:00:00Z\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestGatewaySendTimes)
#include "TestGatewaySendTimes.moc"
