// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "settings/Controls.h"
#include "sotawatch/SotawatchSpotReader.h"
#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

struct HiddenSettings;
struct SpotFilter;

// The window's alerts and callsign lists that the spot intake reads and changes.
struct SpotIntakeState {
    const SpotFilter& objSpotFilter; // its alert windows are the default ones
    const TextCollection& colTrustedSpotters;
    const TextCollection& colExcludedActivators;
    AlertCollection& colAlerts;
    TextCollection& colAlertStations;
};

// Reads the Sotawatch spots new since getSpotsSinceThisSpotID (from the chosen source: the SOTA API,
// or the RSS feed or Twitter search at the addresses in settings), marks those of trusted spotters, and turns
// self-spots and trusted chasers' spots into alert changes: the station's alerts whose default window holds the spot's
// time are removed (DEL lines), and, unless the comment opts out or the station is excluded, a
// self-spot alert is put in front (ADD line). A spot whose self-spot alert's after-window has passed changes nothing.
// The alerts (of the SOTA API when it is the source, else of the alerts page) are read once before the first such spot.
// Every change is logged and appended to the alert modifications file; with prvLogAlertsAfterSelfSpots the alerts are
// archived after additions. Returns the reader's result.
int GetSotawatchSpots(SotawatchSource source, const QString& getSpotsSinceThisSpotID,
                      const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                      const HiddenSettings& settings, const SotaApiReaders& sotaApi, SpotIntakeState& alerts,
                      QString& latestSpotID, SpotCollection& colSpots, QString& errString);

} // namespace tarnlight
