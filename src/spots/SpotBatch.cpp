// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotBatch.h"

#include "spots/SpotFilter.h"
#include "spots/SpotLog.h"
#include "util/EventSlices.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tarnlight {

int AppendSpotsToCollection(const SpotCollection& source, SpotCollection& destination) {
    int added = 0;
    for (const SpotPtr& spot : source) {
        if (!spot)
            break;
        if (destination.Add(spot, spot->ID))
            ++added;
    }
    return added;
}

int InsertNewSpotsAtFront(const SpotCollection& source, SpotCollection& destination) {
    int inserted = 0;
    for (int position = source.Count(); position >= 1; --position) {
        const SpotPtr& spot = source.Item(position);
        if (spot && destination.AddBefore(1, spot, spot->ID))
            ++inserted;
    }
    return inserted;
}

int MergeNewSpots(const SpotCollection& newSpots, SpotCollection& destination) {
    return destination.isEmpty() ? AppendSpotsToCollection(newSpots, destination)
                                 : InsertNewSpotsAtFront(newSpots, destination);
}

void TrimCollection(int maximum, SpotCollection& collection) {
    const int keep = std::max(maximum, 0);
    while (collection.Count() > keep)
        collection.RemoveAt(keep + 1);
}

int MergeNewSpotsAndTrim(int maximum, const SpotCollection& newSpots, SpotCollection& destination) {
    if (maximum <= 0)
        return MergeNewSpots(newSpots, destination);
    // The merge puts the batch's new spots in front of the list's, in the batch's order, and
    // AppendSpotsToCollection stops at a missing spot: only the first maximum of them can stay.
    const bool appending = destination.isEmpty();
    SpotCollection kept;
    for (const SpotPtr& spot : newSpots) {
        if (!spot && appending)
            break;
        if (kept.Count() == maximum)
            break;
        if (spot && !destination.Contains(spot->ID))
            kept.Add(spot, spot->ID);
    }
    const int merged = MergeNewSpots(kept, destination);
    TrimCollection(maximum, destination);
    return merged;
}

void PerformDisplayFilteringAndSpotLogging(const Controls& controls, bool logRawSpots, SpotFilter& objSpotFilter,
                                           SpotCollection& colSpots) {
    objSpotFilter.NoSpotSourceFiltering = true;
    if (colSpots.isEmpty())
        return;
    SpotCollection filtered;
    if (objSpotFilter.FilterSpotDisplay || objSpotFilter.FilterLog1 || objSpotFilter.FilterLog2)
        GetFilteredSpots(objSpotFilter, colSpots, filtered);
    WriteSpotLog(controls, 1, objSpotFilter.FilterLog1 ? filtered : colSpots);
    WriteSpotLog(controls, 2, objSpotFilter.FilterLog2 ? filtered : colSpots);
    if (logRawSpots)
        WriteSpotLog(controls, RawSpotLog, colSpots);
    if (objSpotFilter.FilterSpotDisplay)
        colSpots = filtered;
}

void PerformDisplayFilteringAndSpotLoggingInSlices(const Controls& controls, bool logRawSpots,
                                                   SpotFilter& objSpotFilter, SpotCollection& colSpots,
                                                   EventSlices& slices) {
    if (colSpots.Count() <= SpotsPerSlice) {
        PerformDisplayFilteringAndSpotLogging(controls, logRawSpots, objSpotFilter, colSpots);
        return;
    }
    // Only the display filter changes the batch; without it the slices are thrown away.
    const bool filtersTheBatch = objSpotFilter.FilterSpotDisplay;
    SpotCollection kept;
    for (int first = 1; first <= colSpots.Count(); first += SpotsPerSlice) {
        SpotCollection slice;
        for (int position = first; position < first + SpotsPerSlice && position <= colSpots.Count(); ++position)
            slice.Add(colSpots.Item(position), colSpots.KeyAt(position));
        PerformDisplayFilteringAndSpotLogging(controls, logRawSpots, objSpotFilter, slice);
        if (filtersTheBatch)
            for (int position = 1; position <= slice.Count(); ++position)
                kept.Add(slice.Item(position), slice.KeyAt(position));
        slices.Between();
    }
    if (filtersTheBatch)
        colSpots = std::move(kept);
}

void ReleaseSpotsInSlices(SpotCollection& colSpots, EventSlices& slices) {
#ifdef __GLIBC__
    // The memory that lies free while a large batch is still held goes back to the system: what
    // the batches no longer need (that of a larger pass before, the heap's slow spread) and no
    // more, in about a millisecond. Once the batch is freed, the same call would give back its
    // memory too, which the next pass faults in again: tens of milliseconds every pass at a
    // contest's rate.
    if (colSpots.Count() > SpotsPerSlice)
        malloc_trim(0);
#endif
    while (!colSpots.isEmpty()) {
        colSpots.RemoveAt(colSpots.Count());
        slices.Between();
    }
}

} // namespace tarnlight
