// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

// Reads the spot messages that are newer than getSpotsSinceThisSpotID from a search service that
// answers in the old Twitter search layout. The URL template holds "ZZZZ" where the since-ID
// goes. latestSpotID gets the ID of the first (newest) spot read. Returns -1 when a non-empty
// answer came (whatever it held), -100 when none came.
int GetSotawatchSpotsFromTwitter(const QString& urlTemplate, const QString& getSpotsSinceThisSpotID,
                                 const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                                 QString& latestSpotID, SpotCollection& colSpots, QString& errString);

// Turns the messages of a search answer into spots (keyed by message ID; a second operator gets a
// hidden spot of its own). Stations missing from colKnownActivators (when given) are added to it
// and appended to "SOTAActivators.txt" when that file exists. The test settings, when given, may
// replace every station or summit. Returns -1 when it read to the end, else the number of the
// failure that stopped it.
int ParseTwitterSearchResults(const QString& jsonText, const TestSettings* objTestSettings,
                              TextCollection* colKnownActivators, SpotCollection& colSpots);

} // namespace tarnlight
