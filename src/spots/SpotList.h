// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/HiddenSettings.h"
#include "spots/Spot.h"
#include "util/SpotLineRole.h"

#include <QHash>
#include <QList>
#include <QString>
#include <limits>

namespace tarnlight {

class MonitorView;

// The three heading lines of the spot list: the column names, a rule of "=" and an empty line.
QString SpotListHeader();

// The heading followed by one line per spot in collection order, leaving out hidden spots. Lines
// are separated by CR LF; there is none after the last.
QString BuildSpotListText(const SpotCollection& colSpots);

// Whether a spot says its activator has gone off the air: "QRT" as its mode, or as the first word
// of its comment (in any case).
bool IsQRTSpot(const Spot& spot);

// The role of a spot's line (see SpotLineRole for which one wins).
SpotLineRole SpotLineRoleOf(const Spot& spot, bool listedThisPass, bool faded);

// Builds the lines of the list text, which joined with CR LF make what BuildSpotListText makes,
// keeping the line of each listed spot for the next list: a pass adds a few spots to a long
// list, so only their lines are built, and the lines it keeps are the same texts as before. A
// spot whose shown values changed since gets its line built again.
// Beside the lines it gives the role of each, in the same order: the spots first listed in the
// current pass are new, and those older than the fresh age (by their local time against the
// clock) are faded.
class SpotListText {
public:
    QStringList Lines(const SpotCollection& colSpots);
    // The role of each line that the last Lines gave, in order.
    const QList<SpotLineRole>& Roles() const { return m_roles; }

    // Starts a pass of the check cycle: spots listed from then on are new until the next pass
    // starts. Spots listed before the first pass (the list at start-up) are not new.
    void BeginPass() { ++m_pass; }
    // Whether RBN spots are listed (they are unless told otherwise).
    void SetShowRBNSpots(bool show) { m_showRBNSpots = show; }
    // Spots older than this many minutes fade; below 1 counts as 1.
    void SetMaxAgeForFreshSpotInMinutes(int minutes);
    // Whether the lines of the last Lines would now show other roles: new lines of a pass before
    // the current one, or a fresh line that has grown old since.
    bool RolesChanged() const;

    // What a spot's list line shows: the same values make the same line.
    struct ShownValues {
        QString UTCTime;
        QString Station;
        QString SummitDesignator;
        QString SummitName;
        qint16 SummitPoints = 0;
        QString FrequencyString;
        QString ModeString;
        QString OperatorName;
        QString Comment;
        QString Spotter;
        bool operator==(const ShownValues&) const = default;
    };

private:
    struct Line {
        ShownValues values;
        QString text;
        quint64 build = 0; // the last text it was part of
        quint64 pass = 0;  // the pass that first listed it
        QDateTime time;    // the spot's local time that fadesAt follows
        qint64 fadesAt = 0; // when it turns faded, in milliseconds since the epoch
    };
    QHash<const Spot*, Line> m_lines;
    quint64 m_build = 0;
    quint64 m_pass = 0;
    bool m_showRBNSpots = true;
    qint64 m_maxAgeInMilliseconds = qint64(DefaultMaxAgeForFreshSpotInMinutes) * 60000;
    QList<SpotLineRole> m_roles;
    // What the last roles had: a line new in that pass, and the first time a fresh line fades.
    quint64 m_newInPass = 0;
    qint64 m_nextFade = std::numeric_limits<qint64>::max();
};

// The spot's line of ten right-aligned columns (170 characters when every value fits), line breaks
// in values shown as blanks; empty for an absent spot.
QString SpotToListLine(const SpotPtr& spot);

// The spot a line of the shown list stands for. line counts the list's lines from 0, the heading's
// included; lineText is what that line shows. The listed spot at that line when its line is that
// text, else the first listed spot whose line is that text (the list changed since it was
// shown); none for a heading, an empty line or a text no listed spot makes.
SpotPtr SpotOfListLine(const SpotCollection& colSpots, int line, const QString& lineText);

// True when a word of a spot's line is the spot's frequency as its frequency column shows it.
bool IsFrequencyOfSpot(const QString& word, const Spot& spot);

// The text with spaces in front up to the width; a longer text comes back unchanged.
QString PadLeft(const QString& text, int width);

// The frequency text aligned on its decimal point in a field of the given width (at least 10),
// and its value in frequencyInMhz (0 for an empty text).
QString FormatFrequencyColumn(const QString& text, float& frequencyInMhz, int width);

// The spot's 14 log fields, each but the last followed by the delimiter; a delimiter inside a
// value becomes "-" (in the frequency field it is dropped), a line break a blank. Empty for an
// absent spot.
QString SpotToDelimitedText(const SpotPtr& spot, const QString& delimiter);

// Shows the list of the collection in the spot list, in one write of its lines followed by their
// roles: the box changes only the lines that differ, so clearing it first would only make it lay
// out and draw every line again.
void DisplaySpotList(const SpotCollection& colSpots, SpotListText& listText, MonitorView& view);

} // namespace tarnlight
