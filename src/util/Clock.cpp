// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Clock.h"

namespace tarnlight {

namespace {
// Hands out the time through one shared pointer, which overrides redirect and later put back.
class SystemClock : public Clock {
public:
    QDateTime LocalNow() const override { return QDateTime::currentDateTime(); }
};

const SystemClock systemClock;
const Clock* current = &systemClock;
} // namespace

const Clock& clock() {
    return *current;
}

// Keeps only the address, so the replacement must outlive this object.
ClockOverride::ClockOverride(const Clock& replacement) : m_previous(current) {
    current = &replacement;
}

// Nested overrides must end in reverse order, or a stale clock returns.
ClockOverride::~ClockOverride() {
    current = m_previous;
}

} // namespace tarnlight
