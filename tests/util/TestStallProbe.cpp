// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempAppFolder.h"
#include "util/StallProbe.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <algorithm>

using namespace tarnlight;
using namespace tarnlight::test;

class TestStallProbe : public QObject {
    Q_OBJECT

private slots:
    // A thread that does not serve its events for a while shows it in the probe's file: after the
    // start on the monotonic clock, every line is "<ms since the start> <lateness in µs>", in time
    // order, and one tick is at least as late as the block lasted.
    void blockedEventLoop_showsAsLateTick() {
        constexpr int BlockMs = 120;
        TempAppFolder folder;
        const QString path = folder.file(QStringLiteral("stalls.txt"));
        QElapsedTimer monotonic;
        monotonic.start();
        const qint64 before = monotonic.msecsSinceReference();
        {
            StallProbe probe(path);
            QTest::qWait(5 * StallProbe::TickMilliseconds);
            QThread::msleep(BlockMs);
            QTest::qWait(3 * StallProbe::TickMilliseconds);
        }
        const qint64 after = before + monotonic.elapsed();
        qint64 previousMs = -1;
        qint64 latest = 0;
        const QList<QByteArray> lines = folder.read(QStringLiteral("stalls.txt")).split('\n');
        QVERIFY(lines.size() > 3);
        QVERIFY(lines.last().isEmpty());
        const QList<QByteArray> start = lines.first().split(' ');
        QCOMPARE(start.size(), 5);
        QCOMPARE(start[0] + ' ' + start[1] + ' ' + start[2] + ' ' + start[4], QByteArray("# started at ms"));
        const qint64 startedAt = start[3].toLongLong();
        QVERIFY2(startedAt >= before && startedAt <= after, lines.first().constData());
        for (const QByteArray& line : lines.sliced(1, lines.size() - 2)) {
            const QList<QByteArray> fields = line.split(' ');
            QCOMPARE(fields.size(), 2);
            bool msRead = false;
            bool latenessRead = false;
            const qint64 ms = fields[0].toLongLong(&msRead);
            const qint64 lateness = fields[1].toLongLong(&latenessRead);
            QVERIFY2(msRead && latenessRead && ms >= previousMs && lateness >= 0, line.constData());
            previousMs = ms;
            latest = std::max(latest, lateness);
        }
        QVERIFY2(latest >= (BlockMs - StallProbe::TickMilliseconds) * 1000, QByteArray::number(latest).constData());
    }
};

QTEST_GUILESS_MAIN(TestStallProbe)
#include "TestStallProbe.moc"
