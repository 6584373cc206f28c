// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertMatching.h"

#include "spots/SpotFilter.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/Failure.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace tarnlight {

namespace {
// Finds the alerts of one activator whose time window holds a spot's time, and picks the closest
// of them. GetMatchedAlerts resets the outputs, leaves the scan to MatchAlerts and turns an
// exception into a logged error. GetBestMatchedAlert builds on it: the winner comes back as an ID,
// which it looks up in the returned collection.
constexpr qint64 NoDistance = 1000000000;

// Anything below 1 counts as not set, so an own window of 0 takes the filter's minutes.
qint32 WindowOrDefault(qint32 own, qint32 filterDefault) {
    return own < 1 ? filterDefault : own;
}

std::optional<AlertCollection> MatchAlerts(const QString& stationBaseCallsign, const QDateTime& spotUTCDateTime,
                                           bool defaultWindowsOnly, const AlertCollection& colAlerts,
                                           const TextCollection& colAlertStations, const SpotFilter& objSpotFilter,
                                           QString& bestAlertID, qint32& bestDistanceMinutes,
                                           qint32& unmatchedAlertCount) {
    const QDateTime spotTime = spotUTCDateTime.isValid() ? spotUTCDateTime : clock().UTCNow();
    if (!spotTime.isValid())
        return std::nullopt;
    // The comparison with each alert's station is case-sensitive, so a match relies on the alerts
    // holding their callsigns in capitals.
    const QString station = stationBaseCallsign.toUpper();
    if (!colAlertStations.Contains(station))
        return std::nullopt;

    AlertCollection matched;
    // The start value of 1000000000 minutes is about 1,900 years, so a real match replaces it, and
    // it still fits the qint32 output.
    qint64 bestDistance = NoDistance;
    for (const SOTAAlertPtr& alert : colAlerts) {
        // Equality looks at the lengths first, which makes this scan over all alerts cheap.
        if (!alert || !(alert->stationBaseCallsign == station))
            continue;
        const qint32 before =
            WindowOrDefault(alert->MaxMinutesBeforeAlertTime, objSpotFilter.MaxMinutesBeforeAlertTime);
        const qint32 after = WindowOrDefault(alert->MaxMinutesAfterAlertTime, objSpotFilter.MaxMinutesAfterAlertTime);
        // Windows are compared by value after the defaults are filled in, so an own window equal
        // to the filter's is still looked at. Alerts skipped here are not counted as unmatched.
        if (defaultWindowsOnly &&
            (before != objSpotFilter.MaxMinutesBeforeAlertTime || after != objSpotFilter.MaxMinutesAfterAlertTime))
            continue;
        // An alert without a time never matches.
        const qint64 d =
            alert->UTCAlertDateAndTime.isValid() ? WholeMinuteDifference(alert->UTCAlertDateAndTime, spotTime) : 0;
        const qint64 distance = std::abs(d);
        // d is positive when the spot comes after the alert. With 60 minutes before and 180 after,
        // a spot 90 minutes late matches and one 90 minutes early does not. Both limits are
        // inclusive.
        const bool inWindow = alert->UTCAlertDateAndTime.isValid() && (d >= 0 ? distance <= after : distance <= before);
        if (!inWindow) {
            ++unmatchedAlertCount;
            continue;
        }
        matched.Add(alert, alert->ID);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestAlertID = alert->ID;
        }
    }
    // Without a match the distance stays at its "none yet" value.
    bestDistanceMinutes = static_cast<qint32>(bestDistance);
    // The ID doubles as the sign of a match, which works because GetMatchedAlerts clears it before
    // the scan.
    if (bestAlertID.isEmpty())
        return std::nullopt;
    return matched;
}
} // namespace

std::optional<AlertCollection> GetMatchedAlerts(const QString& stationBaseCallsign, const QDateTime& spotUTCDateTime,
                                                bool defaultWindowsOnly, const AlertCollection& colAlerts,
                                                const TextCollection& colAlertStations, const SpotFilter& objSpotFilter,
                                                QString& bestAlertID, qint32& bestDistanceMinutes,
                                                qint32& unmatchedAlertCount, QString& errString) {
    // Reset before the scan, because an early return writes nothing: an unknown station leaves the
    // distance at 0, while a known one without a match gives 1000000000.
    bestAlertID.clear();
    bestDistanceMinutes = 0;
    unmatchedAlertCount = 0;
    errString.clear();
    try {
        return MatchAlerts(stationBaseCallsign, spotUTCDateTime, defaultWindowsOnly, colAlerts, colAlertStations,
                           objSpotFilter, bestAlertID, bestDistanceMinutes, unmatchedAlertCount);
    } catch (const std::exception& e) {
        LogFailure(QStringLiteral("GetMatchedAlerts"),
                   Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())}, &errString);
        // The outputs may hold part of a scan by now, so a caller must go by the empty result.
        return std::nullopt;
    }
}

SOTAAlertPtr GetBestMatchedAlert(const QString& stationBaseCallsign, const QDateTime& spotUTCDateTime,
                                 const AlertCollection& colAlerts, const TextCollection& colAlertStations,
                                 const SpotFilter& objSpotFilter, qint32& unmatchedAlertCount, QString& errString) {
    QString bestAlertID;
    qint32 bestDistanceMinutes = 0;
    const std::optional<AlertCollection> matched =
        GetMatchedAlerts(stationBaseCallsign, spotUTCDateTime, false, colAlerts, colAlertStations, objSpotFilter,
                         bestAlertID, bestDistanceMinutes, unmatchedAlertCount, errString);
    if (!matched || bestAlertID.isEmpty())
        return nullptr;
    const SOTAAlertPtr* best = matched->Find(bestAlertID);
    return best ? *best : nullptr;
}

} // namespace tarnlight
