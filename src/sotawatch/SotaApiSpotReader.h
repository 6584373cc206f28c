// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sotawatch/SotaApiSpots.h"
#include "spots/Spot.h"
#include "util/SotaApi.h"

#include <QString>

namespace tarnlight {

// The Sotawatch spots of the SOTA site's JSON service. It keeps the last spot list it fetched
// and the epoch gate for as long as it lives, so every caller (the spot intake, the gateway's
// final duplicate check) reads the same list and the service is asked at most once per interval.
class SotaApiSpotReader {
public:
    // The newest hundred spots: more than a busy hour brings.
    static constexpr const char* EpochPath = "/api/spots/epoch";
    static constexpr const char* ListPath = "/api/spots/100/all/all";
    // The number of spots the list asks for.
    static constexpr qsizetype ListedSpots = 100;
    // When every spot of a new list is new, more are asked for, doubling the count up to this
    // many, and never for spots older than the age limit.
    static constexpr int MaxListCount = 800;
    static constexpr int CatchUpAgeLimitHours = 24;
    // The list of the newest count spots.
    static QString ListPathFor(int count);

    SotaApiSpotReader();

    // Brings the kept list up to date when the gate is due (see SotaApiList::Refresh, whose result
    // this returns) and reads the spots of the kept list as ReadSotaApiSpots does. Stations
    // learned as known activators are appended to "SOTAActivators.txt" when that file exists.
    // A new list is compared with the one before: its edits and deletions are logged, one line
    // each, and kept for TakeSpotChanges; when all of its spots are new, more are asked for.
    int GetSotawatchSpotsFromSotaApi(const SotaApiAccess& access, const QString& getSpotsSinceThisSpotID,
                                     bool keyByFrequency, int maxAgeMinutes, TextCollection* colKnownActivators,
                                     QString& latestSpotID, SpotCollection& colSpots, QString& errString);

    // The edits and deletions seen since the last call, oldest first.
    SotaApiSpotChanges TakeSpotChanges();

private:
    // Asks for more spots while every spot of the kept list is newer than the newest one before.
    void catchUp(const SotaApiAccess& access, const QJsonArray& before);
    void noteChanges(const QJsonArray& before);

    SotaApiList m_list;
    SotaApiSpotChanges m_changes;
};

} // namespace tarnlight
