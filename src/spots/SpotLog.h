// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>

namespace tarnlight {

class Controls;

// Spot log formats.
enum SpotLogFormat { LogFormatText = 0, LogFormatComma = 1, LogFormatTab = 2, LogFormatPipe = 3, LogFormatRaw = 99 };

// The log number of the raw spot log "RawSpots.txt".
constexpr int RawSpotLog = 99;

// Appends the spots to the file, creating it when missing: per spot its preceding log line (when
// any), its line in the format, and its following log line (when any), each on one line ending in
// CR LF (a line break inside a value is written as a blank).
// Nothing is written, and no file is made, for an empty collection or an empty path. The lines go
// in with one append by the file writer, after every write asked before (see AppendToLogFile): a
// failure (a full disk) leaves the file as it was and is logged once per run of failures.
void WriteSpotsToFile(const SpotCollection& colSpots, const QString& path, int formatCode);

// Writes the spots to log 1 or 2, as its enable box, file name box and format group say, or, for
// RawSpotLog, to "RawSpots.txt" in the application folder in the raw format. A bare file name lies
// in the application folder.
void WriteSpotLog(const Controls& controls, int logNumber, const SpotCollection& colSpots);

} // namespace tarnlight
