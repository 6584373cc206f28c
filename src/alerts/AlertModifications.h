// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QString>
#include <QStringList>

namespace tarnlight {

// The alert changes that must outlive a refresh of the alerts page, one per line: "ADD" or "DEL",
// the delimiter "||" and the alert's DelimitedData. An empty path means "SOTAAlertModifications.txt"
// in the application folder.

// "ADD" or "DEL" + "||" + the alert's one-line form.
QString AlertModificationLine(const QString& command, const SOTAAlert& alert);

// Appends each line to the file, creating it when missing; nothing happens for no lines. A failed
// write goes to the event log.
void AppendAlertModifications(const QString& path, const QStringList& lines);

// Appends the file's non-empty lines, trimmed, to lines; nothing when the file is missing.
void LoadAlertModifications(const QString& path, QStringList& lines, QString& errString);

// Rewrites the file, atomically, with the lines still in force at the current UTC time: a line
// lives while its alert's after-window (maxMinutesAfterAlertTime when the alert has none) has not
// passed, and a DEL line at least 24 hours after its alert's time; a line whose alert ID is one of
// keysToDrop goes at once, unless it is a DEL line within those 24 hours. -1 when lines were kept,
// else the result of deleting the emptied file (-1 when deleted, else the failure's number); 0 when
// the file is missing. A file that cannot be read is left as it is.
int PurgeAlertModifications(const QString& path, qint32 maxMinutesAfterAlertTime, const TextCollection& keysToDrop,
                            QString& errString);

// Applies modification lines in order: a DEL line removes the alert with its ID; an ADD line puts
// its alert at the front of colAlerts unless its ID is there, and its station joins
// colAlertStations in every case. Other lines are skipped.
void ApplyAlertModifications(const QStringList& lines, AlertCollection& colAlerts, TextCollection& colAlertStations);

// The alert IDs that the DEL lines among the lines name.
TextCollection RemovedAlertIDs(const QStringList& lines);

} // namespace tarnlight
