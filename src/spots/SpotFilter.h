// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

// Every criterion the user has set for one pass of the check cycle: the display filter boxes,
// the alert-sound choices, the log filter switches and the RBN filters. Pattern lists are texts of
// comma-separated patterns; an empty list means no restriction.
struct SpotFilter {
    QString Station;
    QString SummitReference;
    QString Band;
    QString mode;
    QString Spotter;
    QString Points;
    bool NoSpotSourceFiltering = false;
    bool AlertSpotSourceSotawatch = false;
    bool AlertSpotSourceRBNMatched = false;
    bool AlertSpotSourceRBNUnmatched = false;
    bool ShowWindowOnAlert = false;
    bool FilterAlertSounds = false;
    QString AlertSound;
    qint16 PlaySoundWhen = 0;
    bool FilterSpotDisplay = false;
    bool FilterLog1 = false;
    bool FilterLog2 = false;
    QString RBNStation;
    QString RBNBand;
    QString RBNMode;
    QString RBNSpotter;
    QString RBNSpotterExclude;
    bool FilterKnownActivators = false;
    bool FilterSotawatchMatchingAlert = false;
    bool FilterDuplicateSpots = false;
    qint32 DuplicateSpotFilteringPeriod = 0;
    qint32 MaxMinutesBeforeAlertTime = 0;
    qint32 MaxMinutesAfterAlertTime = 0;
    bool IncludeAllSpotTypes = false;

    // See the free function GetFilteredSpots.
    bool GetFilteredSpots(const SpotCollection& colSpots, SpotCollection& colFiltered) const;
};

// Makes colFiltered a new collection of the spots of colSpots (the same objects, in order, one
// per ID) that pass every non-empty display box and, unless NoSpotSourceFiltering, the spot-source
// choices. False when colSpots is empty.
bool GetFilteredSpots(const SpotFilter& filter, const SpotCollection& colSpots, SpotCollection& colFiltered);

// Whether the value matches any pattern of the comma-separated list. An empty list or an empty
// value matches; a pattern ending in "*" matches every value that begins with the rest. Case is
// ignored.
bool MatchesPatternList(const QString& patterns, const QString& value);

// Adds the spot under its ID; false when the spot is absent or the ID is present already.
bool AddSpotToCollection(const SpotPtr& spot, SpotCollection& collection);

} // namespace tarnlight
