// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Clock.h"

namespace tarnlight::test {

// A clock that stands still until the test moves it; installed for as long as it lives.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& localNow) : m_now(localNow), m_override(*this) {}
    QDateTime LocalNow() const override { return m_now; }
    void set(const QDateTime& localNow) { m_now = localNow; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
    ClockOverride m_override;
};

} // namespace tarnlight::test
