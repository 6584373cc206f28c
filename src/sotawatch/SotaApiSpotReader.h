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

    // The spots on the service right now, for the gateway's last duplicate check before a post:
    // the epoch is asked whatever the gate says and the list fetched when it changed (see
    // SotaApiList::RefreshNow, whose result this returns); then every spot of the kept list, one per
    // station and kHz, as ReadSotaApiSpots reads them. The spot intake finds the list's new spots
    // at its next pass as usual.
    int GetSotawatchSpotsFromSotaApiNow(const SotaApiAccess& access, int maxAgeMinutes, SpotCollection& colSpots,
                                        QString& errString);

private:
    // Asks for more spots while every spot of the kept list is newer than the newest one before.
    void catchUp(const SotaApiAccess& access, const QJsonArray& before);
    void noteChanges(const QJsonArray& before);

    SotaApiList m_list;
    SotaApiSpotChanges m_changes;
    // The list the spot intake read last, and its number among the lists kept.
    QJsonArray m_itemsRead;
    qint64 m_listsRead = 0;
};

} // namespace tarnlight
