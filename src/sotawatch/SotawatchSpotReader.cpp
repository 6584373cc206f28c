#include "sotawatch/SotawatchSpotReader.h"

#include "sotawatch/RSSFeedReader.h"
#include "sotawatch/TwitterFeedReader.h"

namespace tarnlight {

int ReadSotawatchSpots(bool getSpotsViaRSS, const SotawatchSources& sources, const QString& getSpotsSinceThisSpotID,
                       const TestSettings& objTestSettings, TextCollection& colKnownActivators, QString& latestSpotID,
                       SpotCollection& colSpots, QString& errString) {
    if (getSpotsViaRSS)
        return GetSotawatchSpotsFromRSS(sources.rssFeedURL, getSpotsSinceThisSpotID, false, 0, latestSpotID, colSpots,
                                        errString);
    return GetSotawatchSpotsFromTwitter(sources.twitterSearchURL, getSpotsSinceThisSpotID, objTestSettings,
                                        colKnownActivators, latestSpotID, colSpots, errString);
}

} // namespace tarnlight
