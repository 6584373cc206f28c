// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Controls.h"
#include "spots/Spot.h"
#include "util/SotaApi.h"

#include <QString>

namespace tarnlight {

class SotaApiAlertReader;
class SotaApiSpotReader;

// The SOTA API: how it is asked, and the readers that keep its spot and alert lists.
struct SotaApiReaders {
    const SotaApiAccess& access;
    SotaApiSpotReader& spots;
    SotaApiAlertReader& alerts;
};

// Where the Sotawatch spots come from: the RSS feed, the Twitter search template, or the SOTA API.
struct SotawatchSources {
    QString rssFeedURL;
    QString twitterSearchURL;
    SotaApiReaders sotaApi;
};

// How the window names a source in its texts ("the SOTA API").
QString SotawatchSourceName(SotawatchSource source);
// The status label shown while a source's spots cannot be fetched because it does not answer.
QString NoConnectionLabel(SotawatchSource source);

// The Sotawatch spots that are new since getSpotsSinceThisSpotID, newest first, keyed by ID, from
// the chosen source; the result is that of the reader used.
int ReadSotawatchSpots(SotawatchSource source, const SotawatchSources& sources, const QString& getSpotsSinceThisSpotID,
                       const TestSettings& objTestSettings, TextCollection& colKnownActivators, QString& latestSpotID,
                       SpotCollection& colSpots, QString& errString);

} // namespace tarnlight
