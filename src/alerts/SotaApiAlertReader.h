// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "util/SotaApi.h"

#include <QString>

namespace tarnlight {

// The Sotawatch alerts of the SOTA site's JSON service. It keeps the last alert list it fetched
// and the epoch gate for as long as it lives; every refresh rebuilds the alert collections from
// the kept list by the same rules as the alerts page, so alerts that have passed expire and the
// modifications file is applied again even while the list itself has not changed.
class SotaApiAlertReader {
public:
    static constexpr const char* EpochPath = "/api/alerts/epoch";
    static constexpr const char* ListPath = "/api/alerts";

    SotaApiAlertReader();

    // Brings the kept list up to date when the gate is due (see SotaApiList::Refresh) and, when it
    // is current, rebuilds colAlerts and colAlertStations from it: one alert per operator, up to
    // MaxAlertAgeInHours ahead (0 or less: no limit), then the modifications file expired with
    // maxMinutesAfterAlertTime and applied, and the alerted activators learned. When the refresh
    // failed the collections stay as they were. Returns the refresh's result (0 also after an
    // unexpected failure, which is logged).
    int GetAlertsFromSotaApi(const SotaApiAccess& access, qint32 maxMinutesAfterAlertTime, qint32 MaxAlertAgeInHours,
                             AlertCollection& colAlerts, TextCollection& colAlertStations,
                             TextCollection& colKnownActivators, QString& errString);

private:
    SotaApiList m_list;
};

} // namespace tarnlight
