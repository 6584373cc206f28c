// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/SOTAAlert.h"

#include "util/DateHelpers.h"
#include "util/NumberHelpers.h"
#include "util/StringHelpers.h"

#include <QStringList>

namespace tarnlight {

namespace {
constexpr int FieldCount = 13;

// A text field as the one-line form carries it, so that it reads back as it is written: without
// the blanks at its ends, which reading drops. A bar at the end of a field that a delimiter
// follows would make one with it ("a|" then "||" reads back as "a" and "|..."): it is written as "-".
QString Field(const QString& value, bool delimiterFollows = true) {
    QString field = OneLine(value).trimmed().replace(SOTAAlert::DataDelimiter(), QStringLiteral("-"));
    if (delimiterFollows && field.endsWith(u'|'))
        field.back() = u'-';
    return field;
}

// A number field as this program wrote it: "." is the decimal point whatever the locale.
qint32 WholeField(const QString& text) {
    return ClampToInt32(RoundedValue(LeadingNumber(text)));
}
} // namespace

bool CommentOptsOut(const QString& comment) {
    const QString squeezed = comment.toUpper().remove(u' ');
    return squeezed.contains(QStringLiteral("NOCAIRNLINK")) || squeezed.contains(QStringLiteral("RBNN"));
}

void AddAlertStation(const QString& stationBaseCallsign, TextCollection& colAlertStations) {
    if (!stationBaseCallsign.isEmpty())
        colAlertStations.Add(stationBaseCallsign, stationBaseCallsign);
}

QString AlertDateTimeText(const QDateTime& utcDateTime) {
    return FormatFixedDate(utcDateTime.toUTC());
}

QDateTime ReadAlertDateTime(const QString& text) {
    return ReadDate(text, Qt::UTC);
}

void SOTAAlert::SetUTCAlertDateAndTime(const QDateTime& utcDateTime) {
    UTCAlertDateAndTime = utcDateTime.toUTC();
    UTCAlertDate = QDateTime(UTCAlertDateAndTime.date(), QTime(0, 0), Qt::UTC);
    UTCAlertTime = QDateTime(QDate(1899, 12, 30), UTCAlertDateAndTime.time(), Qt::UTC);
}

QString SOTAAlert::DelimitedData() const {
    const QStringList fields{
        Field(AlertDateTimeText(UTCAlertDateAndTime)),
        Field(UTCAlertTimeStr),
        Field(Station),
        Field(stationBaseCallsign),
        Field(SummitDesignator),
        Field(OperatorName),
        Field(Comment),
        Field(Spotter),
        Field(FrequencyModes),
        QString::number(MaxMinutesBeforeAlertTime),
        QString::number(MaxMinutesAfterAlertTime),
        IsSelfSpotAlert ? QStringLiteral("-1") : QStringLiteral("0"),
        Field(AlertKey, false),
    };
    return fields.join(DataDelimiter());
}

void SOTAAlert::DelimitedData(const QString& text) {
    QStringList fields(FieldCount);
    int count = 0;
    SplitString(text, DataDelimiter(), fields, count);

    const QDateTime dateTime = ReadAlertDateTime(fields.at(0));
    if (dateTime.isValid()) {
        SetUTCAlertDateAndTime(dateTime);
        UTCAlertDateStr = UTCAlertDate.toString(QStringLiteral("yyyy-MM-dd"));
        UTCAlertTimeStr = fields.at(1);
    }
    Station = fields.at(2);
    stationBaseCallsign = fields.at(3);
    SummitDesignator = fields.at(4);
    OperatorName = fields.at(5);
    Comment = fields.at(6);
    Spotter = fields.at(7);
    FrequencyModes = fields.at(8);
    MaxMinutesBeforeAlertTime = WholeField(fields.at(9));
    MaxMinutesAfterAlertTime = WholeField(fields.at(10));
    IsSelfSpotAlert = LeadingNumber(fields.at(11)) != 0;
    AlertKey = fields.at(12);
    ID = AlertKey;
}

} // namespace tarnlight
