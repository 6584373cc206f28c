// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QString>

namespace tarnlight {

// The failure number of a file that could not be read or written.
constexpr int FileAccessErrorNumber = 75;

// Writes text to a file (a name without a folder lies in the application folder). Without append
// the file is replaced as a whole, atomically: a failed write leaves the old file as it was and is
// logged with the file and the reason. With
// append, and when the file exists, a separator line of 44 "=" between CR LFs goes first. No line
// end is added. -1 when written, 0 when the trimmed name is empty, else the failure's number with
// its description in errString.
int SaveTextToFile(const QString& fileName, const QString& text, bool append, QString& errString);

// Appends text to a file, creating it when missing. -1 when written, else the failure's number
// with its description in errString.
int AppendTextToFile(const QString& path, const QString& text, QString& errString);

// Writes the alerts as a readable listing, under a heading line for each change of date text;
// an empty name means "SOTAAlerts.txt" in the application folder. The file is replaced
// atomically by the file writer (see ReplaceWholeFile), after every write asked before: a failure
// leaves the old listing and is logged.
void WriteAlertsFile(const QString& fileName, const AlertCollection& colAlerts);

} // namespace tarnlight
