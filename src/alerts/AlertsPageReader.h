#pragma once

#include "alerts/SOTAAlert.h"

#include <QString>

namespace tarnlight {

// Rebuilds colAlerts and colAlertStations from the text of the Sotawatch alerts page (when its
// first date heading reads), one alert per announced operator; then expires and applies the alert
// modifications file and adds the alerted activators to the known activators (appending new ones
// to "SOTAActivators.txt" when that file exists). MaxAlertAgeInHours above 0 stops reading at the
// first alert further ahead than that; maxMinutesAfterAlertTime is the default after-window by
// which modification lines expire. -1 when the page was read, 0 for an empty page or an
// unexpected failure.
int ReadAlertsFromSotawatchHTMLPage(const QString& page, qint32 maxMinutesAfterAlertTime, qint32 MaxAlertAgeInHours,
                                    AlertCollection& colAlerts, TextCollection& colAlertStations,
                                    TextCollection& colKnownActivators, QString& errString);

// Downloads the alerts page and reads it as above; -100 when it could not be fetched (the
// collections are then left as they were).
int GetAlertsFromSotawatchHTMLPage(const QString& theURL, qint32 maxMinutesAfterAlertTime, qint32 MaxAlertAgeInHours,
                                   AlertCollection& colAlerts, TextCollection& colAlertStations,
                                   TextCollection& colKnownActivators, QString& errString);

} // namespace tarnlight
