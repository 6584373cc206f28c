// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarnlight {

// Where an alert of colAlerts came from: the alerts of Sotawatch, a self-spot, or Sotawatch with
// the matching windows of the activator's duration overrides.
enum class AlertOrigin { Sotawatch, SelfSpot, Modified };

AlertOrigin AlertOriginOf(const SOTAAlert& alert);
QString AlertOriginText(AlertOrigin origin);

// A comment is shown up to this many characters, the rest cut with an ellipsis.
inline constexpr int MaxShownAlertCommentLength = 200;

// One alert as a line of the alerts table.
struct AlertRow {
    QString key;  // the AlertKey
    QString time; // UTC, "yyyy-MM-dd hh:mm"
    QString station;
    QString summit;
    QString summitName;
    qint16 points = 0;
    QString frequencyModes;
    QString comment; // on one line, cut to MaxShownAlertCommentLength with an ellipsis
    AlertOrigin origin = AlertOrigin::Sotawatch;
    // The alert time has passed (within the last hour).
    bool past = false;
    // Upcoming alerts first, soonest first, then the past ones, latest first.
    qint64 order = 0;

    bool operator==(const AlertRow&) const = default;
};

// The rows of the alerts that are upcoming at utcNow or whose time is less than an hour ago, in
// collection order; older alerts, and alerts without a valid time, are left out.
QList<AlertRow> AlertRowsOf(const AlertCollection& colAlerts, const QDateTime& utcNow);

} // namespace tarnlight
