#pragma once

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

    SotaApiSpotReader();

    // Brings the kept list up to date when the gate is due (see SotaApiList::Refresh, whose result
    // this returns) and reads the spots of the kept list as ReadSotaApiSpots does. Stations
    // learned as known activators are appended to "SOTAActivators.txt" when that file exists.
    int GetSotawatchSpotsFromSotaApi(const SotaApiAccess& access, const QString& getSpotsSinceThisSpotID,
                                     bool keyByFrequency, int maxAgeMinutes, TextCollection* colKnownActivators,
                                     QString& latestSpotID, SpotCollection& colSpots, QString& errString);

private:
    SotaApiList m_list;
};

} // namespace tarnlight
