// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QStringList>
#include <initializer_list>

namespace tarnlight::test {

// A UTC date-time from "yyyy-MM-dd hh:mm:ss".
inline QDateTime Utc(const QString& fixed) {
    return QDateTime(QDate::fromString(fixed.left(10), QStringLiteral("yyyy-MM-dd")),
                     QTime::fromString(fixed.mid(11), QStringLiteral("hh:mm:ss")), Qt::UTC);
}

// An alert of a station at a UTC time with its own windows (0: the filter's) under the given ID.
inline SOTAAlertPtr MakeAlert(const QString& station, const QString& utcFixed, qint32 before = 0, qint32 after = 0,
                              const QString& id = QString()) {
    auto alert = std::make_shared<SOTAAlert>();
    alert->Station = station;
    alert->stationBaseCallsign = station;
    alert->SummitDesignator = QStringLiteral("G/LD-001");
    if (!utcFixed.isEmpty())
        alert->SetUTCAlertDateAndTime(Utc(utcFixed));
    alert->UTCAlertTimeStr = utcFixed.mid(11, 5);
    alert->MaxMinutesBeforeAlertTime = before;
    alert->MaxMinutesAfterAlertTime = after;
    alert->AlertKey = id.isEmpty() ? utcFixed + u'_' + station : id;
    alert->ID = alert->AlertKey;
    return alert;
}

// The alerts under their IDs in the order given, and their stations.
inline AlertCollection AlertsOf(std::initializer_list<SOTAAlertPtr> alerts) {
    AlertCollection collection;
    for (const SOTAAlertPtr& alert : alerts)
        collection.Add(alert, alert->ID);
    return collection;
}

inline TextCollection StationsOf(const AlertCollection& alerts) {
    TextCollection stations;
    for (const SOTAAlertPtr& alert : alerts)
        stations.Add(alert->stationBaseCallsign, alert->stationBaseCallsign);
    return stations;
}

inline QStringList AlertIDsOf(const AlertCollection& alerts) {
    QStringList ids;
    for (const SOTAAlertPtr& alert : alerts)
        ids.append(alert->ID);
    return ids;
}

} // namespace tarnlight::test
