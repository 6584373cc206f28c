// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

class Controls;
class MonitorView;
class SoundPlayer;
struct SpotFilter;

// Decides whether the new spots are news under the filter's "Alert When..." choice and, when one
// is, restores the minimised window (when ShowWindowOnAlert) and plays the sound file of the first
// alerted station or summit that has one in the application folder, else the alert sound.
// colAll is the whole spot list, already holding the new spots. suppress silences the sound unless
// a test mode is on. window may be null.
void PlayAlertSounds(const SpotCollection& colNew, const SpotCollection& colAll, const SpotFilter& filter,
                     const TestSettings& testSettings, MonitorView* window, bool suppress, SoundPlayer& player);

// Plays a WAV file; a bare name lies in the application folder. False, doing nothing, for an
// empty name; true otherwise. errString is empty unless the file is missing or would not play.
bool PlaySoundFile(const QString& fileName, bool waitUntilDone, QString& errString, SoundPlayer& player);

// The "Play" button beside the alert sound box: plays txtAlertSound, or says why it cannot.
void PlayAlertSoundButton(const Controls& controls, SoundPlayer& player, MonitorView& view);

} // namespace tarnlight
