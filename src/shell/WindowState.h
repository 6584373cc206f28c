// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SotaApiAlertReader.h"
#include "gateway/GatewaySendTimes.h"
#include "info/Website.h"
#include "settings/HiddenSettings.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/SotawatchSpotReader.h"
#include "spots/Spot.h"
#include "util/Clock.h"
#include "util/Collection.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarnlight {

// The window's own state for its whole life: the spot, alert and callsign collections, the time
// stamps of the check cycle and the gateway's send state, on top of the hidden settings and URL
// templates. The sources of spots keep their own state.
struct WindowState : HiddenSettings {
    // The last alerts download and archive start long ago, so the first pass does both.
    static QDateTime LongAgo() { return QDateTime(QDate(2010, 1, 1), QTime(0, 0)); }

    SpotCollection prvColSpots;                 // the spot list, newest first, key ID
    SpotCollection prvColCurrentSotawatchSpots; // recent Sotawatch spots that passed display filtering, key ID
    TextCollection colKnownActivators;
    TextCollection colTrustedSpotters;
    TextCollection colExcludedActivators;
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    WebsiteCollection colWebsites;

    qint16 prvInitDelayPending = 0;
    QDateTime prvInitDelayStart = clock().LocalNow();
    float prvInitDelaySeconds = 0;
    bool prvFormLoading = true;
    bool prvClosing = false;
    bool prvCheckInProgress = false;
    // The SOTA API: how it is asked (the check cycle keeps it current), and the readers that keep
    // its spot and alert lists and their epoch gates for as long as the window lives.
    SotaApiAccess prvSotaApiAccess;
    SotaApiSpotReader prvSotaApiSpots;
    SotaApiAlertReader prvSotaApiAlerts;
    SotaApiReaders SotaApi() { return {prvSotaApiAccess, prvSotaApiSpots, prvSotaApiAlerts}; }
    QDateTime prvLastAlertDownload = LongAgo();
    QDateTime prvLastAlertArchive = LongAgo();

    // Gateway send times (key: station base callsign), kept in their file across restarts. The
    // Spotlite transfer keeps its own state (gateway/SpotliteSubmitter).
    GatewaySendTimes prvColGatewaySendTimes;
};

} // namespace tarnlight
