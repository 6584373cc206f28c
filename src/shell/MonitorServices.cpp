#include "shell/MonitorServices.h"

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
