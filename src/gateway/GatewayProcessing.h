// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"
#include "util/Collection.h"

#include <QString>

namespace tarnlight {

class Controls;
class DupeCheckSpotSource;
class GatewayDecisionLog;
class GatewaySendTimes;
class SoundPlayer;
class SpotSubmitter;

// What gateway processing works with: the controls it reads live (the gateway box, the login,
// duplicate filtering, the comment template, the dry run box), the window state it reads and keeps,
// and the parts that post spots, read Sotawatch for the final check, play the gateway sound and
// record each decision.
struct GatewayContext {
    Controls& controls;
    const TextCollection& colExcludedActivators;
    // The recent Sotawatch spots, newest first; a duplicate found here gets its log lines set.
    const SpotCollection& prvColCurrentSotawatchSpots;
    // The local time of the last post per station base callsign, kept across restarts.
    GatewaySendTimes& prvColGatewaySendTimes;
    int prvRBNConnectionTimeout;
    // Set when the window began to close, which a wait of the gateway may let happen.
    const bool& prvClosing;
    SpotSubmitter& submitter;
    DupeCheckSpotSource& finalDupeCheck;
    SoundPlayer& sound;
    GatewayDecisionLog& decisions;
};

// Decides, spot by spot, which of a pass's new RBN spots to post to Sotawatch, and posts them:
// only alert-matched CQ spots of activators not excluded, never a duplicate of a spot already on
// Sotawatch, never a second post for one station within the minimum interval (a post whose outcome
// is unknown counts as sent). Every step goes to the event log, the refusals to "GatewaySpotLog.txt",
// and every alert-matched CQ spot gets exactly one decision (see GatewayDecisionLog), also those
// left when a batch ends early. In a dry run every decision is made and recorded and nothing is
// posted. Returns -1 when the batch was worked through, -200 when a post already under way did not
// end in time, 0 when nothing was done (the gateway off, no login, no spots, or duplicate filtering
// had to be switched on first) and when the window closed meanwhile: nothing is posted after that.
// The numbers are the fields' as typed: a duplicate age below 1 minute counts as 30, a negative
// delay as none, a minimum interval below 5 seconds as 5.
int PerformGatewayProcessing(GatewayContext& context, const SpotCollection& colNewSpots, int dupeSpotMaxAgeInMinutes,
                             int delayBeforeFinalDupeCheckInSeconds, int minimumSecondsBetweenSpotsOfSameStation,
                             const QString& gatewaySound, bool playSoundSpotSentSuccessfully, bool playSoundSpotIsDupe,
                             QString& errString);

} // namespace tarnlight
