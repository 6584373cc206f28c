// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotFilterFromControls.h"

#include "settings/Controls.h"
#include "spots/SpotFilter.h"
#include "util/NumberHelpers.h"

namespace tarnlight {

namespace {
// Copies the texts, ticks and options of the window's controls into the filter of a pass in a
// single run. Text boxes go through text, which trims their ends, and number boxes through
// wholeNumber. The controls are only read, and a field without an assignment here keeps the value
// the caller's filter came with.
QString text(const Controls::Text& box) {
    return box.value().trimmed();
}

// The whole part as a 32-bit member; a number beyond that range takes the nearer end.
qint32 wholeNumber(const Controls::Text& box) {
    // The fraction goes before the range is applied: "90.5" ends as 90, and 3000000000 as
    // 2147483647.
    return ClampToInt32(WholePart(SafeVal(box.value())));
}
} // namespace

void SetSpotFilterFromControls(const Controls& controls, bool rbnShowAllSpottedTypes, SpotFilter& objSpotFilter) {
    SpotFilter& f = objSpotFilter;
    // Only the ends of the list are trimmed here. PatternList trims each pattern and puts it in
    // capitals, and a box of blanks becomes empty, which means no restriction.
    f.Station = text(controls.txtFilterStation);
    f.SummitReference = text(controls.txtFilterSummitReference);
    f.Band = text(controls.txtFilterBand);
    f.mode = text(controls.txtFilterMode);
    f.Spotter = text(controls.txtFilterSpotter);
    f.Points = text(controls.txtFilterPoints);
    f.AlertSpotSourceSotawatch = Ticked(controls.chkAlertSpotSourceSotawatch);
    f.AlertSpotSourceRBNMatched = Ticked(controls.chkAlertSpotSourceRBNMatched);
    f.AlertSpotSourceRBNUnmatched = Ticked(controls.chkAlertSpotSourceRBNUnmatched);
    f.ShowWindowOnAlert = Ticked(controls.chkShowWindowOnAlert);
    f.FilterAlertSounds = Ticked(controls.chkFilterAlertSounds);
    f.AlertSound = text(controls.txtAlertSound);
    // The "Alert When..." group: with no option selected the filter keeps "Never".
    if (controls.optPlaySoundWhen >= 0)
        f.PlaySoundWhen = static_cast<qint16>(controls.optPlaySoundWhen.value());
    // These three switches decide whether the batch is filtered at all before it is logged; with
    // all three off the display boxes above have no effect there.
    f.FilterSpotDisplay = Ticked(controls.chkFilterSpotDisplay);
    f.FilterLog1 = Ticked(controls.chkFilterLog1);
    f.FilterLog2 = Ticked(controls.chkFilterLog2);
    f.DuplicateSpotFilteringPeriod = wholeNumber(controls.txtDuplicateSpotFilteringPeriod);
    f.IncludeAllSpotTypes = rbnShowAllSpottedTypes;
    f.FilterKnownActivators = Ticked(controls.chkRBNFilterKnownActivators);
    f.FilterSotawatchMatchingAlert = Ticked(controls.chkRBNFilterSotawatchMatchingAlert);
    f.FilterDuplicateSpots = Ticked(controls.chkRBNFilterDuplicateSpots);
    f.RBNStation = text(controls.txtRBNFilterStation);
    f.RBNBand = text(controls.txtRBNFilterBand);
    f.RBNMode = text(controls.txtRBNFilterMode);
    f.RBNSpotter = text(controls.txtRBNFilterSpotter);
    f.RBNSpotterExclude = text(controls.txtRBNFilterSpotterExclude);
    f.MaxMinutesBeforeAlertTime = wholeNumber(controls.txtRBNMaxMinutesBeforeAlertTime);
    f.MaxMinutesAfterAlertTime = wholeNumber(controls.txtRBNMaxMinutesAfterAlertTime);
}

} // namespace tarnlight
