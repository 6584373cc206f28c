// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/TransferPolicy.h"

#include <QString>

namespace tarnlight {

// Built-in addresses of the public services. The URL templates hold "ZZZZ" where their user puts
// the since-ID, callsign or summit reference.
inline const QString DefaultRBNHost = QStringLiteral("telnet.reversebeacon.net");
inline constexpr int DefaultRBNPort = 7000;
// The port of the RBN's FT8/FT4 feed on the same host.
inline constexpr int DefaultRBNDigitalPort = 7001;
inline constexpr int DefaultRBNConnectionTimeout = 5;
inline constexpr int DefaultRBNSilenceTimeoutInSeconds = 180;
inline const QString DefaultURLTwitterSearch =
    QStringLiteral("https://search.twitter.com/search.json"
                   "?q=from:SOTAwatch&include_entities=true&result_type=recent&since_id=ZZZZ");
inline const QString DefaultURLCallsignLookup = QStringLiteral("https://www.qrz.com/db/ZZZZ");
// The SOTA database's page of a summit, "…/summit/G/LD-001".
inline const QString DefaultURLSummitPage = QStringLiteral("https://www.sotadata.org.uk/en/summit/ZZZZ");
inline const QString DefaultURLSotawatchAlerts = QStringLiteral("https://www.sotawatch.org/alerts.php");
inline const QString DefaultURLSpotliteSubmit = QStringLiteral("https://www.sotawatch.org/Spotlite/postSpot");
inline const QString DefaultURLRSSFeed = QStringLiteral("https://www.sota.org.uk/RssFeed");
// The SOTA site's JSON service of spots and alerts: scheme and host.
inline const QString DefaultURLSOTAAPI = QStringLiteral("https://api-db2.sota.org.uk");
inline constexpr int DefaultSOTAAPIEpochIntervalInSeconds = 60;
// The SOTA single sign-on: the issuer, whose discovery document names the sign-in endpoints.
inline const QString DefaultURLSOTASSO = QStringLiteral("https://sso.sota.org.uk/auth/realms/SOTA");
// How long a spot counts as fresh in the spot list, in minutes.
inline constexpr int DefaultMaxAgeForFreshSpotInMinutes = 15;

// The settings that have no control in the window: they live only in Tarnlight.INI, where the
// user may edit them by hand, and are read at start-up but never written back. Each member starts
// at the value that applies when the file does not set it.
struct HiddenSettings {
    // "General"
    int prvMaxAlertAgeInHours = 72;
    int prvMaxWinsockControlInstances = 1000000;
    bool prvTestMode1 = false;
    QString prvTestMode1String;
    bool prvTestMode2 = false;
    QString prvTestMode2String;
    bool prvTestButton = false;
    bool prvLogRawSpots = false;
    bool prvLogAlertsAfterSelfSpots = false;
    // How often the JSON service is asked whether its spots or alerts changed (at least 30 s).
    int prvSOTAAPIEpochIntervalInSeconds = DefaultSOTAAPIEpochIntervalInSeconds;
    // The most bytes a downloaded feed, page or list may have ("MaxDownloadBytes").
    int prvMaxDownloadBytes = int(DefaultDownloadLimitBytes);
    // After how many minutes a spot's line in the list fades.
    int prvMaxAgeForFreshSpotInMinutes = DefaultMaxAgeForFreshSpotInMinutes;

    // "ReverseBeaconNetwork"
    QString prvRBNHost = DefaultRBNHost;
    int prvRBNPort = DefaultRBNPort;
    int prvRBNDigitalPort = DefaultRBNDigitalPort;
    bool prvRBNShowAllSpottedTypes = false;
    bool prvRBNDontFilter100HzFrequencyErrors = false;
    int prvRBNConnectionTimeout = DefaultRBNConnectionTimeout;
    // A connection that has sent no byte at all for this long is reset.
    int prvRBNSilenceTimeoutInSeconds = DefaultRBNSilenceTimeoutInSeconds;

    // "Gateway" (SpotliteSpotSubmitURL) and "URLTemplates"
    QString prvURLTwitterSearch = DefaultURLTwitterSearch;
    QString prvURLCallsignLookup = DefaultURLCallsignLookup;
    QString prvURLSummitPage = DefaultURLSummitPage;
    QString prvURLSotawatchAlerts = DefaultURLSotawatchAlerts;
    QString prvURLSpotliteSubmit = DefaultURLSpotliteSubmit;
    QString prvURLRSSFeed = DefaultURLRSSFeed;
    QString prvURLSOTAAPI = DefaultURLSOTAAPI;

    // "RigControl": the rig program's names of the modes a spot is tuned to.
    QString prvRigModeCW = QStringLiteral("CW");
    QString prvRigModeUSB = QStringLiteral("USB");
    QString prvRigModeLSB = QStringLiteral("LSB");
    QString prvRigModeFM = QStringLiteral("FM");
    QString prvRigModeAM = QStringLiteral("AM");
    QString prvRigModeData = QStringLiteral("PKTUSB");
    QString prvURLSOTASSO = DefaultURLSOTASSO;
    // The most bytes of a gateway's answer page ("Gateway", "MaxGatewayAnswerBytes").
    int prvMaxGatewayAnswerBytes = int(DefaultGatewayAnswerLimitBytes);
};

} // namespace tarnlight
