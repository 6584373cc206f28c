#include "sotawatch/SotawatchSpotReader.h"

#include "sotawatch/RSSFeedReader.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/TwitterFeedReader.h"

namespace tarnlight {

int ReadSotawatchSpots(SotawatchSource source, const SotawatchSources& sources, const QString& getSpotsSinceThisSpotID,
                       const TestSettings& objTestSettings, TextCollection& colKnownActivators, QString& latestSpotID,
                       SpotCollection& colSpots, QString& errString) {
    if (source == SotawatchSource::SOTAAPI)
        return sources.sotaApi.spots.GetSotawatchSpotsFromSotaApi(sources.sotaApi.access, getSpotsSinceThisSpotID,
                                                                  false, 0, &colKnownActivators, latestSpotID, colSpots,
                                                                  errString);
    if (source == SotawatchSource::RSSFeed)
        return GetSotawatchSpotsFromRSS(sources.rssFeedURL, getSpotsSinceThisSpotID, false, 0, latestSpotID, colSpots,
                                        errString);
    return GetSotawatchSpotsFromTwitter(sources.twitterSearchURL, getSpotsSinceThisSpotID, objTestSettings,
                                        colKnownActivators, latestSpotID, colSpots, errString);
}

} // namespace tarnlight
