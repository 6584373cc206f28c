#include "spots/SpotList.h"

#include "spots/SpotFilter.h"
#include "util/DateHelpers.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/StringHelpers.h"

#include <QCoreApplication>
#include <QLocale>

namespace tarnlight {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Width of the frequency column of the list and the delimited logs.
constexpr int FrequencyColumnWidth = 11;

QString Spaces(int count) {
    return count > 0 ? QString(count, u' ') : QString();
}

// The value on one line, with every delimiter in it replaced.
QString Field(const QString& value, const QString& delimiter, const QString& replacement = QStringLiteral("-")) {
    const QString field = OneLine(value);
    return delimiter.isEmpty() ? field : QString(field).replace(delimiter, replacement);
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QString SpotListHeader() {
    const QString heading = QStringLiteral("UTC") + Spaces(4) + QStringLiteral("Station") + Spaces(5) +
                            QStringLiteral("Summit") + Spaces(6) + QStringLiteral("Summit Name") + Spaces(21) +
                            QStringLiteral("Pts") + Spaces(2) + QStringLiteral("Freq") + Spaces(5) +
                            QStringLiteral("Mode") + Spaces(2) + QStringLiteral("Operator") + Spaces(6) +
                            QStringLiteral("Comment") + Spaces(54) + QStringLiteral("Spotter");
    return heading + LineBreak + QString(heading.size() + 1, u'=') + LineBreak + LineBreak;
}

QString BuildSpotListText(const SpotCollection& colSpots) {
    QStringList lines;
    lines.reserve(colSpots.Count());
    for (const SpotPtr& spot : colSpots) {
        if (spot && !spot->HiddenFromDisplay)
            lines.append(SpotToListLine(spot));
    }
    return SpotListHeader() + lines.join(LineBreak);
}

QString SpotToListLine(const SpotPtr& spot) {
    if (!spot)
        return QString();
    float frequencyInMhz = 0;
    const QString points = spot->SummitPoints == 0 ? QString() : QString::number(spot->SummitPoints);
    QString line = PadLeft(spot->UTCTime, 7) + PadLeft(spot->Station, 12) + PadLeft(spot->SummitDesignator, 12) +
                   PadLeft(spot->SummitName.left(30), 32) + PadLeft(points, 3) +
                   FormatFrequencyColumn(spot->FrequencyString, frequencyInMhz, FrequencyColumnWidth) +
                   PadLeft(spot->ModeString, 6) + PadLeft(spot->OperatorName.left(13), 14) +
                   PadLeft(spot->Comment.left(60), 61) + PadLeft(u'[' + spot->Spotter + u']', 12);
    return OneLine(line).replace(QStringLiteral("\\/"), QStringLiteral("/"));
}

QString PadLeft(const QString& text, int width) {
    return Spaces(width - text.size()) + text;
}

QString FormatFrequencyColumn(const QString& text, float& frequencyInMhz, int width) {
    width = qMax(width, 10);
    frequencyInMhz = 0;
    if (text.isEmpty())
        return Spaces(width);

    // Digits and one decimal point: a comma, or anything else, stands for a point.
    QString t = text;
    for (QChar& c : t) {
        if (!IsDigit(c) && c != u'.')
            c = u'.';
    }
    const int firstPoint = t.indexOf(u'.');
    if (firstPoint < 0)
        t.append(u'.');
    else
        t = t.left(firstPoint + 1) + t.mid(firstPoint + 1).remove(u'.');
    // The text now holds digits around one point, so it reads the same in every locale.
    frequencyInMhz = SingleValue(LeadingNumber(t));

    // Trailing zeros beyond the third decimal say nothing.
    const int point = t.indexOf(u'.');
    while (t.size() - point - 1 > 3 && t.endsWith(u'0'))
        t.chop(1);

    const int half = qMin(width / 2, 5);
    const int pointColumn = width - half - 1;
    const int decimals = t.size() - point - 1;
    t = Spaces(pointColumn - (point + 1)) + t + Spaces(pointColumn - decimals);
    return PadLeft(t.left(width - 1), width);
}

QString SpotToDelimitedText(const SpotPtr& spot, const QString& delimiter) {
    if (!spot)
        return QString();
    float frequencyInMhz = 0;
    const QString frequency =
        FormatFrequencyColumn(spot->FrequencyString, frequencyInMhz, FrequencyColumnWidth).trimmed();
    const QString mhz = SingleToText(spot->FrequencyInMhz).replace(u'.', QLocale().decimalPoint());
    const QStringList fields = {
        Field(FormatGeneralDate(spot->LocalDateAndTime), delimiter),
        Field(spot->UTCTime, delimiter),
        Field(spot->Station, delimiter),
        Field(spot->SummitDesignator, delimiter),
        Field(spot->SummitName, delimiter),
        Field(QString::number(spot->SummitPoints), delimiter),
        Field(frequency, delimiter, QString()),
        Field(mhz, delimiter),
        Field(spot->ModeString, delimiter),
        Field(spot->OperatorName, delimiter),
        Field(spot->Comment, delimiter),
        Field(spot->Spotter, delimiter),
        spot->IsMatchedToAlert ? QStringLiteral("MatchesAlert=Yes") : QStringLiteral("MatchesAlert=No"),
        Field(spot->ID, delimiter),
    };
    return fields.join(delimiter);
}

void DisplaySpotList(const SpotCollection& colSpots, MonitorView& view) {
    view.SetSpotListText(QString());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    view.SetSpotListText(BuildSpotListText(colSpots));
}

} // namespace tarnlight
