// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SotawatchDupeCheckSpotSource.h"

#include "settings/Controls.h"
#include "sotawatch/SotaApiSpotReader.h"

namespace tarnlight {

// Reads the spots from the SOTA API when that is the chosen source and leaves other choices,
// Twitter included, to the RSS reader. The choice is looked up at each call, so a change counts
// from the next check.
int SotawatchDupeCheckSpotSource::GetCurrentSotawatchSpots(int maxAgeMinutes, SpotCollection& colSpots,
                                                           QString& errString) {
    if (m_controls.ChosenSotawatchSource() != SotawatchSource::SOTAAPI)
        return m_rss.GetCurrentSotawatchSpots(maxAgeMinutes, colSpots, errString);
    QString latestSpotID;
    return m_sotaApiSpots.GetSotawatchSpotsFromSotaApi(m_sotaApiAccess, QString(), true, maxAgeMinutes, nullptr,
                                                       latestSpotID, colSpots, errString);
}

} // namespace tarnlight
