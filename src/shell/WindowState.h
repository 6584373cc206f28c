#pragma once

#include "info/Website.h"
#include "settings/HiddenSettings.h"
#include "shell/MonitorServices.h"
#include "spots/Spot.h"
#include "util/Clock.h"
#include "util/Collection.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarnlight {

// The window's own state for its whole life: the spot, alert and callsign collections, the time
// stamps of the check cycle, the RBN connection state and the gateway's send state, on top of the
// hidden settings and URL templates.
struct WindowState : HiddenSettings {
    // The last alerts download and archive start long ago, so the first pass does both.
    static QDateTime LongAgo() { return QDateTime(QDate(2010, 1, 1), QTime(0, 0)); }

    SpotCollection prvColSpots;                 // the spot list, newest first, key ID
    SpotCollection prvColCurrentSotawatchSpots; // recent Sotawatch spots that passed display filtering, key ID
    SpotCollection prvColRecentRBNSpots;        // the RBN duplicate window, key SpotKey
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
    QString prvLatestSpotID;
    QDateTime prvLastAlertDownload = LongAgo();
    QDateTime prvLastAlertArchive = LongAgo();

    // RBN connection
    qint32 prvWinsockIndex = 0;
    bool prvRBNConnected = false;
    bool prvRBNLoggedIn = false;
    QString prvRBNLoginBuffer;
    QString prvRBNCallsign;
    QDateTime prvLastRawRBNSpotTime; // invalid until a chunk held a spot line

    // Gateway send times (key: station base callsign) and the Spotlite transfer
    Collection<QDateTime> prvColGatewaySendTimes;
    bool prvTransferInProgress = false;
    qint16 prvTransferLastState = 0;
    QString prvTransferRequestData;
    qint32 prvTransferResponseCode = 0;
    QString prvTransferResponseInfo;
    QString prvTransferResponseText;
    qint32 prvTransferStatus = 0;
    qint32 prvTransferErrorNumber = 0;
    QString prvTransferErrorText;
};

} // namespace tarnlight
