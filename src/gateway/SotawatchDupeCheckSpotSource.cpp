// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SotawatchDupeCheckSpotSource.h"

#include "settings/Controls.h"
#include "sotawatch/SotaApiSpotReader.h"

namespace tarnlight {

int SotawatchDupeCheckSpotSource::GetCurrentSotawatchSpots(int maxAgeMinutes, SpotCollection& colSpots,
                                                           QString& errString) {
    if (!usesSotaApi())
        return m_rss.GetCurrentSotawatchSpots(maxAgeMinutes, colSpots, errString);
    return m_sotaApiSpots.GetSotawatchSpotsFromSotaApiNow(m_sotaApiAccess, maxAgeMinutes, colSpots, errString);
}

QString SotawatchDupeCheckSpotSource::SourceName() const {
    return usesSotaApi() ? QStringLiteral("SOTA API") : m_rss.SourceName();
}

bool SotawatchDupeCheckSpotSource::usesSotaApi() const {
    return m_controls.ChosenSotawatchSource() == SotawatchSource::SOTAAPI;
}

} // namespace tarnlight
