#include "spots/SpotList.h"

#include "spots/SpotFilter.h"
#include "util/DateHelpers.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/StringHelpers.h"

#include <QHash>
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

// Appends the value on one line, with every delimiter in it replaced.
void AppendField(QString& line, QStringView value, QStringView delimiter, QStringView replacement = u"-") {
    const qsizetype start = line.size();
    line.append(value);
    QChar* const field = line.data() + start;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (field[i] == u'\r' || field[i] == u'\n')
            field[i] = u' ';
    }
    if (delimiter.isEmpty() || FindText(QStringView(line).sliced(start), delimiter) < 0)
        return;
    QString replaced = line.sliced(start);
    replaced.replace(delimiter.data(), delimiter.size(), replacement.data(), replacement.size());
    line.truncate(start);
    line.append(replaced);
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The length of a list line whose values all fit their columns.
constexpr int ListLineLength = 170;

// Room for a typical line of a delimited log.
constexpr int DelimitedLineLength = 256;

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

using ShownValues = SpotListText::ShownValues;

ShownValues ShownValuesOf(const Spot& spot) {
    return ShownValues{spot.UTCTime,         spot.Station,    spot.SummitDesignator, spot.SummitName, spot.SummitPoints,
                       spot.FrequencyString, spot.ModeString, spot.OperatorName,     spot.Comment,    spot.Spotter};
}

QString LineOf(const ShownValues& spot) {
    const QString points = spot.SummitPoints == 0 ? QString() : QString::number(spot.SummitPoints);
    QString line;
    line.reserve(ListLineLength);
    AppendPadded(line, spot.UTCTime, 7);
    AppendPadded(line, spot.Station, 12);
    AppendPadded(line, spot.SummitDesignator, 12);
    AppendPadded(line, QStringView(spot.SummitName).left(30), 32);
    AppendPadded(line, points, 3);
    AppendFrequencyColumn(line, spot.FrequencyString, FrequencyColumnWidth, nullptr);
    AppendPadded(line, spot.ModeString, 6);
    AppendPadded(line, QStringView(spot.OperatorName).left(13), 14);
    AppendPadded(line, QStringView(spot.Comment).left(60), 61);
    const qsizetype bracketed = spot.Spotter.size() + 2;
    line.resize(line.size() + std::max<qsizetype>(0, 12 - bracketed), u' ');
    line.append(u'[').append(spot.Spotter).append(u']');
    line = OneLine(line);
    if (line.contains(u'\\'))
        line.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    return line;
}

// The heading and the line of each shown spot, in collection order, written into one text of
// the size they make together.
template <typename LineOfSpot> QString JoinedListText(const SpotCollection& colSpots, LineOfSpot lineOfSpot) {
    QStringList lines;
    lines.reserve(colSpots.Count());
    qsizetype size = SpotListHeader().size();
    for (const SpotPtr& spot : colSpots) {
        if (spot && !spot->HiddenFromDisplay) {
            lines.append(lineOfSpot(*spot));
            size += lines.constLast().size() + LineBreak.size();
        }
    }
    QString text;
    text.reserve(size);
    text.append(SpotListHeader());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text.append(LineBreak);
        text.append(lines.at(i));
    }
    return text;
}

} // namespace

QString SpotListHeader() {
    static const QString header = [] {
        const QString heading = QStringLiteral("UTC") + Spaces(4) + QStringLiteral("Station") + Spaces(5) +
                                QStringLiteral("Summit") + Spaces(6) + QStringLiteral("Summit Name") + Spaces(21) +
                                QStringLiteral("Pts") + Spaces(2) + QStringLiteral("Freq") + Spaces(5) +
                                QStringLiteral("Mode") + Spaces(2) + QStringLiteral("Operator") + Spaces(6) +
                                QStringLiteral("Comment") + Spaces(54) + QStringLiteral("Spotter");
        return heading + LineBreak + QString(heading.size() + 1, u'=') + LineBreak + LineBreak;
    }();
    return header;
}

QString BuildSpotListText(const SpotCollection& colSpots) {
    return JoinedListText(colSpots, [](const Spot& spot) { return LineOf(ShownValuesOf(spot)); });
}

QString SpotListText::Build(const SpotCollection& colSpots) {
    ++m_build;
    QString text = JoinedListText(colSpots, [&](const Spot& spot) {
        Line& line = m_lines[&spot];
        line.build = m_build;
        ShownValues values = ShownValuesOf(spot);
        if (line.text.isNull() || line.values != values) {
            line.text = LineOf(values);
            line.values = std::move(values);
        }
        return line.text;
    });
    // Only the lines of the spots shown now are kept for the next text.
    m_lines.removeIf([this](const auto& entry) { return entry.value().build != m_build; });
    return text;
}

QString SpotToListLine(const SpotPtr& spot) {
    return spot ? LineOf(ShownValuesOf(*spot)) : QString();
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
    QString frequency;
    AppendFrequencyColumn(frequency, spot->FrequencyString, FrequencyColumnWidth, nullptr);
    const QString mhz = SingleToText(spot->FrequencyInMhz).replace(u'.', QLocale().decimalPoint());
    QString line;
    line.reserve(DelimitedLineLength);
    const auto field = [&](QStringView value, QStringView replacement = u"-") {
        AppendField(line, value, delimiter, replacement);
        line.append(delimiter);
    };
    field(FormatGeneralDate(spot->LocalDateAndTime));
    field(spot->UTCTime);
    field(spot->Station);
    field(spot->SummitDesignator);
    field(spot->SummitName);
    field(QString::number(spot->SummitPoints));
    field(QStringView(frequency).trimmed(), u"");
    field(mhz);
    field(spot->ModeString);
    field(spot->OperatorName);
    field(spot->Comment);
    field(spot->Spotter);
    line.append(QStringView(spot->IsMatchedToAlert ? u"MatchesAlert=Yes" : u"MatchesAlert=No")).append(delimiter);
    AppendField(line, spot->ID, delimiter);
    return line;
}

void DisplaySpotList(const SpotCollection& colSpots, SpotListText& listText, MonitorView& view) {
    view.SetSpotListText(listText.Build(colSpots));
}

} // namespace tarnlight
