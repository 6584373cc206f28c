// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace tarnlight {

// What a line of the spot list stands for, so that the screen can colour and mark it. A line
// has one role: of those that apply to its spot, the first of Faded, QRT, New, AlertMatched and
// SelfSpot. Heading and message lines are Plain.
enum class SpotLineRole : quint8 {
    Plain,
    // Listed by the latest pass of the check cycle.
    New,
    // A Reverse Beacon Network spot that matches an alert.
    AlertMatched,
    SelfSpot,
    // The activator has gone off the air.
    QRT,
    // Older than the age of a fresh spot.
    Faded,
};

} // namespace tarnlight
