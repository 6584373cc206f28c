#include "shell/MonitorServices.h"

#include "shell/WindowState.h"
#include "sotawatch/CallsignLists.h"
#include "sotawatch/SotawatchSpotReader.h"

namespace tarnlight {

int MonitorServices::GetSotawatchSpots(bool getSpotsViaRSS, const QString& getSpotsSinceThisSpotID,
                                       const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                                       QString& latestSpotID, SpotCollection& colSpots, QString& errString) {
    const HiddenSettings defaults;
    const HiddenSettings& settings = m_windowState ? *m_windowState : defaults;
    return ReadSotawatchSpots(getSpotsViaRSS, {settings.prvURLRSSFeed, settings.prvURLTwitterSearch},
                              getSpotsSinceThisSpotID, objTestSettings, colKnownActivators, latestSpotID, colSpots,
                              errString);
}

int MonitorServices::GetAlertsFromSotawatchHTMLPage(const QString&, int, int, AlertCollection&, TextCollection&,
                                                    TextCollection&, QString&) {
    return -1;
}

int MonitorServices::WriteAlertsFile(const QString&, const AlertCollection&, QString&) {
    return -1;
}

int MonitorServices::OpenRBNConnection(const QString&, int, QString&) {
    return -1;
}

int MonitorServices::CloseRBNConnection(QString&) {
    return -1;
}

int MonitorServices::ServiceRBNConnection(const SpotFilter&, const TextCollection&, const TextCollection&,
                                          const AlertCollection&, SpotCollection&, SpotCollection&) {
    return -1;
}

int MonitorServices::PerformGatewayProcessing(const SpotCollection&, int, int, int, const QString&, bool, bool,
                                              QString&) {
    return -1;
}

int MonitorServices::LoadKnownActivators(TextCollection& colKnownActivators, QString& errString) {
    return tarnlight::LoadKnownActivators(colKnownActivators, errString);
}

int MonitorServices::LoadExcludedActivators(TextCollection& colExcludedActivators, QString& errString) {
    return tarnlight::LoadExcludedActivators(colExcludedActivators, errString);
}

int MonitorServices::LoadTrustedSpotters(TextCollection& colTrustedSpotters, QString& errString) {
    return tarnlight::LoadTrustedSpotters(colTrustedSpotters, errString);
}

} // namespace tarnlight
