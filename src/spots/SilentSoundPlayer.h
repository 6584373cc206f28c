// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/SoundPlayer.h"

namespace tarnlight {

// A sound player that plays nothing and reports every sound as started: the program without a
// window keeps its sounds off, and the benchmarks measure the work around the sounds.
class SilentSoundPlayer : public SoundPlayer {
public:
    bool Play(const QString&, bool, int& result) override {
        result = 0;
        return true;
    }
};

} // namespace tarnlight
