// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "spots/Spot.h"

#include <QByteArrayView>
#include <QString>

namespace tarnlight {

class EventSlices;
struct SpotFilter;

// Turns the whole lines of the RBN stream, one character per byte, into spots. Each line that
// begins with "DX de" (after blanks, once its control characters are gone) is a spot line; it is
// cut at runs of blanks into spotter, frequency, station, mode, S/N, speed, type and time, and
// goes through the RBN filters in order: spot type CQ (unless IncludeAllSpotTypes), known
// activator, the station's best alert within its window (whose summit the spot takes), a repeat
// of the same station and kHz within the duplicate period, and the station, band, mode and
// spotter pattern lists. The lines of the FT8/FT4 feed have no speed: after their S/N come, in
// any order and each perhaps missing, a speed, a locator, the type and the time. Accepted spots
// are added to colNewSpots under their ID and enter the duplicate window prvColRecentRBNSpots
// under their SpotKey; entries of the window older than the duplicate period are purged first.
// Other lines are skipped. rawLineCount receives the number of spot lines seen. Returns -1, or
// the failure number with its text in errString; spots accepted before a failure stay in
// colNewSpots. Given slices, the events that are due run between two lines, between two entries
// of the window's purge and between slices of the event-log entries, so that a pass at a
// contest's rate never holds the window up; the spots and log lines are those of a parse
// without them.
int ParseReverseBeaconSpots(QByteArrayView theText, const SpotFilter& objSpotFilter,
                            const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                            const AlertCollection& colAlerts, SpotCollection& prvColRecentRBNSpots,
                            SpotCollection& colNewSpots, qint32& rawLineCount, QString& errString,
                            EventSlices* slices = nullptr);

} // namespace tarnlight
