#pragma once

#include "alerts/SOTAAlert.h"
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

// Reads the Sotawatch spots new since getSpotsSinceThisSpotID (RSS feed or Twitter search, from the
// addresses in settings), marks those of trusted spotters, and turns self-spots and trusted
// chasers' spots into alert changes: the station's alerts whose default window holds the current
// time are removed (DEL lines), and, unless the comment opts out or the station is excluded, a
// self-spot alert is put in front (ADD line). The alerts page is read once before the first such
// spot. Every change is logged and appended to the alert modifications file; with
// prvLogAlertsAfterSelfSpots the alerts are archived after additions. Returns the reader's result.
int GetSotawatchSpots(bool getSpotsViaRSS, const QString& getSpotsSinceThisSpotID, const TestSettings& objTestSettings,
                      TextCollection& colKnownActivators, const HiddenSettings& settings, SpotIntakeState& alerts,
                      QString& latestSpotID, SpotCollection& colSpots, QString& errString);

} // namespace tarnlight
