#pragma once

#include "settings/Controls.h"
#include "spots/Spot.h"
#include "util/SotaApi.h"

#include <QString>

namespace tarnlight {

class SotaApiSpotReader;

// Where the Sotawatch spots come from: the RSS feed, the Twitter search template, or the SOTA
// API through the reader that keeps its spot list.
struct SotawatchSources {
    QString rssFeedURL;
    QString twitterSearchURL;
    SotaApiAccess sotaApi;
    SotaApiSpotReader& sotaApiSpots;
};

// The Sotawatch spots that are new since getSpotsSinceThisSpotID, newest first, keyed by ID, from
// the chosen source; the result is that of the reader used.
int ReadSotawatchSpots(SotawatchSource source, const SotawatchSources& sources, const QString& getSpotsSinceThisSpotID,
                       const TestSettings& objTestSettings, TextCollection& colKnownActivators, QString& latestSpotID,
                       SpotCollection& colSpots, QString& errString);

} // namespace tarnlight
