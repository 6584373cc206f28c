// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// Plays WAV files. The application uses the Qt Multimedia player (QtSoundPlayer); tests record
// what would have been played.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts playing the WAV file at path, replacing a sound still playing. With waitUntilDone the
    // call returns once the sound has finished; otherwise at once, the sound going on meanwhile.
    // Returns whether playback started; when it did not, result holds the player's status value
    // (0 when there is no audio output).
    virtual bool Play(const QString& path, bool waitUntilDone, int& result) = 0;
};

} // namespace tarnlight
