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

// Turns spots into fixed-width list lines and delimited log lines, and keeps a displayed list up
// to date through small edits. LineOf formats one spot; BuildSpotListText joins such lines, while
// SpotListText::Follow takes in a collection and edits m_lines and m_roles in step. splice records
// those edits for DisplaySpotList to hand to the view, unless relist has marked the whole list as
// changed. The line of a shown spot is worked out from its ordinal, so ordinals, m_top, m_bottom
// and the lines have to change together.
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
    // grow can move the buffer, so the text must not be a view of this same buffer.
    void append(QStringView text) { std::copy_n(text.utf16(), text.size(), grow(text.size())); }
    void appendBlanks(qsizetype count) {
        // A count below zero would make grow shorten the line. This check lets appendPadded pass a
        // negative difference for a text longer than its width.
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

    // Up to 256 characters stay inside the object. A longer line moves to the heap, and pointers
    // obtained from data or grow before that no longer hold.
    QVarLengthArray<char16_t, 256> m_chars;
};

// Appends the value on one line, with every delimiter in it replaced.
void AppendField(LineBuffer& line, QStringView value, QStringView delimiter, QStringView replacement = u"-") {
    const qsizetype start = line.size();
    line.append(value);
    // Taken after the append, which can move the buffer. Line breaks become blanks one for one, so
    // the field keeps its length.
    char16_t* const field = line.data() + start;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (field[i] == u'\r' || field[i] == u'\n')
            field[i] = u' ';
    }
    // Without a delimiter in the field the characters stay as they are and no string is made. With
    // "," as the delimiter, "5W, CW" goes on to become "5W- CW".
    if (delimiter.isEmpty() || FindText(line.view(start), delimiter) < 0)
        return;
    QString replaced = line.view(start).toString();
    replaced.replace(delimiter.data(), delimiter.size(), replacement.data(), replacement.size());
    line.truncate(start);
    line.append(replaced);
}

// Accepts the ASCII digits only, so a digit of another script counts as a separator in
// AppendFrequencyColumn.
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
    // The first character that is no digit becomes the point and later ones are dropped: "14,062"
    // gives "14.062" and "1.240.100" gives "1.240100".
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
        *frequencyInMhz = SingleValue(LeadingNumber(QStringView(t.data(), t.size())));

    // Trailing zeros beyond the third decimal say nothing.
    while (t.size() - point - 1 > 3 && t.back() == u'0')
        t.removeLast();

    // Blanks in front and after put the point in its column; that field is cut to one less than
    // the width and filled in front to the width.
    const qsizetype pointColumn = width - qMin(width / 2, 5) - 1;
    // For "14.062" at width 11, pointColumn is 5, so before and after are both 2 and the field is
    // 10 long. The line gets 3 blanks, the 6 characters and 2 blanks, with the point at index 5,
    // where "7.032" has it too.
    const qsizetype before = std::max<qsizetype>(0, pointColumn - point - 1);
    const qsizetype after = std::max<qsizetype>(0, pointColumn - (t.size() - point - 1));
    const qsizetype fieldSize = std::min<qsizetype>(before + t.size() + after, width - 1);
    line.appendBlanks(width - fieldSize + std::min(before, fieldSize));
    // When the field was cut to width - 1, the digits lose their right end, so the column never
    // grows beyond its width.
    const qsizetype digits = std::min<qsizetype>(t.size(), fieldSize - std::min(before, fieldSize));
    line.append(QStringView(t.data(), digits));
    line.appendBlanks(fieldSize - std::min(before, fieldSize) - digits);
}

// The widths match the column starts of SpotListHeader: 7, 12 and 12 put the summit name at 31.
// Texts are set against the right edge of their column. Summit name, operator and comment are cut
// below their width, which leaves at least one blank in front; a longer station, designator or
// mode is not cut and pushes the rest to the right.
QString LineOf(const Spot& spot) {
    // Holds the longest qint16 text, "-32768". Zero points give a length of 0 and so a blank
    // column.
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
    // The 2 stands for the brackets. A spotter of more than 10 characters gets no blanks and makes
    // the line longer.
    line.appendBlanks(12 - (spot.Spotter.size() + 2));
    line.append(u'[');
    line.append(spot.Spotter);
    line.append(u']');
    QString text = OneLine(line.toString());
    // This follows the padding, so each replaced pair shortens the line by one character and moves
    // what comes after it to the left.
    if (text.contains(u'\\'))
        text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    return text;
}

// The lines of the heading: the column names, the rule and an empty line.
const QStringList& HeadingLines() {
    // The header ends in a line break, so the split yields four pieces; the last, empty one is
    // left out, as the first spot's line takes its place.
    static const QStringList heading = SpotListHeader().split(LineBreak).mid(0, SpotListHeadingLines);
    return heading;
}

} // namespace

QString SpotListHeader() {
    static const QString header = [] {
        // Each name and its blanks together fill the column that LineOf writes: "Station" and 5
        // blanks make 12. A width changed there has to be changed here as well.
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
    // The heading, then the line of each shown spot (an empty one when none is shown, as the
    // heading ends in an empty line).
    QStringList lines = HeadingLines();
    lines.reserve(lines.size() + colSpots.Count());
    for (const SpotPtr& spot : colSpots) {
        if (spot && !spot->HiddenFromDisplay)
            lines.append(LineOf(*spot));
    }
    // The extra empty line makes the text of an empty list equal to SpotListHeader().
    if (lines.size() == SpotListHeadingLines)
        lines.append(QString());
    return lines.join(LineBreak);
}

bool IsQRTSpot(const Spot& spot) {
    if (spot.ModeString.trimmed().compare(u"QRT", Qt::CaseInsensitive) == 0)
        return true;
    const QStringView comment = QStringView(spot.Comment).trimmed();
    // The fourth character is read only when there is one. "QRT" and "QRT, 73" count, while
    // "QRTing" and "QRT2" do not.
    return comment.startsWith(u"QRT", Qt::CaseInsensitive) &&
           (comment.size() == 3 || !comment.at(3).isLetterOrNumber());
}

// The first rule that fits wins: a faded spot stays Faded even when it is QRT or new, and a new
// spot shows as New before its alert match or self-spot is considered.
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

void SpotListText::SetShowRBNSpots(bool show) {
    // The flag is only ever raised here, so switching back before the next Follow still leads to a
    // relist. The lines themselves change in Follow.
    m_relist = m_relist || show != m_showRBNSpots;
    m_showRBNSpots = show;
}

void SpotListText::SetMaxAgeForFreshSpotInMinutes(int minutes) {
    // Below 1 counts as one minute, 60000 ms. The product is made in 64 bits, since an int would
    // overflow from 35792 minutes on.
    const qint64 age = qint64(std::max(minutes, 1)) * 60000;
    m_relist = m_relist || age != m_maxAgeInMilliseconds;
    m_maxAgeInMilliseconds = age;
}

bool SpotListText::isShown(const Spot& spot) const {
    return !spot.HiddenFromDisplay && (m_showRBNSpots || !IsRBN(spot.Origin));
}

qint64 SpotListText::fadesAtOf(const Spot& spot) const {
    // A spot without a valid time gets Never, a value that is kept out of m_fresh.
    return spot.LocalDateAndTime.isValid() ? spot.LocalDateAndTime.toMSecsSinceEpoch() + m_maxAgeInMilliseconds : Never;
}

SpotLineRole SpotListText::roleOf(const Spot& spot, const Listed& listed, qint64 now) const {
    return SpotLineRoleOf(spot, m_pass > 0 && listed.pass == m_pass, now > listed.fadesAt);
}

int SpotListText::lineOf(const Listed& listed) const {
    return int(SpotListHeadingLines + m_top - listed.ordinal);
}

// Gives a shown spot's line the ordinal, and follows its role: whether it is new, when it fades.
void SpotListText::show(const Spot& spot, Listed& listed, qint64 ordinal, qint64 now) {
    listed.ordinal = ordinal;
    listed.fadesAt = fadesAtOf(spot);
    // A spot past its age is Faded from the start and needs no later change, so only those still
    // to fade are kept here.
    if (now <= listed.fadesAt && listed.fadesAt != Never)
        m_fresh.emplace(listed.fadesAt, &spot);
    if (m_pass > 0 && listed.pass == m_pass)
        m_newLines.append(&spot);
}

// Takes a spot's line out of the list; the lines below it move up.
void SpotListText::unlist(const Spot& spot, Listed& listed) {
    if (listed.ordinal == NoLine)
        return;
    // The entry is found by its fade time and the spot, so this needs the fadesAt it was entered
    // with. The line is taken out before the ordinals move, while lineOf still gives its place.
    m_fresh.erase({listed.fadesAt, &spot});
    splice(lineOf(listed), 1, {}, {});
    if (listed.ordinal == m_top) {
        --m_top;
    } else {
        // Closes the gap in the ordinals. With 2, 1, 0 and -1 in use and 1 gone, 0 becomes 1, -1
        // becomes 0, and m_bottom rises to 0. The bottom line has none below it, so the walk is
        // left out.
        const qint64 gone = listed.ordinal;
        if (gone != m_bottom)
            m_follower.ForEach([gone](const Spot*, Listed& other) {
                if (other.ordinal != NoLine && other.ordinal < gone)
                    ++other.ordinal;
            });
        ++m_bottom;
    }
    listed.ordinal = NoLine;
}

// Builds every line again from the spots followed, keeping when each was first listed.
void SpotListText::relist(qint64 now) {
    m_lines = HeadingLines();
    m_roles = QList<SpotLineRole>(SpotListHeadingLines, SpotLineRole::Plain);
    m_fresh.clear();
    m_newLines.clear();
    m_splices.clear();
    // A top below the bottom means no lines. The first shown spot then takes ordinal 0, equal to
    // m_top, and the next ones -1, -2 and so on.
    m_top = 0;
    m_bottom = 1;
    m_newLinesPass = m_pass;
    m_follower.ForEachInOrder([&](const Spot& spot, Listed& listed) {
        listed.ordinal = NoLine;
        if (!isShown(spot))
            return;
        // Comes before roleOf, which reads the fade time set by show.
        show(spot, listed, --m_bottom, now);
        m_lines.append(LineOf(spot));
        m_roles.append(roleOf(spot, listed, now));
    });
    if (m_lines.size() == SpotListHeadingLines) {
        m_lines.append(QString());
        m_roles.append(SpotLineRole::Plain);
    }
    m_whole = true;
}

void SpotListText::splice(int at, int removed, const QStringList& lines, const QList<SpotLineRole>& roles) {
    // The lines replaced take their new texts where they are; only the rest move the lines below.
    const qsizetype replaced = std::min<qsizetype>(removed, lines.size());
    std::copy_n(lines.begin(), replaced, m_lines.begin() + at);
    std::copy_n(roles.begin(), replaced, m_roles.begin() + at);
    m_lines.remove(at + replaced, removed - replaced);
    m_roles.remove(at + replaced, removed - replaced);
    // Room for all further lines is made in one insertion, so the lines below move once.
    if (lines.size() > replaced) {
        m_lines.insert(at + replaced, lines.size() - replaced, QString());
        std::copy(lines.begin() + replaced, lines.end(), m_lines.begin() + at + replaced);
        m_roles.insert(at + replaced, lines.size() - replaced, SpotLineRole::Plain);
        std::copy(roles.begin() + replaced, roles.end(), m_roles.begin() + at + replaced);
    }
    // The view is going to get all lines anyway, so single changes are not recorded.
    if (m_whole)
        return;
    if (!m_splices.isEmpty()) {
        // Neighbouring changes of the same kind go to the screen as one.
        SpotListSplice& last = m_splices.last();
        if (lines.isEmpty() && last.lines.isEmpty() && at + removed == last.at) {
            last.at = at;
            last.removed += removed;
            return;
        }
        if (removed == lines.size() && last.removed == last.lines.size() && at == last.at + last.lines.size()) {
            last.removed += removed;
            last.lines.append(lines);
            last.roles.append(roles);
            return;
        }
    }
    m_splices.append({at, removed, lines, roles});
}

// Brings lines and roles up to the collection and returns what changed since the last call. One
// reading of the clock serves the whole call, so all lines are judged by the same time. The first
// call builds the heading and the empty line, which marks the whole list as changed.
SpotListText::Changes SpotListText::Follow(const SpotCollection& colSpots) {
    const qint64 now = clock().LocalNow().toMSecsSinceEpoch();
    if (m_lines.isEmpty())
        relist(now);
    if (std::exchange(m_relist, false))
        relist(now);

    // The lines new in a pass before are new no longer.
    if (m_newLinesPass != m_pass) {
        // Spots added at the top were noted from the lowest upwards. Going backwards visits their
        // lines downwards, so splice can join the replacements. A spot is read only if the
        // follower still has a payload with a line for it.
        for (auto spot = m_newLines.crbegin(); spot != m_newLines.crend(); ++spot) {
            const Listed* listed = m_follower.PayloadOf(*spot);
            if (listed && listed->ordinal != NoLine) {
                const int line = lineOf(*listed);
                splice(line, 1, {m_lines.at(line)}, {roleOf(**spot, *listed, now)});
            }
        }
        m_newLines.clear();
        m_newLinesPass = m_pass;
    }

    // New lines are collected and put in after the walk. From the first ++m_top until topLines is
    // in place, lineOf counts lines that m_lines does not hold yet.
    QStringList topLines;
    QList<SpotLineRole> topRoles;
    QStringList bottomLines;
    QList<SpotLineRole> bottomRoles;
    m_follower.Follow(
        colSpots, [this](const Spot& spot, Listed& listed) { unlist(spot, listed); },
        [&](const Spot& spot, Listed& listed) {
            // A spot shown or hidden since takes every line to its place again.
            if ((listed.ordinal != NoLine) != isShown(spot))
                m_relist = true;
            if (listed.ordinal == NoLine || m_relist)
                return;
            // The old entry has to go before fadesAt changes, because the old time is part of its
            // key.
            m_fresh.erase({listed.fadesAt, &spot});
            listed.fadesAt = fadesAtOf(spot);
            if (now <= listed.fadesAt && listed.fadesAt != Never)
                m_fresh.emplace(listed.fadesAt, &spot);
            splice(lineOf(listed), 1, {LineOf(spot)}, {roleOf(spot, listed, now)});
        },
        [&](const SpotPtr& spot, bool atTop) {
            Listed listed;
            // Set for a hidden spot too, so that one shown later in the same pass still counts as
            // new.
            listed.pass = m_pass;
            if (!spot || !isShown(*spot))
                return listed;
            if (atTop) {
                show(*spot, listed, ++m_top, now);
                topLines.prepend(LineOf(*spot));
                topRoles.prepend(roleOf(*spot, listed, now));
            } else {
                show(*spot, listed, --m_bottom, now);
                bottomLines.append(LineOf(*spot));
                bottomRoles.append(roleOf(*spot, listed, now));
            }
            return listed;
        });

    if (std::exchange(m_relist, false)) {
        // Builds the lines of the added spots as well, so the collected ones are dropped to keep
        // them from appearing twice.
        relist(now);
        topLines.clear();
        bottomLines.clear();
    }

    // The empty line of an empty list makes way for the first lines, and comes back after the last.
    const bool empty = m_top < m_bottom;
    // The empty line is a null string, which a spot's line never is, as it holds at least the
    // brackets. It has to go before spot lines come in, or lineOf would be one off.
    const bool emptyLineShown = m_lines.size() > SpotListHeadingLines && m_lines.at(SpotListHeadingLines).isNull();
    if (emptyLineShown && !empty)
        splice(SpotListHeadingLines, 1, {}, {});
    if (!topLines.isEmpty())
        splice(SpotListHeadingLines, 0, topLines, topRoles);
    if (!bottomLines.isEmpty())
        splice(int(m_lines.size()), 0, bottomLines, bottomRoles);
    if (empty && !emptyLineShown)
        splice(SpotListHeadingLines, 0, {QString()}, {SpotLineRole::Plain});

    // Lines grow old.
    while (!m_fresh.empty() && m_fresh.begin()->first < now) {
        // The entry with the earliest time comes first, so the loop ends at the first spot still
        // fresh. The text stays and only the role changes; by now all lines are in place for
        // lineOf.
        const Spot* spot = m_fresh.begin()->second;
        m_fresh.erase(m_fresh.begin());
        if (const Listed* listed = m_follower.PayloadOf(spot); listed && listed->ordinal != NoLine) {
            const int line = lineOf(*listed);
            splice(line, 1, {m_lines.at(line)}, {roleOf(*spot, *listed, now)});
        }
    }

    // Takes the record away with it, so the next call reports only what changes after this one.
    Changes changes{std::exchange(m_whole, false), std::exchange(m_splices, {})};
    return changes;
}

bool SpotListText::RolesChanged() const {
    const qint64 now = clock().LocalNow().toMSecsSinceEpoch();
    // Tells whether Follow would change a role although no spot has changed; the earliest fade
    // time is enough to know that for all.
    return (!m_newLines.isEmpty() && m_newLinesPass != m_pass) || (!m_fresh.empty() && m_fresh.begin()->first < now);
}

QString SpotToListLine(const SpotPtr& spot) {
    return spot ? LineOf(*spot) : QString();
}

SpotPtr SpotOfListLine(const SpotCollection& colSpots, int line, const QString& lineText) {
    static const int headingLines = int(SpotListHeader().count(LineBreak));
    if (lineText.trimmed().isEmpty())
        return nullptr;
    int shown = headingLines;
    SpotPtr sameText;
    // Two spots can give the same text, so the one that also stands at the asked line wins. If
    // none does, for instance because the list has moved, the first with that text is taken.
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
    // Compares with the text as the list shows it: for a spot given as "14.0620" the word "14.062"
    // matches and "14.0620" does not.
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
    // This number follows the default locale, while the frequency column is always written with a
    // point.
    const QString mhz = SingleToText(spot->FrequencyInMhz).replace(u'.', QLocale().decimalPoint());
    LineBuffer line;
    // Ends each field with the delimiter. The ID at the end goes through AppendField directly, so
    // the line has no delimiter after it.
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
    // The padding is trimmed off, and a delimiter found in the frequency is dropped instead of
    // becoming "-".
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
    const SpotListText::Changes changes = listText.Follow(colSpots);
    if (changes.whole) {
        view.SetSpotListLines(listText.Lines());
        view.SetSpotListRoles(listText.Roles());
        return;
    }
    // The splices have to be applied in order, since each position counts on the ones before it
    // being done.
    if (!changes.splices.isEmpty())
        view.SpliceSpotListLines(changes.splices);
}

} // namespace tarnlight
