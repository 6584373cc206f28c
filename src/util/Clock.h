// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace tarnlight {

// The source of the current time. The whole system asks clock() for "now"; tests install their
// own clock with ClockOverride.
class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time.
    virtual QDateTime LocalNow() const = 0;
    // The current UTC date and time.
    QDateTime UTCNow() const { return LocalNow().toUTC(); }
};

const Clock& clock();

// Installs a clock for as long as it lives (tests only).
class ClockOverride {
public:
    explicit ClockOverride(const Clock& replacement);
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

private:
    const Clock* m_previous;
};

} // namespace tarnlight
