// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tarnlight {

// The mark that begins every spot line of the RBN stream.
inline constexpr QByteArrayView RBNSpotMarker("DX de");

// The longest line the stream may hold back unfinished; a longer one is no spot line and is
// dropped up to its line end, so a peer that never ends its lines cannot grow the memory.
inline constexpr qsizetype MaxUnfinishedRBNLine = 4096;

// The start of a line whose end has not arrived yet, one character per byte, and whether the
// rest of a line too long to hold is being dropped.
struct UnfinishedRBNLine {
    QByteArray bytes;
    bool dropping = false;
};

// Joins the line held back from the last read with the bytes just received and returns the
// whole lines, each ended by its line feed; what follows the last line feed is held back for the
// next read. A line that grows beyond MaxUnfinishedRBNLine without ending is dropped up to its
// line feed, with one line in the event log.
QByteArray TakeWholeRBNLines(UnfinishedRBNLine& unfinished, QByteArrayView received);

} // namespace tarnlight
