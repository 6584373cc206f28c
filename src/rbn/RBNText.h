// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// The mark that begins every spot line of the RBN stream.
inline constexpr char16_t RBNSpotMarker[] = u"DX de";

// The longest unfinished line that is held back for the next read; a longer one is no spot line
// and is dropped, so a peer that never ends its lines cannot grow the memory.
inline constexpr qsizetype MaxUnfinishedRBNLine = 4096;

// Joins the unfinished line held back from the last read with the text just received, drops
// what comes before the first "DX de" (the rest of a line begun before the connection, the
// greeting, keep-alive text), and holds back the unfinished last line: a "DX de" line not yet
// ended by a line feed or by the next "DX de", or the start of a line after the last line feed.
// Returns the text of whole lines, which begins with "DX de" unless it holds none.
QString TakeWholeRBNLines(QString& unfinishedLine, const QString& received);

} // namespace tarnlight
