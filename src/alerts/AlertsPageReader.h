// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QString>
#include <QStringList>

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

// The rules by which the alerts of one refresh become records, whatever source announced them.
// Events go to the event log under the routine's name.
class AlertRecordKeeper {
public:
    AlertRecordKeeper(const QString& routine, qint32 maxMinutesAfterAlertTime, AlertCollection& colAlerts,
                      TextCollection& colAlertStations);

    // One record per operator of an announced activation: shared holds what all its operators
    // share (the alert time and its texts, the summit, frequencies, comment, poster); each record
    // gets the operator's base callsign, the windows from the duration overrides and from "S-" /
    // "S+" in the comment, and its key. A cancelled alert and one whose comment opts out
    // (NOCAIRNLINK, RBNN) are logged and not kept; a kept alert with its own window is also stored
    // in the modifications file by StoreCustomWindowAlerts.
    void TakeAlert(const SOTAAlert& shared, const QStringList& callsigns);

    // Replaces the stored copies of the custom-window alerts taken (kept ones with their ADD line,
    // cancelled or opted-out ones with none) in one purge of all their IDs and one append, not one
    // rewrite of the file per alert. The purge spares DEL lines in their first 24 hours, and an
    // alert such a line removed gets no ADD line.
    void StoreCustomWindowAlerts() const;

private:
    SOTAAlertPtr MakeRecord(const SOTAAlert& shared, const QString& baseCallsign, bool& custom) const;
    void TakeRecord(const SOTAAlertPtr& record, bool custom);
    void Refuse(const SOTAAlert& record, bool custom, const QString& why);
    void SetStoredCopy(const SOTAAlert& record, const QString& addLine);

    QString m_routine;
    qint32 m_maxMinutesAfterAlertTime;
    AlertCollection& m_colAlerts;
    TextCollection& m_colAlertStations;
    Collection<QString> m_storedCopies; // by alert ID
};

// The steps after all alerts of a refresh are taken: the modifications file is expired and
// applied, and the alerted activators join the known activators (and "SOTAActivators.txt" when
// that file exists).
void FinishAlertsRefresh(qint32 maxMinutesAfterAlertTime, AlertCollection& colAlerts, TextCollection& colAlertStations,
                         TextCollection& colKnownActivators, QString& errString);

} // namespace tarnlight
