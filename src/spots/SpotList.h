// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QHash>
#include <QString>

namespace tarnlight {

class MonitorView;

// The three heading lines of the spot list: the column names, a rule of "=" and an empty line.
QString SpotListHeader();

// The heading followed by one line per spot in collection order, leaving out hidden spots. Lines
// are separated by CR LF; there is none after the last.
QString BuildSpotListText(const SpotCollection& colSpots);

// Builds the lines of the list text, which joined with CR LF make what BuildSpotListText makes,
// keeping the line of each listed spot for the next list: a pass adds a few spots to a long
// list, so only their lines are built, and the lines it keeps are the same texts as before. A
// spot whose shown values changed since gets its line built again.
class SpotListText {
public:
    QStringList Lines(const SpotCollection& colSpots);

    // What a spot's list line shows: the same values make the same line.
    struct ShownValues {
        QString UTCTime;
        QString Station;
        QString SummitDesignator;
        QString SummitName;
        qint16 SummitPoints = 0;
        QString FrequencyString;
        QString ModeString;
        QString OperatorName;
        QString Comment;
        QString Spotter;
        bool operator==(const ShownValues&) const = default;
    };

private:
    struct Line {
        ShownValues values;
        QString text;
        quint64 build = 0; // the last text it was part of
    };
    QHash<const Spot*, Line> m_lines;
    quint64 m_build = 0;
};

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

// Shows the list of the collection in the spot list, in one write of its lines: the box changes
// only the lines that differ, so clearing it first would only make it lay out and draw every line
// again.
void DisplaySpotList(const SpotCollection& colSpots, SpotListText& listText, MonitorView& view);

} // namespace tarnlight
