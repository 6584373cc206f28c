// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "settings/Controls.h"
#include "sotawatch/SotawatchSpotIntake.h"
#include "spots/Spot.h"
#include "util/Collection.h"

#include <QString>
#include <memory>

namespace tarnlight {

struct GatewayContext;
class RBNConnection;
struct SpotFilter;
struct WindowState;

// The routines of the other subsystems that start-up, the check cycle and shutdown call, behind
// one narrow interface. Here each calls the real routine, or answers "nothing new" and changes
// nothing where that routine is not there yet; tests replace them to watch the cycle. Results follow the
// system's convention: -1 success, -100 no connection, 0 nothing done, else a failure number.
class MonitorServices {
public:
    MonitorServices() = default;
    // The RBN routines act on this connection, which must outlive the services.
    explicit MonitorServices(RBNConnection& rbn) : m_rbn(&rbn) {}
    virtual ~MonitorServices() = default;

    // The window state whose addresses and collections the routines use; Monitor hands over its own.
    void UseWindowState(WindowState& state) { m_windowState = &state; }

    // The new Sotawatch spots since an ID, newest first, from the chosen source (the SOTA API and
    // the Twitter search may learn new activators); self-spots and trusted chasers' spots change
    // the alerts.
    virtual int GetSotawatchSpots(SotawatchSource source, const QString& getSpotsSinceThisSpotID,
                                  const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                                  SpotIntakeState& alerts, QString& latestSpotID, SpotCollection& colSpots,
                                  QString& errString);

    // Reads the alerts page again and rebuilds the alert collections.
    virtual int GetAlertsFromSotawatchHTMLPage(const QString& theURL, int maxMinutesAfterAlertTime,
                                               int MaxAlertAgeInHours, AlertCollection& colAlerts,
                                               TextCollection& colAlertStations, TextCollection& colKnownActivators,
                                               QString& errString);

    // Reads the SOTA API's alerts (when its epoch says they changed) and rebuilds the alert
    // collections.
    virtual int GetAlertsFromSotaApi(int maxMinutesAfterAlertTime, int MaxAlertAgeInHours, AlertCollection& colAlerts,
                                     TextCollection& colAlertStations, TextCollection& colKnownActivators,
                                     QString& errString);

    // Writes the alerts listing; an empty name means the standard alerts file.
    virtual int WriteAlertsFile(const QString& fileName, const AlertCollection& colAlerts, QString& errString);

    virtual int OpenRBNConnection(const QString& host, int port, QString& errString);
    virtual int CloseRBNConnection(QString& errString);

    // Connects when the connection is down, otherwise takes the text that arrived and parses it into
    // new RBN spots.
    virtual int ServiceRBNConnection(const SpotFilter& objSpotFilter, const TextCollection& colKnownActivators,
                                     const TextCollection& colAlertStations, const AlertCollection& colAlerts,
                                     SpotCollection& colRecentRBNSpots, SpotCollection& colNewSpots);

    // Decides, and may post, the new RBN spots to Sotawatch; the gateway context holds what it works
    // with (the window's recent Sotawatch spots and send times among it).
    virtual int PerformGatewayProcessing(GatewayContext& gateway, const SpotCollection& colNewRBNSpots,
                                         int dupeSpotMaxAgeInMinutes, int delayBeforeFinalDupeCheckInSeconds,
                                         int minimumSecondsBetweenSpotsOfSameStation, const QString& gatewaySound,
                                         bool playSoundSpotSentSuccessfully, bool playSoundSpotIsDupe,
                                         QString& errString);

    // The three callsign lists; 0 when the file does not exist.
    virtual int LoadKnownActivators(TextCollection& colKnownActivators, QString& errString);
    virtual int LoadExcludedActivators(TextCollection& colExcludedActivators, QString& errString);
    virtual int LoadTrustedSpotters(TextCollection& colTrustedSpotters, QString& errString);

protected:
    WindowState* m_windowState = nullptr;

private:
    RBNConnection* m_rbn = nullptr;
};

} // namespace tarnlight
