// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

namespace tarnlight {

// Long work on the window's thread, done in slices so that the window keeps answering: the work
// calls Between() between two of its pieces, and once the current slice has lasted
// SliceMilliseconds the pending events run (input, repaints, sockets, timers) and the next slice
// begins. The events that run are those any wait of a pass lets run, so code reachable from them
// checks prvCheckInProgress as it does there.
class EventSlices {
public:
    static constexpr int SliceMilliseconds = 5;

    EventSlices();
    void Between();

private:
    QElapsedTimer m_slice;
};

} // namespace tarnlight
