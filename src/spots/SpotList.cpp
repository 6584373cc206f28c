// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotList.h"

#include "spots/SpotFilter.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/StringHelpers.h"

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>

namespace tarnlight {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// The lines of the heading: the column names, the rule and an empty line.
constexpr qsizetype SpotListHeadingLines = 3;

// Width of the frequency column of the list and the delimited logs.
constexpr int FrequencyColumnWidth = 11;

QString Spaces(int count) {
    return count > 0 ? QString(count, u' ') : QString();
}

// A line being built: its characters go straight into a buffer on the stack, and its text is
// made once, at the end.
class LineBuffer {
public:
    qsizetype size() const { return m_chars.size(); }
    char16_t* data() { return m_chars.data(); }
    QStringView view(qsizetype from = 0) const { return QStringView(m_chars.data() + from, m_chars.size() - from); }
    QString toString() const { return QString(reinterpret_cast<const QChar*>(m_chars.data()), m_chars.size()); }
    void truncate(qsizetype size) { m_chars.resize(size); }

    void append(char16_t c) { m_chars.append(c); }
    void append(QStringView text) { std::copy_n(text.utf16(), text.size(), grow(text.size())); }
    void appendBlanks(qsizetype count) {
        if (count > 0)
            std::fill_n(grow(count), count, u' ');
    }
    // The text with blanks in front up to the width; a longer text goes in unchanged.
    void appendPadded(QStringView text, qsizetype width) {
        appendBlanks(width - text.size());
        append(text);
    }

private:
    char16_t* grow(qsizetype count) {
        const qsizetype at = m_chars.size();
        m_chars.resize(at + count);
        return m_chars.data() + at;
    }

    QVarLengthArray<char16_t, 256> m_chars;
};

// Appends the value on one line, with every delimiter in it replaced.
void AppendField(LineBuffer& line, QStringView value, QStringView delimiter, QStringView replacement = u"-") {
    const qsizetype start = line.size();
    line.append(value);
    char16_t* const field = line.data() + start;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (field[i] == u'\r' || field[i] == u'\n')
            field[i] = u' ';
    }
    if (delimiter.isEmpty() || FindText(line.view(start), delimiter) < 0)
        return;
    QString replaced = line.view(start).toString();
    replaced.replace(delimiter.data(), delimiter.size(), replacement.data(), replacement.size());
    line.truncate(start);
    line.append(replaced);
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The frequency column (see FormatFrequencyColumn) at the end of a line being built; the value
// in MHz is read only when asked for.
void AppendFrequencyColumn(LineBuffer& line, QStringView text, int width, float* frequencyInMhz) {
    width = qMax(width, 10);
    if (frequencyInMhz)
        *frequencyInMhz = 0;
    if (text.isEmpty()) {
        line.appendBlanks(width);
        return;
    }

    // Digits and one decimal point: a comma, or anything else, stands for a point.
    QVarLengthArray<char16_t, 32> t;
    qsizetype point = -1;
    for (const QChar character : text) {
        const char16_t c = IsDigit(character.unicode()) ? character.unicode() : u'.';
        if (c == u'.' && point >= 0)
            continue;
        if (c == u'.')
            point = t.size();
        t.append(c);
    }
    if (point < 0) {
        point = t.size();
        t.append(u'.');
    }
    // The text now holds digits around one point, so it reads the same in every locale.
    if (frequencyInMhz)
        *frequencyInMhz = SingleValue(LeadingNumber(QString(reinterpret_cast<const QChar*>(t.data()), t.size())));

    // Trailing zeros beyond the third decimal say nothing.
    while (t.size() - point - 1 > 3 && t.back() == u'0')
        t.removeLast();

    // Blanks in front and after put the point in its column; that field is cut to one less than
    // the width and filled in front to the width.
    const qsizetype pointColumn = width - qMin(width / 2, 5) - 1;
    const qsizetype before = std::max<qsizetype>(0, pointColumn - point - 1);
    const qsizetype after = std::max<qsizetype>(0, pointColumn - (t.size() - point - 1));
    const qsizetype fieldSize = std::min<qsizetype>(before + t.size() + after, width - 1);
    line.appendBlanks(width - fieldSize + std::min(before, fieldSize));
    const qsizetype digits = std::min<qsizetype>(t.size(), fieldSize - std::min(before, fieldSize));
    line.append(QStringView(t.data(), digits));
    line.appendBlanks(fieldSize - std::min(before, fieldSize) - digits);
}

using ShownValues = SpotListText::ShownValues;

ShownValues ShownValuesOf(const Spot& spot) {
    return ShownValues{spot.UTCTime,         spot.Station,    spot.SummitDesignator, spot.SummitName, spot.SummitPoints,
                       spot.FrequencyString, spot.ModeString, spot.OperatorName,     spot.Comment,    spot.Spotter};
}

QString LineOf(const ShownValues& spot) {
    char points[8];
    const qsizetype pointsLength =
        spot.SummitPoints == 0 ? 0 : std::to_chars(points, points + sizeof points, spot.SummitPoints).ptr - points;
    LineBuffer line;
    line.appendPadded(spot.UTCTime, 7);
    line.appendPadded(spot.Station, 12);
    line.appendPadded(spot.SummitDesignator, 12);
    line.appendPadded(QStringView(spot.SummitName).left(30), 32);
    line.appendBlanks(3 - pointsLength);
    for (qsizetype i = 0; i < pointsLength; ++i)
        line.append(static_cast<char16_t>(points[i]));
    AppendFrequencyColumn(line, spot.FrequencyString, FrequencyColumnWidth, nullptr);
    line.appendPadded(spot.ModeString, 6);
    line.appendPadded(QStringView(spot.OperatorName).left(13), 14);
    line.appendPadded(QStringView(spot.Comment).left(60), 61);
    line.appendBlanks(12 - (spot.Spotter.size() + 2));
    line.append(u'[');
    line.append(spot.Spotter);
    line.append(u']');
    QString text = OneLine(line.toString());
    if (text.contains(u'\\'))
        text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    return text;
}

// The lines of the list: the heading's, then the line of each shown spot in collection order
// (an empty one when none is shown, as the heading ends in an empty line).
template <typename LineOfSpot>
QStringList ListLines(const SpotCollection& colSpots, LineOfSpot lineOfSpot, bool showRBNSpots = true) {
    static const QStringList heading = SpotListHeader().split(LineBreak).mid(0, SpotListHeadingLines);
    QStringList lines;
    lines.reserve(heading.size() + colSpots.Count());
    lines.append(heading);
    for (const SpotPtr& spot : colSpots) {
        if (spot && !spot->HiddenFromDisplay && (showRBNSpots || !IsRBN(spot->Origin)))
            lines.append(lineOfSpot(*spot));
    }
    if (lines.size() == heading.size())
        lines.append(QString());
    return lines;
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
    return ListLines(colSpots, [](const Spot& spot) { return LineOf(ShownValuesOf(spot)); }).join(LineBreak);
}

bool IsQRTSpot(const Spot& spot) {
    if (spot.ModeString.trimmed().compare(u"QRT", Qt::CaseInsensitive) == 0)
        return true;
    const QStringView comment = QStringView(spot.Comment).trimmed();
    return comment.startsWith(u"QRT", Qt::CaseInsensitive) &&
           (comment.size() == 3 || !comment.at(3).isLetterOrNumber());
}

SpotLineRole SpotLineRoleOf(const Spot& spot, bool listedThisPass, bool faded) {
    if (faded)
        return SpotLineRole::Faded;
    if (IsQRTSpot(spot))
        return SpotLineRole::QRT;
    if (listedThisPass)
        return SpotLineRole::New;
    if (IsRBN(spot.Origin) && spot.IsMatchedToAlert)
        return SpotLineRole::AlertMatched;
    return spot.IsSelfSpot ? SpotLineRole::SelfSpot : SpotLineRole::Plain;
}

void SpotListText::SetMaxAgeForFreshSpotInMinutes(int minutes) {
    const qint64 age = qint64(std::max(minutes, 1)) * 60000;
    if (age == m_maxAgeInMilliseconds)
        return;
    m_maxAgeInMilliseconds = age;
    // Every line's time of fading follows the new age.
    for (Line& line : m_lines)
        line.time = QDateTime();
}

QStringList SpotListText::Lines(const SpotCollection& colSpots) {
    ++m_build;
    const qint64 now = clock().LocalNow().toMSecsSinceEpoch();
    // The heading lines (and the empty line of an empty list) are plain.
    m_roles.clear();
    m_roles.reserve(colSpots.Count() + SpotListHeadingLines);
    m_roles.insert(0, SpotListHeadingLines, SpotLineRole::Plain);
    m_newInPass = 0;
    m_nextFade = std::numeric_limits<qint64>::max();
    QStringList lines = ListLines(
        colSpots,
        [&](const Spot& spot) {
            auto found = m_lines.find(&spot);
            if (found == m_lines.end()) {
                found = m_lines.insert(&spot, Line{});
                found->pass = m_pass;
            }
            Line& line = *found;
            line.build = m_build;
            ShownValues values = ShownValuesOf(spot);
            if (line.text.isNull() || line.values != values) {
                line.text = LineOf(values);
                line.values = std::move(values);
            }
            if (line.time.isNull() || line.time != spot.LocalDateAndTime) {
                line.time = spot.LocalDateAndTime.isValid() ? spot.LocalDateAndTime : QDateTime();
                line.fadesAt = line.time.isValid() ? line.time.toMSecsSinceEpoch() + m_maxAgeInMilliseconds
                                                   : std::numeric_limits<qint64>::max();
            }
            const bool faded = now > line.fadesAt;
            if (!faded)
                m_nextFade = std::min(m_nextFade, line.fadesAt);
            const bool listedThisPass = m_pass > 0 && line.pass == m_pass;
            if (listedThisPass)
                m_newInPass = m_pass;
            m_roles.append(SpotLineRoleOf(spot, listedThisPass, faded));
            return line.text;
        },
        m_showRBNSpots);
    m_roles.resize(lines.size(), SpotLineRole::Plain);
    // Only the lines of the spots shown now are kept for the next text.
    m_lines.removeIf([this](const auto& entry) { return entry.value().build != m_build; });
    return lines;
}

bool SpotListText::RolesChanged() const {
    return (m_newInPass != 0 && m_newInPass != m_pass) || clock().LocalNow().toMSecsSinceEpoch() > m_nextFade;
}

QString SpotToListLine(const SpotPtr& spot) {
    return spot ? LineOf(ShownValuesOf(*spot)) : QString();
}

SpotPtr SpotOfListLine(const SpotCollection& colSpots, int line, const QString& lineText) {
    static const int headingLines = int(SpotListHeader().count(LineBreak));
    if (lineText.trimmed().isEmpty())
        return nullptr;
    int shown = headingLines;
    SpotPtr sameText;
    for (const SpotPtr& spot : colSpots) {
        if (!spot || spot->HiddenFromDisplay)
            continue;
        const bool same = SpotToListLine(spot) == lineText;
        if (same && shown == line)
            return spot;
        if (same && !sameText)
            sameText = spot;
        ++shown;
    }
    return sameText;
}

bool IsFrequencyOfSpot(const QString& word, const Spot& spot) {
    float mhz = 0;
    const QString column = FormatFrequencyColumn(spot.FrequencyString, mhz, FrequencyColumnWidth).trimmed();
    return !column.isEmpty() && word.trimmed() == column;
}

QString PadLeft(const QString& text, int width) {
    LineBuffer padded;
    padded.appendPadded(text, width);
    return padded.toString();
}

QString FormatFrequencyColumn(const QString& text, float& frequencyInMhz, int width) {
    LineBuffer column;
    AppendFrequencyColumn(column, text, width, &frequencyInMhz);
    return column.toString();
}

QString SpotToDelimitedText(const SpotPtr& spot, const QString& delimiter) {
    if (!spot)
        return QString();
    LineBuffer frequency;
    AppendFrequencyColumn(frequency, spot->FrequencyString, FrequencyColumnWidth, nullptr);
    const QString mhz = SingleToText(spot->FrequencyInMhz).replace(u'.', QLocale().decimalPoint());
    LineBuffer line;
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
    field(frequency.view().trimmed(), u"");
    field(mhz);
    field(spot->ModeString);
    field(spot->OperatorName);
    field(spot->Comment);
    field(spot->Spotter);
    line.append(spot->IsMatchedToAlert ? u"MatchesAlert=Yes" : u"MatchesAlert=No");
    line.append(delimiter);
    AppendField(line, spot->ID, delimiter);
    return line.toString();
}

void DisplaySpotList(const SpotCollection& colSpots, SpotListText& listText, MonitorView& view) {
    view.SetSpotListLines(listText.Lines(colSpots));
    view.SetSpotListRoles(listText.Roles());
}

} // namespace tarnlight
