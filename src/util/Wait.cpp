// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Wait.h"

#include "util/Clock.h"
#include "util/DateHelpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace tarnlight {

namespace {
// How often a wait with nothing else happening wakes to look at the condition and the clock.
constexpr int WakeIntervalMs = 100;
} // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutSeconds) {
    const QDateTime start = clock().LocalNow();
    // The clock counts whole seconds by their boundaries, so it ends the wait at the latest
    // timeoutSeconds after the start. The monotonic deadline of the same length only matters when
    // the clock stands still or is set back meanwhile: the wait still ends on time.
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(timeoutSeconds, 0)));
    QTimer wake;
    wake.start(WakeIntervalMs);
    while (!condition()) {
        if (WholeSecondDifference(start, clock().LocalNow()) >= timeoutSeconds || deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace tarnlight
