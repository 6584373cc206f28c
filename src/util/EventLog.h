// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Failure.h"

#include <QString>
#include <QStringList>

namespace tarnlight {

class EventSlices;

// Appends a dated entry to the event log; an empty file name means "TarnlightEventLog.txt" in
// the application folder. The entry is written by the file writer (see FileWriter), after every
// write asked before it. Never fails: a log that cannot be written is left alone, and the first
// failure of a run of them is told on the standard error stream.
void WriteToEventLog(const QString& fileName, const QString& message);
// Appends one entry per message, in order, opening the log once.
void WriteToEventLog(const QString& fileName, const QStringList& messages);
// The same entries a few hundred at a time, letting the events that are due run between (see
// EventSlices), for the thousands of entries a pass at a contest's rate may bring; all at once
// when slices is null.
void WriteToEventLog(const QString& fileName, const QStringList& messages, EventSlices* slices);

// Appends the bytes to one of the program's log files, by the file writer (see FileWriter), after
// every write asked before. Only the first failure of a run of failures of the same file is logged
// ("<routine> Error, Number=75 Error=<reason>: <path>"); once an append to it works again, a later
// failure is logged again.
void AppendToLogFile(const QString& routine, const QString& path, const QByteArray& bytes);

// Replaces one of the program's files with the bytes, atomically, by the file writer: a failure
// leaves the old file as it was and is logged as "<routine> Error, Number=75 Error=<reason>: <path>".
void ReplaceWholeFile(const QString& routine, const QString& path, const QByteArray& bytes);

// Logs "<routine> Error, Number=<n> Error=<description>" to the event log and, when errString is
// given, stores the description there.
void LogFailure(const QString& routine, const Failure& failure, QString* errString = nullptr);

} // namespace tarnlight
