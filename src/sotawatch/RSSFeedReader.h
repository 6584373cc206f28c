// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

// The copy of the last feed fetched, kept in the application folder for inspection.
inline const QString RSSRawCopyFileName = QStringLiteral("SotawatchSpotsRSS.txt");

// Reads the spots of the RSS spot feed that are newer than getSpotsSinceThisSpotID (all of them
// when it is empty), newest first, into colSpots. Each spot is keyed by its ID, or with
// keyByFrequency by its station's base callsign and rounded frequency (one spot per station and
// frequency). With maxAgeMinutes above 0, reading stops at the first item older than that.
// latestSpotID gets the ID of the newest item read. An empty feedURL means the built-in feed.
// The feed as fetched replaces the raw copy file; a copy that cannot be written is logged, and the
// feed is read all the same.
// Returns -1 when the feed was read, -100 when it could not be fetched, 0 when it was empty or an
// unexpected failure stopped the reading (its description is then in errString).
int GetSotawatchSpotsFromRSS(const QString& feedURL, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                             int maxAgeMinutes, QString& latestSpotID, SpotCollection& colSpots, QString& errString);

// The reading of a fetched feed's text, line by line, as GetSotawatchSpotsFromRSS does it. Only
// the spots of items after the "<lastBuildDate>" line count.
void ReadRSSFeedText(const QString& feedText, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                     int maxAgeMinutes, QString& latestSpotID, SpotCollection& colSpots);

} // namespace tarnlight
