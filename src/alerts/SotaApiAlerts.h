// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tarnlight {

// One element of the SOTA API's alert list: the values every operator it names shares, filled
// as the alerts page gives them (the per-operator members, the windows and the key are left to
// the rules that make one record per operator), and the base callsigns of its operators.
struct SotaApiAlert {
    SOTAAlert shared;
    QStringList callsigns;
};

// The element read; an element without a valid planned time (dateActivated) gives no alert and
// returns false. Fields that are missing, null or of another type read as empty or 0. A time
// without a zone is UTC.
bool ReadSotaApiAlert(const QJsonObject& element, const QDateTime& localRetrieved, SotaApiAlert& alert);

// The alerts of the list in the order of their planned times (the order of the alerts page),
// read at localRetrieved; with maxAlertAgeInHours above 0 the list ends before the first alert
// more hours ahead of utcNow than that (both cut to the whole hour).
QList<SotaApiAlert> ReadSotaApiAlerts(const QJsonArray& list, const QDateTime& utcNow, const QDateTime& localRetrieved,
                                      int maxAlertAgeInHours);

} // namespace tarnlight
