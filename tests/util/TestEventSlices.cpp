// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/EventSlices.h"

#include <QTest>
#include <QThread>
#include <QTimer>

using namespace tarnlight;

class TestEventSlices : public QObject {
    Q_OBJECT

private slots:
    // Work whose pieces together outlast a slice lets a pending event run between two pieces,
    // not only when it is done.
    void longWork_letsPendingEventsRunBetweenPieces() {
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        EventSlices slices;
        int piecesBeforeEvent = -1;
        for (int piece = 0; piece < 4; ++piece) {
            QThread::msleep(EventSlices::SliceMilliseconds);
            slices.Between();
            if (ran && piecesBeforeEvent < 0)
                piecesBeforeEvent = piece + 1;
        }
        QCOMPARE(piecesBeforeEvent, 1);
    }
};

QTEST_GUILESS_MAIN(TestEventSlices)
#include "TestEventSlices.moc"
