#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

class MonitorView;

// The three heading lines of the spot list: the column names, a rule of "=" and an empty line.
QString SpotListHeader();

// The heading followed by one line per spot in collection order, leaving out hidden spots. Lines
// are separated by CR LF; there is none after the last.
QString BuildSpotListText(const SpotCollection& colSpots);

// The spot's line of ten right-aligned columns (170 characters when every value fits), line breaks
// in values shown as blanks; empty for an absent spot.
QString SpotToListLine(const SpotPtr& spot);

// The text with spaces in front up to the width; a longer text comes back unchanged.
QString PadLeft(const QString& text, int width);

// The frequency text aligned on its decimal point in a field of the given width (at least 10),
// and its value in frequencyInMhz (0 for an empty text).
QString FormatFrequencyColumn(const QString& text, float& frequencyInMhz, int width);

// The spot's 14 log fields, each but the last followed by the delimiter; a delimiter inside a
// value becomes "-" (in the frequency field it is dropped), a line break a blank. Empty for an
// absent spot.
QString SpotToDelimitedText(const SpotPtr& spot, const QString& delimiter);

// Shows the list text of the collection in the spot list, in one write: the box changes only the
// lines that differ, so clearing it first would only make it lay out and draw every line again.
void DisplaySpotList(const SpotCollection& colSpots, MonitorView& view);

} // namespace tarnlight
