// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/SoundPlayer.h"

#include <QSoundEffect>

namespace tarnlight {

// The SoundPlayer of the application, on QSoundEffect. One sound plays at a time.
class QtSoundPlayer : public SoundPlayer {
public:
    bool Play(const QString& path, bool waitUntilDone, int& result) override;

private:
    QSoundEffect m_effect;
};

// The playing time of a PCM WAV file in milliseconds, from its header and the samples the file
// holds; 0 when it has no header.
qint64 WavDurationMs(const QString& path);

} // namespace tarnlight
