// SPDX-License-Identifier: GPL-3.0-or-later
// Spot lines of any content from the RBN cluster, parsed twice (the second time against the
// duplicate window the first left) with every spot type and with the gateway's filters.
#include "alerts/SOTAAlert.h"
#include "rbn/ReverseBeaconSpots.h"
#include "spots/SpotFilter.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    SpotFilter filter;
    filter.IncludeAllSpotTypes = size % 2 == 0;
    filter.FilterKnownActivators = size % 3 == 0;
    filter.FilterSotawatchMatchingAlert = size % 5 == 0;
    filter.FilterDuplicateSpots = true;
    filter.DuplicateSpotFilteringPeriod = 10;
    filter.MaxMinutesBeforeAlertTime = 120;
    filter.MaxMinutesAfterAlertTime = 120;

    auto alert = std::make_shared<SOTAAlert>();
    alert->Station = alert->stationBaseCallsign = QStringLiteral("G4ABC");
    alert->SummitDesignator = QStringLiteral("G/LD-001");
    alert->ID = alert->AlertKey = QStringLiteral("G4ABC alert");
    alert->SetUTCAlertDateAndTime(QDateTime::currentDateTimeUtc());
    AlertCollection colAlerts;
    colAlerts.Add(alert, alert->AlertKey);
    TextCollection colAlertStations;
    AddAlertStation(alert->stationBaseCallsign, colAlertStations);
    TextCollection colKnownActivators;
    colKnownActivators.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));

    SpotCollection recent;
    for (int pass = 0; pass < 2; ++pass) {
        SpotCollection spots;
        qint32 rawLineCount = 0;
        QString errString;
        ParseReverseBeaconSpots(input.bytes(), filter, colKnownActivators, colAlertStations, colAlerts, recent, spots,
                                rawLineCount, errString);
    }
    return 0;
}
