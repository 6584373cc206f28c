// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"
#include "util/Collection.h"

#include <QDateTime>
#include <QString>

namespace tarnlight {

class Controls;
class DupeCheckSpotSource;
class SoundPlayer;
class SpotSubmitter;

// What gateway processing works with: the controls it reads live (the gateway box, the login,
// duplicate filtering, the comment template), the window state it reads and keeps, and the parts
// that post spots, read Sotawatch for the final check and play the gateway sound.
struct GatewayContext {
    Controls& controls;
    const TextCollection& colExcludedActivators;
    // The recent Sotawatch spots, newest first; a duplicate found here gets its log lines set.
    const SpotCollection& prvColCurrentSotawatchSpots;
    // The local time of the last successful post per station base callsign.
    Collection<QDateTime>& prvColGatewaySendTimes;
    int prvRBNConnectionTimeout;
    // Set when the window began to close, which a wait of the gateway may let happen.
    const bool& prvClosing;
    SpotSubmitter& submitter;
    DupeCheckSpotSource& finalDupeCheck;
    SoundPlayer& sound;
};

// Decides, spot by spot, which of a pass's new RBN spots to post to Sotawatch, and posts them:
// only alert-matched CQ spots of activators not excluded, never a duplicate of a spot already on
// Sotawatch, never a second post for one station within the minimum interval. Every decision goes
// to the event log and the refusals to "GatewaySpotLog.txt". Returns -1 when the batch was worked
// through, -200 when a post already under way did not end in time, 0 when nothing was done (the
// gateway off, no login, no spots, or duplicate filtering had to be switched on first) and when
// the window closed meanwhile: nothing is posted after that.
int PerformGatewayProcessing(GatewayContext& context, const SpotCollection& colNewSpots, int dupeSpotMaxAgeInMinutes,
                             int delayBeforeFinalDupeCheckInSeconds, int minimumSecondsBetweenSpotsOfSameStation,
                             const QString& gatewaySound, bool playSoundSpotSentSuccessfully, bool playSoundSpotIsDupe,
                             QString& errString);

} // namespace tarnlight
