// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

class EventSlices;
struct SpotFilter;

// Turns a text of whole "DX de" lines from the RBN cluster into spots. Every line is cut into
// spotter, frequency, station, mode, S/N, speed, type and time, and goes through the RBN filters
// in order: spot type CQ (unless IncludeAllSpotTypes), known activator, the station's best alert
// within its window (whose summit the spot takes), a repeat of the same station and kHz within
// the duplicate period, and the station, band, mode and spotter pattern lists. Accepted spots are
// added to colNewSpots under their ID and enter the duplicate window prvColRecentRBNSpots under
// their SpotKey; entries of the window older than the duplicate period are purged first.
// rawLineCount receives the number of spot lines seen. Returns -1, also when nothing was parsed
// (a text that does not begin with "DX de"), or the failure number with its text in errString;
// spots accepted before a failure stay in colNewSpots. Given slices, the events that are due run
// between two lines (and between two entries of the window's purge), so that a pass at a contest's
// rate never holds the window up; the spots and log lines are those of a parse without them.
int ParseReverseBeaconSpots(const QString& theText, const SpotFilter& objSpotFilter,
                            const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                            const AlertCollection& colAlerts, SpotCollection& prvColRecentRBNSpots,
                            SpotCollection& colNewSpots, qint32& rawLineCount, QString& errString,
                            EventSlices* slices = nullptr);

} // namespace tarnlight
