// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/EventSlices.h"

#include <QCoreApplication>

namespace tarnlight {

EventSlices::EventSlices() {
    m_slice.start();
}

void EventSlices::Between() {
    if (m_slice.elapsed() < SliceMilliseconds)
        return;
    QCoreApplication::processEvents();
    // The next slice is timed from here, after the events ran, so their own time does not shorten
    // it.
    m_slice.start();
}

} // namespace tarnlight
