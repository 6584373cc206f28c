// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tarnlight {

// One element of the SOTA API's spot list as a spot, filled as the feed readers fill theirs. The
// ID is the element's id; a spot of the "QRT" type shows "QRT" as its mode when it has none and
// at the head of its comment. Fields that are missing, null or of another type read as empty or 0.
// The older host's shape of spot, still served, reads to the same spot: the frequency as text in
// MHz, the summit as association and local code with one details text, a time without a zone.
Spot ReadSotaApiSpot(const QJsonObject& element);

// The spots of the list that are newer than getSpotsSinceThisSpotID (a higher id; every spot when
// it is empty or no id), newest first, added to colSpots under their ID, or under their SpotKey
// with keyByFrequency (one spot per station and kHz). Elements without an id, spots that name no
// station and "TEST" spots are left out. With maxAgeMinutes above 0 the reading stops at the
// first spot older than that. latestSpotID becomes the highest id read, and stays as it was when no spot is new. A spot
// naming two operators gives a hidden second spot for the second one (its ID ends in "B"). When colKnownActivators is
// given, each spot's station is looked up there, and stations not yet in it are added to it and to newActivators.
void ReadSotaApiSpots(const QJsonArray& list, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                      int maxAgeMinutes, TextCollection* colKnownActivators, QStringList& newActivators,
                      QString& latestSpotID, SpotCollection& colSpots);

// What changed on the service between two lists of its spots, within the window the later list
// covers (its lowest id and up): spots whose frequency, mode or comment differ, as they are now,
// and spots that are gone, as they were. "TEST" spots and spots that name no station are no
// spots here either.
struct SotaApiSpotChanges {
    QList<Spot> edited;
    QList<Spot> deleted;
    bool isEmpty() const { return edited.isEmpty() && deleted.isEmpty(); }
};
SotaApiSpotChanges CompareSotaApiSpotLists(const QJsonArray& before, const QJsonArray& after);

// Applies the changes to a list of spots keyed by ID: an edited spot (and the hidden spot of its
// second operator) takes its new frequency, mode and comment, a deleted one leaves the list. The
// spots changed or removed.
QList<SpotPtr> ApplySotaApiSpotChanges(const SotaApiSpotChanges& changes, SpotCollection& spots);

} // namespace tarnlight
