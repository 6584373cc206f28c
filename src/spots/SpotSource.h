// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"
#include "util/Collection.h"

#include <QString>
#include <memory>

namespace tarnlight {

struct SOTAAlert;
struct SpotFilter;

// What one pass of the check cycle hands each source: the pass's filter and test switches, and
// the window's callsign lists and alerts, which a source may read and (the alerts, the known
// activators) change.
struct SpotPass {
    const SpotFilter& objSpotFilter;
    const TestSettings& objTestSettings;
    TextCollection& colKnownActivators;
    const TextCollection& colTrustedSpotters;
    const TextCollection& colExcludedActivators;
    Collection<std::shared_ptr<SOTAAlert>>& colAlerts;
    TextCollection& colAlertStations;
};

// One place spots come from: a feed read once per pass, or a link that stays up between passes.
// It keeps its own state for the window's whole life, is handed its settings by its owner, and
// shows its own status (its no-connection label) through the view it was given. Results follow
// the system's convention: -1 success, -100 no connection, 0 nothing done, else a failure number.
class SpotSource {
public:
    virtual ~SpotSource() = default;

    // The name its fetches are logged under.
    virtual QString Name() const = 0;
    // Whether the pass asks it for spots now; its settings decide.
    virtual bool Enabled() const { return true; }
    // Its spots are matched to the alerts as they are read, so the alerts are brought up to date
    // before the first such source of a pass.
    virtual bool MatchesAlerts() const { return false; }
    // Its spots are offered to the gateway, which posts them to Sotawatch.
    virtual bool FeedsGateway() const { return false; }

    // The window starts: the state of a fresh start.
    virtual void Begin() {}
    // Opens the link, where the source has one and its settings allow it.
    virtual int Connect(QString& errString) {
        errString.clear();
        return -1;
    }
    // Closes the link, where the source has one.
    virtual int Close(QString& errString) {
        errString.clear();
        return -1;
    }
    // The spots that are new since the last pass, newest first, into colNewSpots.
    virtual int Poll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString) = 0;
};

} // namespace tarnlight
