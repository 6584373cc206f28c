// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tarnlight {

struct SpotFilter;

// Every alert of an activator whose window contains a UTC time, keyed by ID in colAlerts order;
// none when nothing matched. An alert's window is its own minutes before and after the alert time,
// or the filter's where its own are below 1; with defaultWindowsOnly only alerts whose windows are
// the filter's are looked at. An invalid spotUTCDateTime means now. Written back: the ID of the
// closest matching alert (the earlier one in colAlerts on a tie) and its distance in whole
// minutes, and the number of this activator's alerts looked at whose window missed the time.
std::optional<AlertCollection> GetMatchedAlerts(const QString& stationBaseCallsign, const QDateTime& spotUTCDateTime,
                                                bool defaultWindowsOnly, const AlertCollection& colAlerts,
                                                const TextCollection& colAlertStations, const SpotFilter& objSpotFilter,
                                                QString& bestAlertID, qint32& bestDistanceMinutes,
                                                qint32& unmatchedAlertCount, QString& errString);

// The matching alert closest in time to spotUTCDateTime (now when invalid), whatever its window;
// null when none matched.
SOTAAlertPtr GetBestMatchedAlert(const QString& stationBaseCallsign, const QDateTime& spotUTCDateTime,
                                 const AlertCollection& colAlerts, const TextCollection& colAlertStations,
                                 const SpotFilter& objSpotFilter, qint32& unmatchedAlertCount, QString& errString);

} // namespace tarnlight
