#include "spots/SpotList.h"

#include "spots/SpotFilter.h"
#include "util/DateHelpers.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/StringHelpers.h"

#include <QLocale>
#include <algorithm>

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

// The length of a list line whose values all fit their columns.
constexpr int ListLineLength = 170;

// The text with spaces in front up to the width, at the end of a line being built.
void AppendPadded(QString& line, QStringView text, int width) {
    if (text.size() < width)
        line.resize(line.size() + width - text.size(), u' ');
    line.append(text);
}

// The frequency column (see FormatFrequencyColumn) at the end of a line being built; the value
// in MHz is read only when asked for.
void AppendFrequencyColumn(QString& line, const QString& text, int width, float* frequencyInMhz) {
    width = qMax(width, 10);
    if (frequencyInMhz)
        *frequencyInMhz = 0;
    if (text.isEmpty()) {
        line.resize(line.size() + width, u' ');
        return;
    }

    // Digits and one decimal point: a comma, or anything else, stands for a point.
    QString t = text;
    qsizetype point = -1;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = IsDigit(t.at(i)) ? t.at(i) : QChar(u'.');
        if (c == u'.' && point >= 0)
            continue;
        if (c == u'.')
            point = kept;
        t[kept++] = c;
    }
    t.truncate(kept);
    if (point < 0) {
        point = t.size();
        t.append(u'.');
    }
    // The text now holds digits around one point, so it reads the same in every locale.
    if (frequencyInMhz)
        *frequencyInMhz = SingleValue(LeadingNumber(t));

    // Trailing zeros beyond the third decimal say nothing.
    while (t.size() - point - 1 > 3 && t.endsWith(u'0'))
        t.chop(1);

    // Spaces in front and after put the point in its column; that field is cut to one less than
    // the width and filled in front to the width.
    const qsizetype pointColumn = width - qMin(width / 2, 5) - 1;
    QString field(std::max<qsizetype>(0, pointColumn - point - 1), u' ');
    field.append(t);
    field.resize(field.size() + std::max<qsizetype>(0, pointColumn - (t.size() - point - 1)), u' ');
    field.truncate(width - 1);
    AppendPadded(line, field, width);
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
    const QString points = spot->SummitPoints == 0 ? QString() : QString::number(spot->SummitPoints);
    QString line;
    line.reserve(ListLineLength);
    AppendPadded(line, spot->UTCTime, 7);
    AppendPadded(line, spot->Station, 12);
    AppendPadded(line, spot->SummitDesignator, 12);
    AppendPadded(line, QStringView(spot->SummitName).left(30), 32);
    AppendPadded(line, points, 3);
    AppendFrequencyColumn(line, spot->FrequencyString, FrequencyColumnWidth, nullptr);
    AppendPadded(line, spot->ModeString, 6);
    AppendPadded(line, QStringView(spot->OperatorName).left(13), 14);
    AppendPadded(line, QStringView(spot->Comment).left(60), 61);
    const qsizetype bracketed = spot->Spotter.size() + 2;
    line.resize(line.size() + std::max<qsizetype>(0, 12 - bracketed), u' ');
    line.append(u'[').append(spot->Spotter).append(u']');
    line = OneLine(line);
    if (line.contains(u'\\'))
        line.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    return line;
}

QString PadLeft(const QString& text, int width) {
    QString padded;
    AppendPadded(padded, text, width);
    return padded;
}

QString FormatFrequencyColumn(const QString& text, float& frequencyInMhz, int width) {
    QString column;
    AppendFrequencyColumn(column, text, width, &frequencyInMhz);
    return column;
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
    view.SetSpotListText(BuildSpotListText(colSpots));
}

} // namespace tarnlight
