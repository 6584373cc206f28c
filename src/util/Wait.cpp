#include "util/Wait.h"

#include "util/Clock.h"
#include "util/DateHelpers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tarnlight {

namespace {
// How often a wait with nothing else happening wakes to look at the condition and the clock.
constexpr int WakeIntervalMs = 100;
} // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutSeconds) {
    const QDateTime start = clock().LocalNow();
    QTimer wake;
    wake.start(WakeIntervalMs);
    while (!condition()) {
        if (WholeSecondDifference(start, clock().LocalNow()) >= timeoutSeconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace tarnlight
