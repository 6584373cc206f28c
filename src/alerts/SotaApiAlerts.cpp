// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlerts.h"

#include "util/RadioHelpers.h"
#include "util/SotaApi.h"

#include <QLocale>
#include <algorithm>

namespace tarnlight {

namespace {

// The summit as the alerts page gives it: the description keeps the details without their unit
// word ("Hohe Kuppe, 1012m, 8"), so that the alerts listing adds "point" or "points" after it.
void ReadSummit(const QString& details, SOTAAlert& alert) {
    const SotaApiSummitDetails summit = ReadSotaApiSummitDetails(details);
    alert.SummitDescription = summit.description;
    alert.SummitName = summit.name;
    alert.SummitElevationInMeters = summit.metres;
    alert.SummitPoints = static_cast<qint16>(summit.points);
}

} // namespace

bool ReadSotaApiAlert(const QJsonObject& element, const QDateTime& localRetrieved, SotaApiAlert& alert) {
    const QDateTime planned = ReadApiDateTime(ReadJsonText(element, u"dateActivated"));
    // Checked before alert is touched, so a false return leaves the caller's record as it was.
    if (!planned.isValid())
        return false;
    // Starts from an empty record, so that a reused alert carries over neither texts nor
    // callsigns, which are appended below.
    alert = SotaApiAlert();
    SOTAAlert& a = alert.shared;
    a.SetUTCAlertDateAndTime(planned);
    // A fixed English locale keeps the day and month names the same whatever language the desktop
    // uses.
    static const QLocale english(QLocale::English);
    a.UTCAlertDateStr = english.toString(planned.date(), QStringLiteral("dddd d MMMM yyyy"));
    a.UTCAlertTimeStr = planned.toString(QStringLiteral("HH:mm"));
    a.LocalDateAndTimeRetrieved = localRetrieved;
    a.SummitDesignator =
        SotaApiSummitReference(ReadJsonText(element, u"associationCode"), ReadJsonText(element, u"summitCode"));
    ReadSummit(ReadJsonText(element, u"summitDetails"), a);
    a.FrequencyModes = ReadJsonText(element, u"frequency");
    a.Comment = ReadJsonText(element, u"comments");
    a.OperatorName = ReadJsonText(element, u"activatorName");
    a.Spotter = ReadJsonText(element, u"posterCallsign");
    QString second;
    // The text may yield two callsigns, one returned and one handed back through second. Empty
    // ones are skipped, so an alert without a usable callsign still returns true, with an empty
    // list.
    const QString first = GetBaseCallsign(ReadJsonText(element, u"activatingCallsign"), second);
    for (const QString& callsign : {first, second})
        if (!callsign.isEmpty())
            alert.callsigns.append(callsign);
    return true;
}

QList<SotaApiAlert> ReadSotaApiAlerts(const QJsonArray& list, const QDateTime& utcNow, const QDateTime& localRetrieved,
                                      int maxAlertAgeInHours) {
    QList<SotaApiAlert> alerts;
    alerts.reserve(list.size());
    for (const QJsonValue& value : list) {
        SotaApiAlert alert;
        // A list entry that is no JSON object becomes an empty one here, has no planned time and
        // is skipped.
        if (ReadSotaApiAlert(value.toObject(), localRetrieved, alert))
            alerts.append(std::move(alert));
    }
    // The cut below relies on this order, because it drops everything from the first alert that is
    // too far ahead. Alerts with equal times keep the order the service gave them.
    std::stable_sort(alerts.begin(), alerts.end(), [](const SotaApiAlert& a, const SotaApiAlert& b) {
        return a.shared.UTCAlertDateAndTime < b.shared.UTCAlertDateAndTime;
    });
    if (maxAlertAgeInHours > 0) {
        // Both times are cut to whole hours before they are subtracted. At 10:59 with a limit of
        // 2, an alert at 12:59 gives 12 - 10 = 2 and stays, while one at 13:00 gives 3 and goes.
        // Alerts already past give 0 or less and stay.
        const auto hour = [](const QDateTime& t) { return t.toSecsSinceEpoch() / 3600; };
        const auto beyond = std::find_if(alerts.begin(), alerts.end(), [&](const SotaApiAlert& a) {
            return hour(a.shared.UTCAlertDateAndTime) - hour(utcNow) > maxAlertAgeInHours;
        });
        alerts.erase(beyond, alerts.end());
    }
    return alerts;
}

} // namespace tarnlight
