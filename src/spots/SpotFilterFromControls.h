// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarnlight {

class Controls;
struct SpotFilter;

// Fills the pass's filter from the window's controls: texts trimmed, numbers as their whole part,
// check boxes as ticked or not. rbnShowAllSpottedTypes is the hidden setting of that name.
// NoSpotSourceFiltering is left as it is.
void SetSpotFilterFromControls(const Controls& controls, bool rbnShowAllSpottedTypes, SpotFilter& objSpotFilter);

} // namespace tarnlight
