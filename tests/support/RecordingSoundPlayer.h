// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/SoundPlayer.h"

#include <QList>

namespace tarnlight::test {

// A SoundPlayer that records the files it was asked to play. With failWith set, playback does not
// start and that value is reported.
class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Played {
        QString path;
        bool waitUntilDone;
    };

    bool Play(const QString& path, bool waitUntilDone, int& result) override {
        played.append({path, waitUntilDone});
        result = failWith;
        return failWith == 0;
    }

    QList<Played> played;
    int failWith = 0;
};

} // namespace tarnlight::test
