// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/RSSDupeCheckSpotSource.h"

#include "settings/HiddenSettings.h"
#include "sotawatch/RSSFeedReader.h"

namespace tarnlight {

// Fills colSpots from the RSS feed and passes the reader's result on; the latest spot ID it also
// hands back is dropped here.
int RSSDupeCheckSpotSource::GetCurrentSotawatchSpots(int maxAgeMinutes, SpotCollection& colSpots, QString& errString) {
    QString latestSpotID;
    return GetSotawatchSpotsFromRSS(m_settings.prvURLRSSFeed, QString(), true, maxAgeMinutes, latestSpotID, colSpots,
                                    errString);
}

} // namespace tarnlight
