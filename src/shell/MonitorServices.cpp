#include "shell/MonitorServices.h"

#include "rbn/RBNConnection.h"

namespace tarnlight {

int MonitorServices::GetSotawatchSpots(bool, const QString&, const TestSettings&, const TextCollection&, QString&,
                                       SpotCollection&, QString&) {
    return 0;
}

int MonitorServices::GetAlertsFromSotawatchHTMLPage(const QString&, int, int, AlertCollection&, TextCollection&,
                                                    TextCollection&, QString&) {
    return -1;
}

int MonitorServices::WriteAlertsFile(const QString&, const AlertCollection&, QString&) {
    return -1;
}

int MonitorServices::OpenRBNConnection(const QString& host, int port, QString& errString) {
    return m_rbn ? m_rbn->OpenRBNConnection(host, port, errString) : -1;
}

int MonitorServices::CloseRBNConnection(QString& errString) {
    return m_rbn ? m_rbn->CloseRBNConnection(errString) : -1;
}

int MonitorServices::ServiceRBNConnection(const SpotFilter& objSpotFilter, const TextCollection& colKnownActivators,
                                          const TextCollection& colAlertStations, const AlertCollection& colAlerts,
                                          SpotCollection& colRecentRBNSpots, SpotCollection& colNewSpots) {
    QString errString;
    return m_rbn ? m_rbn->ServiceRBNConnection(objSpotFilter, colKnownActivators, colAlertStations, colAlerts,
                                               colRecentRBNSpots, colNewSpots, errString)
                 : -1;
}

int MonitorServices::PerformGatewayProcessing(const SpotCollection&, int, int, int, const QString&, bool, bool,
                                              QString&) {
    return -1;
}

void MonitorServices::LoadWebsitesList() {}

int MonitorServices::LoadKnownActivators(TextCollection&, QString&) {
    return 0;
}

int MonitorServices::LoadExcludedActivators(TextCollection&, QString&) {
    return 0;
}

int MonitorServices::LoadTrustedSpotters(TextCollection&, QString&) {
    return 0;
}

} // namespace tarnlight
