// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gateway/DupeCheckSpotSource.h"

namespace tarnlight {

struct HiddenSettings;

// The spots on Sotawatch as the RSS spot feed shows them, every item of it, read from the feed
// address of the hidden settings at each check.
class RSSDupeCheckSpotSource : public DupeCheckSpotSource {
public:
    explicit RSSDupeCheckSpotSource(const HiddenSettings& settings) : m_settings(settings) {}

    int GetCurrentSotawatchSpots(int maxAgeMinutes, SpotCollection& colSpots, QString& errString) override;

private:
    const HiddenSettings& m_settings;
};

} // namespace tarnlight
