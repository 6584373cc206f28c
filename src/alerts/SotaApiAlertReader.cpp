// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlertReader.h"

#include "alerts/AlertsPageReader.h"
#include "alerts/SotaApiAlerts.h"
#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/Failure.h"

#include <exception>

namespace tarnlight {

namespace {
const QString Routine = QStringLiteral("GetAlertsFromSotaApi");
} // namespace

SotaApiAlertReader::SotaApiAlertReader() : m_list(QString::fromLatin1(EpochPath), QString::fromLatin1(ListPath)) {}

int SotaApiAlertReader::GetAlertsFromSotaApi(const SotaApiAccess& access, qint32 maxMinutesAfterAlertTime,
                                             qint32 MaxAlertAgeInHours, AlertCollection& colAlerts,
                                             TextCollection& colAlertStations, TextCollection& colKnownActivators,
                                             QString& errString) {
    errString.clear();
    try {
        const int result = m_list.Refresh(access, Routine);
        // Returns before anything is cleared, so the alerts of the previous refresh stay in place
        // when the list was not obtained.
        if (result != -1 || !m_list.HasList())
            return result;

        const QList<SotaApiAlert> alerts =
            ReadSotaApiAlerts(m_list.Items(), clock().UTCNow(), clock().LocalNow(), MaxAlertAgeInHours);
        // An empty list is a normal answer and is not logged; only entries that yield no alert
        // are. Either way the refresh goes on and clears the old alerts.
        if (alerts.isEmpty() && !m_list.Items().isEmpty())
            WriteToEventLog(QString(), Routine + QStringLiteral(" - The alert list held ") +
                                           QString::number(m_list.Items().size()) +
                                           QStringLiteral(" entries but NO alerts were successfully read."));
        // Cleared only once the list has been read, so an exception while reading it leaves the
        // earlier alerts intact. One thrown after this point can leave the collections partly
        // filled.
        colAlerts.Clear();
        colAlertStations.Clear();
        // The keeper holds references to both collections, so each TakeAlert fills them directly.
        AlertRecordKeeper keeper(Routine, maxMinutesAfterAlertTime, colAlerts, colAlertStations);
        for (const SotaApiAlert& alert : alerts)
            keeper.TakeAlert(alert.shared, alert.callsigns);
        // Must follow the last TakeAlert, which gathers the copies to store, and precede
        // FinishAlertsRefresh, which applies the modifications file they are written to.
        keeper.StoreCustomWindowAlerts();
        FinishAlertsRefresh(maxMinutesAfterAlertTime, colAlerts, colAlertStations, colKnownActivators, errString);
        return -1;
    } catch (const std::exception& e) {
        LogFailure(Routine, Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())}, &errString);
        return 0;
    }
}

} // namespace tarnlight
