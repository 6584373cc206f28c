// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempAppFolder.h"
#include "util/StallProbe.h"

#include <QTest>
#include <QThread>
#include <algorithm>

using namespace tarnlight;
using namespace tarnlight::test;

class TestStallProbe : public QObject {
    Q_OBJECT

private slots:
    // A thread that does not serve its events for a while shows it in the probe's file: every
    // line is "<ms since the start> <lateness in µs>", in time order, and one tick is at least as
    // late as the block lasted.
    void blockedEventLoop_showsAsLateTick() {
        constexpr int BlockMs = 120;
        TempAppFolder folder;
        const QString path = folder.file(QStringLiteral("stalls.txt"));
        {
            StallProbe probe(path);
            QTest::qWait(5 * StallProbe::TickMilliseconds);
            QThread::msleep(BlockMs);
            QTest::qWait(3 * StallProbe::TickMilliseconds);
        }
        qint64 previousMs = -1;
        qint64 latest = 0;
        const QList<QByteArray> lines = folder.read(QStringLiteral("stalls.txt")).split('\n');
        QVERIFY(lines.size() > 3);
        QVERIFY(lines.last().isEmpty());
        for (const QByteArray& line : lines.first(lines.size() - 1)) {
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
