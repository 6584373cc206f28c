// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Collection.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace tarnlight {

// One announced activation of one operator: read from the alerts page, or made from a self-spot
// or a trusted chaser's spot. Held in colAlerts under its AlertKey.
struct SOTAAlert {
    QString AlertKey;
    QString Comment;
    QString FrequencyModes;
    QString ID; // always equal to AlertKey
    bool IsSelfSpotAlert = false;
    QDateTime LocalDateAndTimeRetrieved;
    // The matching windows around the alert time in minutes; 0 or less means the spot filter's.
    qint32 MaxMinutesBeforeAlertTime = 0;
    qint32 MaxMinutesAfterAlertTime = 0;
    QString OperatorName;
    QString Spotter;
    QString Station;
    QString stationBaseCallsign;
    QString SummitDesignator;
    QString SummitName;
    qint32 SummitElevationInMeters = 0;
    qint32 SummitElevationInFeet = 0;
    qint16 SummitPoints = 0;
    QString SummitDescription;
    QString UTCAlertDateStr;
    QDateTime UTCAlertDate; // the date at 00:00 UTC
    QDateTime UTCAlertDateAndTime;
    QString UTCAlertTimeStr;
    QDateTime UTCAlertTime; // the time of day on the zero date, 1899-12-30, UTC

    // The one-line text form that the alert modifications file stores: 13 fields joined by
    // DataDelimiter(). Text fields are written without blanks at their ends; a delimiter inside
    // one, and a "|" at the end of one, is written as "-", and a line break as a blank, so that
    // the text always reads back as one line of the same 13 fields.
    QString DelimitedData() const;
    // Reads a text form; missing fields read as empty and 0. An invalid date-time in the first
    // field leaves the alert's date and time members as they were.
    void DelimitedData(const QString& text);

    static QString DataDelimiter() { return QStringLiteral("||"); }

    // Sets the alert's date-time members from one UTC date-time: the date part, the time part and
    // the date-time itself. The two texts are left to the caller.
    void SetUTCAlertDateAndTime(const QDateTime& utcDateTime);

    bool operator==(const SOTAAlert& other) const = default;
};

using SOTAAlertPtr = std::shared_ptr<SOTAAlert>;
using AlertCollection = Collection<SOTAAlertPtr>;

// True when a comment keeps its activator out of alert-based forwarding: "NOCAIRNLINK" or "RBNN"
// anywhere in it, in any case and with any spaces between the letters.
bool CommentOptsOut(const QString& comment);

// Adds an activator's base callsign to the stations that have alerts (key = item); nothing happens
// when it is there already or empty.
void AddAlertStation(const QString& stationBaseCallsign, TextCollection& colAlertStations);

// The fixed text form of an alert's date-time in DelimitedData and in alert keys; ReadAlertDateTime
// reads it back as UTC.
QString AlertDateTimeText(const QDateTime& utcDateTime);
QDateTime ReadAlertDateTime(const QString& text);

} // namespace tarnlight
