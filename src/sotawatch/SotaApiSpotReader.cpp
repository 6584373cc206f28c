#include "sotawatch/SotaApiSpotReader.h"

#include "sotawatch/SotaApiSpots.h"
#include "util/KnownActivatorsFile.h"

namespace tarnlight {

SotaApiSpotReader::SotaApiSpotReader()
    : m_list(QString::fromLatin1(EpochPath), QString::fromLatin1(ListPath), ListedSpots) {}

int SotaApiSpotReader::GetSotawatchSpotsFromSotaApi(const SotaApiAccess& access, const QString& getSpotsSinceThisSpotID,
                                                    bool keyByFrequency, int maxAgeMinutes,
                                                    TextCollection* colKnownActivators, QString& latestSpotID,
                                                    SpotCollection& colSpots, QString& errString) {
    errString.clear();
    const int result = m_list.Refresh(access, QStringLiteral("GetSotawatchSpotsFromSotaApi"));
    // After a failed refresh the kept list is still the best knowledge of the spots on the service.
    QStringList newActivators;
    ReadSotaApiSpots(m_list.Items(), getSpotsSinceThisSpotID, keyByFrequency, maxAgeMinutes, colKnownActivators,
                     newActivators, latestSpotID, colSpots);
    if (!newActivators.isEmpty())
        AppendNewActivators(newActivators);
    return result;
}

} // namespace tarnlight
