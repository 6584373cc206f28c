// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

// Where the gateway reads the spots on Sotawatch right before it posts, for its last duplicate
// check. Another source can take the place of the RSS feed without any change to the rules.
class DupeCheckSpotSource {
public:
    virtual ~DupeCheckSpotSource() = default;

    // The spots on Sotawatch now, newest first, at most one per station and kHz, keyed by
    // MakeSpotKey of their base callsign and frequency; reading stops at the first spot older than
    // maxAgeMinutes. -1 when the source was read, else the reason it could not be.
    virtual int GetCurrentSotawatchSpots(int maxAgeMinutes, SpotCollection& colSpots, QString& errString) = 0;
};

} // namespace tarnlight
