// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

class Controls;
class MonitorView;
class SoundPlayer;
class SotaSignOn;
class SpotSubmitter;

// The gateway box was ticked or unticked. Ticked by the user without what the chosen way of posting
// needs (a Sotawatch login and password for the form; for the SOTA API, given signOn, a SOTA
// sign-in), it is unticked again with a message (rbnCallsign is refreshed from its box first);
// while the settings load, nothing is checked. The window caption then tells whether gateway mode
// is on.
void RBNSendAllSpotsToSotawatchClicked(Controls& controls, MonitorView& view, bool formLoading, QString& rbnCallsign,
                                       const SotaSignOn* signOn = nullptr);

// Shows in the window caption whether gateway mode is on, and whether as a dry run.
void ShowGatewayModeInCaption(const Controls& controls, MonitorView& view);

// Tests the Sotawatch login by posting a spot of an association Spotlite rejects: a good login is
// answered with that rejection, a bad one with the login error. Posting through the SOTA API
// (given signOn), it checks the sign-in's tokens with the provider instead and shows who is signed
// in. Shows the outcome.
void TestSotawatchLogin(const Controls& controls, SpotSubmitter& submitter, MonitorView& view,
                        SotaSignOn* signOn = nullptr);

// "Sign In to SOTA...": starts the browser sign-in, or says why it cannot.
void SignInToSota(SotaSignOn& signOn, MonitorView& view);

// Plays the gateway sound file without waiting, or says that none is set.
void PlayGatewaySoundButton(const Controls& controls, SoundPlayer& player, MonitorView& view);

} // namespace tarnlight
