// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

class Controls;
class EventSlices;
struct SpotFilter;

// Adds the new spots at the end of the destination in their order, each under its ID; a spot
// whose ID is present already is skipped. Returns the number added.
int AppendSpotsToCollection(const SpotCollection& source, SpotCollection& destination);

// Puts the new spots not yet in the destination in front of its first item, in their own order.
// Returns the number inserted.
int InsertNewSpotsAtFront(const SpotCollection& source, SpotCollection& destination);

// The merge rule for every batch of new spots: appended into an empty destination, inserted at
// the front of one that holds spots. Returns the number merged.
int MergeNewSpots(const SpotCollection& newSpots, SpotCollection& destination);

// Keeps the first maximum items and drops the rest.
void TrimCollection(int maximum, SpotCollection& collection);

// MergeNewSpots and then, when maximum is above 0, TrimCollection(maximum): the same spots in the
// same order, but a spot of the batch that the trim would drop at once is never added, so a
// batch far larger than the list costs no more than one the size of the list. Returns the number
// of spots merged that the trim kept.
int MergeNewSpotsAndTrim(int maximum, const SpotCollection& newSpots, SpotCollection& destination);

// Writes a batch of new spots to the spot logs and, when the filter's FilterSpotDisplay is on,
// replaces colSpots by the spots that pass the display filter. Logs 1 and 2 get the filtered
// spots when their filter switches are on, else all of them; the raw log, when logRawSpots, gets
// all. The spot-source choices play no part here (they only concern alert sounds), so the
// filter's NoSpotSourceFiltering is set.
void PerformDisplayFilteringAndSpotLogging(const Controls& controls, bool logRawSpots, SpotFilter& objSpotFilter,
                                           SpotCollection& colSpots);

// How many spots of a large batch are filtered and logged between two chances for events to run.
inline constexpr int SpotsPerSlice = 250;

// PerformDisplayFilteringAndSpotLogging for a batch of any size: a slice of SpotsPerSlice spots
// at a time, letting events run between slices when they are due. For a batch whose spots are
// under their IDs, as every source's is, the logs get the lines of one call in the same order and
// colSpots ends as one call leaves it.
void PerformDisplayFilteringAndSpotLoggingInSlices(const Controls& controls, bool logRawSpots,
                                                   SpotFilter& objSpotFilter, SpotCollection& colSpots,
                                                   EventSlices& slices);

// Empties a batch one spot at a time, from its end, letting events run between slices when they
// are due: freeing many thousands of spots at once takes a while, and a few hundred of them, when
// their memory lies far apart, up to 20 ms. Before a large batch is freed, the memory the program
// holds beyond it goes back to the system, so that one pass larger than the others does not leave
// the program that much larger for good.
void ReleaseSpotsInSlices(SpotCollection& colSpots, EventSlices& slices);

} // namespace tarnlight
