// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotawatchSpotReader.h"

#include "sotawatch/RSSFeedReader.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/TwitterFeedReader.h"

namespace tarnlight {

namespace {

// Looks up the texts that belong to a spot source and passes a read request on to that source's
// reader. The texts sit in a table indexed by the numeric value of SotawatchSource, so a new or
// moved enum value needs the same change in the table. ReadSotawatchSpots hands back the chosen
// reader's result unaltered, and nothing is kept between calls.
struct SourceTexts {
    const char* name;
    const char* noConnectionLabel;
};

// In the order of the SotawatchSource values.
constexpr SourceTexts SourcesTexts[SotawatchSourceOptions] = {
    {"the SOTA API", "lblNoConnectionToSOTAAPI"},
    {"the SOTA RSS feed", "lblNoConnectionToRSSFeed"},
    {"the Twitter search", "lblNoConnectionToTwitter"},
};

const SourceTexts& TextsOf(SotawatchSource source) {
    const int index = static_cast<int>(source);
    // A value outside the table, such as -1, falls back to entry 0, so the access stays within the
    // array.
    return SourcesTexts[index >= 0 && index < SotawatchSourceOptions ? index : 0];
}

} // namespace

QString SotawatchSourceName(SotawatchSource source) {
    return QString::fromLatin1(TextsOf(source).name);
}

QString NoConnectionLabel(SotawatchSource source) {
    return QString::fromLatin1(TextsOf(source).noConnectionLabel);
}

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
    // Every value other than the two tested above ends here. This is the only reader that receives
    // the test settings.
    return GetSotawatchSpotsFromTwitter(sources.twitterSearchURL, getSpotsSinceThisSpotID, objTestSettings,
                                        colKnownActivators, latestSpotID, colSpots, errString);
}

} // namespace tarnlight
