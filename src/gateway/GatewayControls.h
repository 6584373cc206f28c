// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

class Controls;
class MonitorView;
class SoundPlayer;
class SpotSubmitter;

// The gateway box was ticked or unticked. Ticked by the user without a Sotawatch login and
// password, it is unticked again with a message (rbnCallsign is refreshed from its box first);
// while the settings load, nothing is checked. The window caption then tells whether gateway mode
// is on.
void RBNSendAllSpotsToSotawatchClicked(Controls& controls, MonitorView& view, bool formLoading, QString& rbnCallsign);

// Tests the Sotawatch login by posting a spot of an association Spotlite rejects: a good login is
// answered with that rejection, a bad one with the login error. Shows the outcome.
void TestSotawatchLogin(const Controls& controls, SpotSubmitter& submitter, MonitorView& view);

// Plays the gateway sound file without waiting, or says that none is set.
void PlayGatewaySoundButton(const Controls& controls, SoundPlayer& player, MonitorView& view);

} // namespace tarnlight
