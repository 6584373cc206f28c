// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rig/RigControl.h"

#include <QString>
#include <optional>

namespace tarnlight {

struct HiddenSettings;
struct Spot;

// The rig program's names of the modes a spot is tuned to.
struct RigModes {
    QString CW;
    QString USB;
    QString LSB;
    QString FM;
    QString AM;
    QString Data;
};

// The mode names of the settings file's "RigControl" section, or their defaults.
RigModes RigModesOf(const HiddenSettings& settings);

// The rig's name of a spot's mode: CW, FM and AM as they are; SSB as upper sideband from 10 MHz up
// and lower below; USB and LSB as named; the data modes (DATA, FT8, FT4, PSK, RTTY, JT..., JS8...)
// as the data mode. Empty, so that the radio's mode stays, for any other mode, and for a name in
// the settings that is not a plain word of letters, digits, "-" and "_" (it goes on the rig
// program's command line).
QString RigModeFor(const QString& spotMode, qint64 frequencyHz, const RigModes& modes);

// The tuning of a spot: its frequency (the MHz text as the spot gives it) and its mode. None when
// the frequency is missing, no number, not above 0 or above 1 THz; whyNot then says so in a line
// for the status.
std::optional<RigTuning> TuningForSpot(const Spot& spot, const RigModes& modes, QString& whyNot);

} // namespace tarnlight
