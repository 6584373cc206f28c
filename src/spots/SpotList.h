// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/HiddenSettings.h"
#include "spots/Spot.h"
#include "spots/SpotListFollower.h"
#include "util/MonitorView.h"
#include "util/SpotLineRole.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <set>
#include <utility>

namespace tarnlight {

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

// Keeps the lines of the list text, which joined with CR LF make what BuildSpotListText makes,
// in step with the spot list at the cost of what changed: the lines of new spots go in at the
// top (or at the bottom, after a reload), those of trimmed spots go at the bottom, a touched
// spot's line is built again or goes, and a line whose role changed gets its new role.
// Beside the lines it keeps the role of each, in the same order: the spots first listed in the
// current pass are new, and those older than the fresh age (by their local time against the
// clock) are faded.
class SpotListText {
public:
    // What the lines went through since the last Follow: the splices in the order they apply, or
    // `whole` when the lines are to be shown afresh (the first time, and after a change of which
    // spots are shown or when they fade).
    struct Changes {
        bool whole = false;
        QList<SpotListSplice> splices;
    };
    Changes Follow(const SpotCollection& colSpots);
    // The lines once they follow the collection.
    const QStringList& Lines(const SpotCollection& colSpots) {
        Follow(colSpots);
        return m_lines;
    }
    const QStringList& Lines() const { return m_lines; }
    // The role of each line, in order.
    const QList<SpotLineRole>& Roles() const { return m_roles; }
    // A listed spot whose shown values changed in place, or that left the list away from its ends.
    void Touch(const SpotPtr& spot) { m_follower.Touch(spot); }

    // Starts a pass of the check cycle: spots listed from then on are new until the next pass
    // starts. Spots listed before the first pass (the list at start-up) are not new.
    void BeginPass() { ++m_pass; }
    // Whether RBN spots are listed (they are unless told otherwise).
    void SetShowRBNSpots(bool show);
    // Spots older than this many minutes fade; below 1 counts as 1.
    void SetMaxAgeForFreshSpotInMinutes(int minutes);
    // Whether the lines would now show other roles: new lines of a pass before the current one,
    // or a fresh line that has grown old since.
    bool RolesChanged() const;

private:
    static constexpr qint64 NoLine = std::numeric_limits<qint64>::min();
    static constexpr qint64 Never = std::numeric_limits<qint64>::max();
    // What is kept for each listed spot. A shown spot's line is at HeadingLines + m_top - ordinal:
    // lines that come in at the top take ordinals upwards, those at the bottom downwards.
    struct Listed {
        qint64 ordinal = NoLine;
        quint64 pass = 0;   // the pass that first listed it
        qint64 fadesAt = Never; // when it turns faded, in milliseconds since the epoch
    };
    bool isShown(const Spot& spot) const;
    qint64 fadesAtOf(const Spot& spot) const;
    SpotLineRole roleOf(const Spot& spot, const Listed& listed, qint64 now) const;
    int lineOf(const Listed& listed) const;
    void show(const Spot& spot, Listed& listed, qint64 ordinal, qint64 now);
    void unlist(const Spot& spot, Listed& listed);
    void relist(qint64 now);
    void splice(int at, int removed, const QStringList& lines, const QList<SpotLineRole>& roles);

    SpotListFollower<Listed> m_follower;
    QStringList m_lines;
    QList<SpotLineRole> m_roles;
    QList<SpotListSplice> m_splices;
    qint64 m_top = 0;
    qint64 m_bottom = 1;
    bool m_whole = true;
    bool m_relist = false;
    quint64 m_pass = 0;
    bool m_showRBNSpots = true;
    qint64 m_maxAgeInMilliseconds = qint64(DefaultMaxAgeForFreshSpotInMinutes) * 60000;
    // The lines not yet faded, by when they fade.
    std::set<std::pair<qint64, const Spot*>> m_fresh;
    // The lines shown as new, and the pass they are new in.
    QList<const Spot*> m_newLines;
    quint64 m_newLinesPass = 0;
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

// Shows the list of the collection in the spot list: the first time (and when the lines are to be
// shown afresh) in one write of its lines followed by their roles, after that as the splices that
// changed it.
void DisplaySpotList(const SpotCollection& colSpots, SpotListText& listText, MonitorView& view);

} // namespace tarnlight
