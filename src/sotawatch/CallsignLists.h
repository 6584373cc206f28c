// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Collection.h"
#include "util/KnownActivatorsFile.h"

#include <QString>
#include <QStringList>

namespace tarnlight {

class MonitorView;

// The callsign lists in the application folder, one callsign per line (the known activators'
// file is named in util/KnownActivatorsFile.h).
inline const QString ExcludedActivatorsFileName = QStringLiteral("SOTAExcludedActivators.txt");
inline const QString TrustedSpottersFileName = QStringLiteral("SOTATrustedSpotters.txt");

// Adds each line of the file, trimmed, to the collection: with useBaseCallsign as its base
// callsign, and skipped when that is empty; with keyed under itself (a callsign already there
// stays as it is), else without a key. Returns -1 when the file was read, 0 when the path is
// empty or no file is there, else the failure's number (its description in errString; the
// callsigns read before it stay).
int LoadCallsignListFile(const QString& path, bool useBaseCallsign, bool keyed, TextCollection& collection,
                         QString& errString);

// The three lists, by base callsign; 0 when the file is not there.
int LoadKnownActivators(TextCollection& colKnownActivators, QString& errString);
int LoadExcludedActivators(TextCollection& colExcludedActivators, QString& errString);
int LoadTrustedSpotters(TextCollection& colTrustedSpotters, QString& errString);

// The message box after a reload button loaded its list anew.
void ReportExcludedActivatorsReload(MonitorView& view, int result, const QString& errString);
void ReportTrustedSpottersReload(MonitorView& view, int result, const QString& errString);

} // namespace tarnlight
