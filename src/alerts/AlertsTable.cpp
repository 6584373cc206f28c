// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsTable.h"

#include "util/StringHelpers.h"

#include <QCoreApplication>

namespace tarnlight {

namespace {

// How long a past alert stays in the table.
constexpr qint64 PastAlertsShownForMilliseconds = 60 * 60 * 1000;

// Past alerts sort after every upcoming one.
constexpr qint64 PastOrderOffset = qint64(1) << 62;

// A comment of exactly 200 characters passes whole; one of 201 becomes its first 199 plus the
// ellipsis, so the ellipsis counts within the limit. The length is measured on the comment as
// received, before OneLine.
QString ShownComment(const QString& comment) {
    if (comment.size() <= MaxShownAlertCommentLength)
        return OneLine(comment);
    return OneLine(comment.left(MaxShownAlertCommentLength - 1)) + QChar(0x2026);
}

} // namespace

AlertOrigin AlertOriginOf(const SOTAAlert& alert) {
    // Tested before the windows, so a self-spot that also carries its own windows still reads as
    // SelfSpot.
    if (alert.IsSelfSpotAlert)
        return AlertOrigin::SelfSpot;
    // One window is enough: 0 before and 30 after gives Modified.
    return alert.MaxMinutesBeforeAlertTime != 0 || alert.MaxMinutesAfterAlertTime != 0 ? AlertOrigin::Modified
                                                                                       : AlertOrigin::Sotawatch;
}

QString AlertOriginText(AlertOrigin origin) {
    switch (origin) {
    // Leaves the switch for the final return, which also gives a value outside the enum a text.
    case AlertOrigin::Sotawatch:
        break;
    case AlertOrigin::SelfSpot:
        return QCoreApplication::translate("AlertsTable", "Self-spot");
    case AlertOrigin::Modified:
        return QCoreApplication::translate("AlertsTable", "Modified");
    }
    return QCoreApplication::translate("AlertsTable", "Sotawatch");
}

QList<AlertRow> AlertRowsOf(const AlertCollection& colAlerts, const QDateTime& utcNow) {
    const qint64 now = utcNow.toMSecsSinceEpoch();
    QList<AlertRow> rows;
    rows.reserve(colAlerts.Count());
    for (const SOTAAlertPtr& alert : colAlerts) {
        if (!alert || !alert->UTCAlertDateAndTime.isValid())
            continue;
        const qint64 time = alert->UTCAlertDateAndTime.toMSecsSinceEpoch();
        // An alert due exactly at utcNow still counts as upcoming.
        const bool past = time < now;
        // The limit itself is kept: an alert exactly 60 minutes old stays, one a millisecond older
        // goes.
        if (past && now - time > PastAlertsShownForMilliseconds)
            continue;
        AlertRow row;
        row.key = alert->AlertKey;
        row.time = alert->UTCAlertDateAndTime.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        row.station = OneLine(alert->Station);
        row.summit = OneLine(alert->SummitDesignator);
        row.summitName = OneLine(alert->SummitName);
        row.points = alert->SummitPoints;
        row.frequencyModes = OneLine(alert->FrequencyModes);
        row.comment = ShownComment(alert->Comment);
        row.origin = AlertOriginOf(*alert);
        // Subtracting from the offset reverses the past alerts: times 1000 and 2000 give 2^62 -
        // 1000 and 2^62 - 2000, so the later one sorts first. The rows are not sorted here; that
        // is left to the reader of order.
        row.past = past;
        // The key of an alert stays the same from one refresh to the next until its time passes.
        row.order = past ? PastOrderOffset - time : time;
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace tarnlight
