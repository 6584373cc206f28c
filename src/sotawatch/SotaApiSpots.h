// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tarnlight {

// One element of the SOTA API's spot list as a spot, filled as the feed readers fill theirs. The
// ID is the element's id; a spot of the "QRT" type shows "QRT" as its mode when it has none and
// at the head of its comment. Fields that are missing, null or of another type read as empty or 0.
Spot ReadSotaApiSpot(const QJsonObject& element);

// The spots of the list that are newer than getSpotsSinceThisSpotID (a higher id; every spot when
// it is empty or no id), newest first, added to colSpots under their ID, or under their SpotKey
// with keyByFrequency (one spot per station and kHz). Elements without an id, spots that name no
// station and "TEST" spots are left out. With maxAgeMinutes above 0 the reading stops at the
// first spot older than that. latestSpotID becomes the highest id read, and stays as it was when no spot is new. A spot
// naming two operators gives a hidden second spot for the second one (its ID ends in "B"). When colKnownActivators is
// given, each spot's station is looked up there, and stations not yet in it are added to it and to newActivators.
void ReadSotaApiSpots(const QJsonArray& list, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                      int maxAgeMinutes, TextCollection* colKnownActivators, QStringList& newActivators,
                      QString& latestSpotID, SpotCollection& colSpots);

} // namespace tarnlight
