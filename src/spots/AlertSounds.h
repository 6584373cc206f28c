// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

class Controls;
class MonitorView;
class SoundPlayer;
struct NewsAlert;
struct SpotFilter;

// Decides whether the new spots are news (DecideNews) and acts on the answer: restores the window
// (RestoreWindowForNews) and plays the alert's sound (PlayNewsSound). window may be null.
void PlayAlertSounds(const SpotCollection& colNew, const SpotCollection& colAll, const SpotFilter& filter,
                     const TestSettings& testSettings, MonitorView* window, bool suppress, SoundPlayer& player);

// When an alert is due and ShowWindowOnAlert is set: a minimised window comes back on its first
// tab, the spot list. A window that is not minimised keeps its state and tab. window may be null.
void RestoreWindowForNews(const NewsAlert& news, const SpotFilter& filter, MonitorView* window);

// When an alert is due: plays the sound file of the first alerted station or summit that has one
// in the application folder, else the alert sound.
void PlayNewsSound(const NewsAlert& news, const SpotFilter& filter, SoundPlayer& player);

// Plays a WAV file; a bare name lies in the application folder. False, doing nothing, for an
// empty name; true otherwise. errString is empty unless the file is missing or would not play.
bool PlaySoundFile(const QString& fileName, bool waitUntilDone, QString& errString, SoundPlayer& player);

// The "Play" button beside the alert sound box: plays txtAlertSound, or says why it cannot.
void PlayAlertSoundButton(const Controls& controls, SoundPlayer& player, MonitorView& view);

} // namespace tarnlight
