#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

// Where the Sotawatch spots come from: the RSS feed or the Twitter search template.
struct SotawatchSources {
    QString rssFeedURL;
    QString twitterSearchURL;
};

// The Sotawatch spots that are new since getSpotsSinceThisSpotID, newest first, keyed by ID, from
// the RSS feed (getSpotsViaRSS) or the Twitter search; the result is that of the reader used.
int ReadSotawatchSpots(bool getSpotsViaRSS, const SotawatchSources& sources, const QString& getSpotsSinceThisSpotID,
                       const TestSettings& objTestSettings, TextCollection& colKnownActivators, QString& latestSpotID,
                       SpotCollection& colSpots, QString& errString);

} // namespace tarnlight
