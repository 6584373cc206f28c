// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tarnlight {

// Lets pending events run until the condition holds or timeoutSeconds whole seconds of the clock
// have passed (seconds counted by boundaries, as WholeSecondDifference does). Whatever the clock
// does meanwhile (standing still, set back), the wait never lasts longer than timeoutSeconds of
// real time. Sleeps between events and wakes on a coarse timer to look at the clock again; never
// spins. Returns whether the condition held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutSeconds);

} // namespace tarnlight
