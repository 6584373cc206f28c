// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

// Rules that both Sotawatch feed readers apply to the spots they read.

// The mark the gateway puts in the comment of every spot it posts.
inline const QString GatewayMark = QStringLiteral("{Via Cairnlink}");

// A spot the station posted itself: spotter and station have the same base callsign, and the
// spot is not one that the gateway posted. A spot without a station is nobody's self-spot.
bool IsSelfSpotOf(const QString& spotterBaseCallsign, const QString& stationBaseCallsign, const QString& comment);

// Sets the frequency text as read, its aligned column text, its value in MHz and its band (0 when
// there is no frequency).
void SetFrequency(Spot& spot, const QString& frequencyText);

// A spot relayed from an APRS position report: the station is its own spotter.
void ApplyAPRSRule(Spot& spot);

// The self-spot flag and the spot key from station, spotter, comment and frequency.
void SetSelfSpotAndKey(Spot& spot);

// The hidden spot for the second operator of a two-operator station: a copy of the first spot
// with its own ID, the second operator as its station and its own self-spot flag and key.
SpotPtr MakeSecondOperatorSpot(const Spot& first, const QString& id, const QString& secondBaseCallsign);

} // namespace tarnlight
