// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/StallProbe.h"

#include "util/FileWriter.h"

#include <algorithm>
#include <utility>

namespace tarnlight {

namespace {
// Measures how late a 16 ms timer is served on its thread. The constructor starts the clock and
// then the timer; each tick adds a line to a buffer in memory, and flush hands the buffer to the
// file writer.
constexpr qint64 NsPerMs = 1000 * 1000;
constexpr qint64 FlushIntervalNs = 1000 * NsPerMs;
} // namespace

StallProbe::StallProbe(const QString& filePath, QObject* parent) : QObject(parent), m_filePath(filePath) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &StallProbe::tick);
    m_sinceStart.start();
    m_pending = "# started at " + QByteArray::number(m_sinceStart.msecsSinceReference()) + " ms\n";
    m_timer.start();
}

StallProbe::~StallProbe() {
    flush();
}

void StallProbe::tick() {
    const qint64 now = m_sinceStart.nsecsElapsed();
    // Measured from the previous tick, not from a fixed schedule, so one stall counts once. A tick
    // 14 ms after the last gives -2 ms, cut to 0.
    const qint64 lateness = std::max<qint64>(0, now - m_lastTickNs - TickMilliseconds * NsPerMs);
    m_lastTickNs = now;
    m_pending += QByteArray::number(now / NsPerMs) + ' ' + QByteArray::number(lateness / 1000) + '\n';
    if (now - m_lastFlushNs >= FlushIntervalNs)
        flush();
}

void StallProbe::flush() {
    m_lastFlushNs = m_sinceStart.nsecsElapsed();
    if (m_pending.isEmpty())
        return;
    // By the file writer: the probe must not make the stalls it measures.
    fileWriter().Append(m_filePath, std::exchange(m_pending, QByteArray()), {});
}

} // namespace tarnlight
