// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SotaApiAlerts.h"

#include "util/RadioHelpers.h"
#include "util/SotaApi.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace tarnlight {

namespace {

// "Hohe Kuppe, 1012m, 8 pts": the name (which may hold a comma), the height and the points. The
// description keeps the text without its unit word, as the alerts page gives it ("Hohe Kuppe,
// 1012m, 8"), so that the alerts listing adds "point" or "points" after it.
void ReadSummitDetails(const QString& details, SOTAAlert& alert) {
    static const QRegularExpression unit(QStringLiteral("\\s*(points|point|pts|pt)\\.?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    alert.SummitDescription = QString(details).remove(unit).trimmed();
    QStringList parts = alert.SummitDescription.split(u',');
    if (parts.size() < 3) {
        alert.SummitName = alert.SummitDescription;
        return;
    }
    const auto whole = [](QString text, const QString& strip) {
        bool ok = false;
        const int value = text.remove(strip, Qt::CaseInsensitive).trimmed().toInt(&ok);
        return ok && value >= 0 ? value : 0;
    };
    alert.SummitPoints = static_cast<qint16>(std::min(whole(parts.takeLast(), QString()), 100));
    alert.SummitElevationInMeters = std::min(whole(parts.takeLast(), QStringLiteral("m")), 9000);
    alert.SummitName = parts.join(u',').trimmed();
}

QString SummitReference(const QString& association, const QString& code) {
    if (association.isEmpty() || code.isEmpty() || code.contains(u'/'))
        return code.isEmpty() ? association : code;
    return association + u'/' + code;
}

} // namespace

bool ReadSotaApiAlert(const QJsonObject& element, const QDateTime& localRetrieved, SotaApiAlert& alert) {
    const QDateTime planned = ReadApiDateTime(ReadJsonText(element, u"dateActivated"));
    if (!planned.isValid())
        return false;
    alert = SotaApiAlert();
    SOTAAlert& a = alert.shared;
    a.SetUTCAlertDateAndTime(planned);
    static const QLocale english(QLocale::English);
    a.UTCAlertDateStr = english.toString(planned.date(), QStringLiteral("dddd d MMMM yyyy"));
    a.UTCAlertTimeStr = planned.toString(QStringLiteral("HH:mm"));
    a.LocalDateAndTimeRetrieved = localRetrieved;
    a.SummitDesignator =
        SummitReference(ReadJsonText(element, u"associationCode"), ReadJsonText(element, u"summitCode"));
    ReadSummitDetails(ReadJsonText(element, u"summitDetails"), a);
    a.FrequencyModes = ReadJsonText(element, u"frequency");
    a.Comment = ReadJsonText(element, u"comments");
    a.OperatorName = ReadJsonText(element, u"activatorName");
    a.Spotter = ReadJsonText(element, u"posterCallsign");
    QString second;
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
        if (ReadSotaApiAlert(value.toObject(), localRetrieved, alert))
            alerts.append(std::move(alert));
    }
    std::stable_sort(alerts.begin(), alerts.end(), [](const SotaApiAlert& a, const SotaApiAlert& b) {
        return a.shared.UTCAlertDateAndTime < b.shared.UTCAlertDateAndTime;
    });
    if (maxAlertAgeInHours > 0) {
        const auto hour = [](const QDateTime& t) { return t.toSecsSinceEpoch() / 3600; };
        const auto beyond = std::find_if(alerts.begin(), alerts.end(), [&](const SotaApiAlert& a) {
            return hour(a.shared.UTCAlertDateAndTime) - hour(utcNow) > maxAlertAgeInHours;
        });
        alerts.erase(beyond, alerts.end());
    }
    return alerts;
}

} // namespace tarnlight
