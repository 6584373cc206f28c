#pragma once

#include "util/Failure.h"

#include <QString>
#include <QStringList>

namespace tarnlight {

// Appends a dated entry to the event log; an empty file name means "TarnlightEventLog.txt" in
// the application folder. Never fails: a log that cannot be written is left alone.
void WriteToEventLog(const QString& fileName, const QString& message);
// Appends one entry per message, in order, opening the log once.
void WriteToEventLog(const QString& fileName, const QStringList& messages);

// Logs "<routine> Error, Number=<n> Error=<description>" to the event log and, when errString is
// given, stores the description there.
void LogFailure(const QString& routine, const Failure& failure, QString* errString = nullptr);

} // namespace tarnlight
