// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gateway/RSSDupeCheckSpotSource.h"

namespace tarnlight {

class Controls;
class SotaApiSpotReader;
struct SotaApiAccess;

// The spots on Sotawatch as the chosen Sotawatch source shows them: the SOTA API's spot list (the
// one the spot intake keeps, asked again when its epoch gate is due) when the API is chosen, else
// the RSS feed, which has always served the final check.
class SotawatchDupeCheckSpotSource : public DupeCheckSpotSource {
public:
    SotawatchDupeCheckSpotSource(const Controls& controls, const HiddenSettings& settings,
                                 SotaApiSpotReader& sotaApiSpots, const SotaApiAccess& sotaApiAccess)
        : m_controls(controls), m_rss(settings), m_sotaApiSpots(sotaApiSpots), m_sotaApiAccess(sotaApiAccess) {}

    int GetCurrentSotawatchSpots(int maxAgeMinutes, SpotCollection& colSpots, QString& errString) override;

private:
    const Controls& m_controls;
    RSSDupeCheckSpotSource m_rss;
    SotaApiSpotReader& m_sotaApiSpots;
    const SotaApiAccess& m_sotaApiAccess;
};

} // namespace tarnlight
