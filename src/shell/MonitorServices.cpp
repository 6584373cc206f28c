// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MonitorServices.h"

#include "alerts/AlertsFile.h"
#include "alerts/AlertsPageReader.h"
#include "gateway/GatewayProcessing.h"
#include "rbn/RBNConnection.h"
#include "shell/WindowState.h"
#include "sotawatch/CallsignLists.h"

namespace tarnlight {

// Forwards the calls of the check cycle to the routines that do the work and hands their results
// back unchanged. Two pointers decide how far a call gets: the window state, null until
// UseWindowState has run, and the RBN connection, null when the object was built without one.
// Routines that need the window state answer 0 (nothing done) while it is null, and the RBN
// routines answer -1 without a connection. The remaining calls depend on neither pointer and work
// from their arguments alone.
int MonitorServices::GetSotawatchSpots(SotawatchSource source, const QString& getSpotsSinceThisSpotID,
                                       const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                                       SpotIntakeState& alerts, QString& latestSpotID, SpotCollection& colSpots,
                                       QString& errString) {
    // The readers' addresses and the SOTA API's lists are the window's.
    if (!m_windowState)
        return 0;
    // The window state goes in twice, once whole for its addresses and once through SotaApi() for
    // the SOTA API's own data, so both come from the object Monitor handed over.
    return tarnlight::GetSotawatchSpots(source, getSpotsSinceThisSpotID, objTestSettings, colKnownActivators,
                                        *m_windowState, m_windowState->SotaApi(), alerts, latestSpotID, colSpots,
                                        errString);
}

int MonitorServices::GetAlertsFromSotaApi(int maxMinutesAfterAlertTime, int MaxAlertAgeInHours,
                                          AlertCollection& colAlerts, TextCollection& colAlertStations,
                                          TextCollection& colKnownActivators, QString& errString) {
    // Returning here leaves the three collections and errString as the caller passed them, so
    // alerts from an earlier read survive.
    if (!m_windowState)
        return 0;
    // The reader and its access object live in the window state, so they outlast this call and the
    // next refresh works with the same ones.
    return m_windowState->prvSotaApiAlerts.GetAlertsFromSotaApi(m_windowState->prvSotaApiAccess,
                                                                maxMinutesAfterAlertTime, MaxAlertAgeInHours, colAlerts,
                                                                colAlertStations, colKnownActivators, errString);
}

int MonitorServices::GetAlertsFromSotawatchHTMLPage(const QString& theURL, int maxMinutesAfterAlertTime,
                                                    int MaxAlertAgeInHours, AlertCollection& colAlerts,
                                                    TextCollection& colAlertStations,
                                                    TextCollection& colKnownActivators, QString& errString) {
    // The page's address arrives as a parameter, so unlike the SOTA API's alerts this read works
    // before UseWindowState was called.
    return tarnlight::GetAlertsFromSotawatchHTMLPage(theURL, maxMinutesAfterAlertTime, MaxAlertAgeInHours, colAlerts,
                                                     colAlertStations, colKnownActivators, errString);
}

int MonitorServices::WriteAlertsFile(const QString& fileName, const AlertCollection& colAlerts, QString& errString) {
    // The namespace qualifier is essential: the free function takes the same arguments as this
    // method, so the bare name would find the method and recurse without end. The callsign list
    // loaders below rely on it in the same way.
    return tarnlight::WriteAlertsFile(fileName, colAlerts, errString);
}

int MonitorServices::OpenRBNConnection(const QString& host, int port, QString& errString) {
    // Without a connection the answer is -1, the success value, and errString stays untouched, so
    // the pass goes on as if there were nothing to report.
    return m_rbn ? m_rbn->OpenRBNConnection(host, port, errString) : -1;
}

int MonitorServices::CloseRBNConnection(QString& errString) {
    return m_rbn ? m_rbn->CloseRBNConnection(errString) : -1;
}

int MonitorServices::ServiceRBNConnection(const SpotFilter& objSpotFilter, const TextCollection& colKnownActivators,
                                          const TextCollection& colAlertStations, const AlertCollection& colAlerts,
                                          SpotCollection& colRecentRBNSpots, SpotCollection& colNewSpots) {
    // The interface has no parameter for the error text, so the connection's message ends with
    // this local and the caller gets only the result number.
    QString errString;
    // With no connection colNewSpots keeps what it held, so a caller that passes an empty
    // collection finds no new spots in it.
    return m_rbn ? m_rbn->ServiceRBNConnection(objSpotFilter, colKnownActivators, colAlertStations, colAlerts,
                                               colRecentRBNSpots, colNewSpots, errString)
                 : -1;
}

int MonitorServices::PerformGatewayProcessing(GatewayContext& gateway, const SpotCollection& colNewRBNSpots,
                                              int dupeSpotMaxAgeInMinutes, int delayBeforeFinalDupeCheckInSeconds,
                                              int minimumSecondsBetweenSpotsOfSameStation, const QString& gatewaySound,
                                              bool playSoundSpotSentSuccessfully, bool playSoundSpotIsDupe,
                                              QString& errString) {
    // What the gateway works with comes in through the context, so m_windowState is not consulted
    // here and may be null.
    return tarnlight::PerformGatewayProcessing(gateway, colNewRBNSpots, dupeSpotMaxAgeInMinutes,
                                               delayBeforeFinalDupeCheckInSeconds,
                                               minimumSecondsBetweenSpotsOfSameStation, gatewaySound,
                                               playSoundSpotSentSuccessfully, playSoundSpotIsDupe, errString);
}

int MonitorServices::LoadKnownActivators(TextCollection& colKnownActivators, QString& errString) {
    return tarnlight::LoadKnownActivators(colKnownActivators, errString);
}

int MonitorServices::LoadExcludedActivators(TextCollection& colExcludedActivators, QString& errString) {
    return tarnlight::LoadExcludedActivators(colExcludedActivators, errString);
}

int MonitorServices::LoadTrustedSpotters(TextCollection& colTrustedSpotters, QString& errString) {
    // Like the other two loaders this needs no window state, so the callsign lists can be read
    // before UseWindowState.
    return tarnlight::LoadTrustedSpotters(colTrustedSpotters, errString);
}

} // namespace tarnlight
