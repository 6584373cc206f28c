// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotFilter.h"

#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/StringHelpers.h"

#include <QHash>
#include <QList>

namespace tarnlight {

namespace {

// At most this many patterns of a list are looked at.
constexpr int MaxPatterns = 101;

// Whether the spot's source is one the filter allows.
bool SourceAllowed(const SpotFilter& filter, const Spot& spot) {
    if (!IsRBN(spot.Origin))
        return filter.AlertSpotSourceSotawatch;
    return spot.IsMatchedToAlert ? filter.AlertSpotSourceRBNMatched : filter.AlertSpotSourceRBNUnmatched;
}

// A comma list of patterns, read once for all the values it is matched against: each pattern in
// capitals, and a trailing "*" makes a pattern a prefix.
class PatternList {
public:
    explicit PatternList(const QString& patterns) {
        const QString list = patterns.trimmed().toUpper();
        m_empty = list.isEmpty();
        if (m_empty)
            return;
        QStringList pieces(MaxPatterns);
        int count = 0;
        SplitString(list, QStringLiteral(","), pieces, count);
        for (int i = 0; i < count; ++i) {
            QString pattern = pieces.at(i).trimmed();
            if (pattern.isEmpty())
                continue;
            if (pattern.endsWith(u'*'))
                m_prefixes.append(pattern.remove(u'*').trimmed());
            else
                m_whole.append(pattern);
        }
    }

    // An empty list matches every value, and every list matches an empty value.
    bool isEmpty() const { return m_empty; }
    bool Matches(const QString& value) const {
        if (m_empty)
            return true;
        const QString v = value.trimmed().toUpper();
        if (v.isEmpty())
            return true;
        for (const QString& prefix : m_prefixes)
            if (v.startsWith(prefix))
                return true;
        return m_whole.contains(v);
    }

private:
    bool m_empty = true;
    QStringList m_prefixes;
    QStringList m_whole;
};

// The display boxes of a filter, each read once, and what each compares of a spot.
class DisplayCriteria {
public:
    explicit DisplayCriteria(const SpotFilter& filter)
        : m_lists{PatternList(filter.Station), PatternList(filter.SummitReference), PatternList(filter.Band),
                  PatternList(filter.mode),    PatternList(filter.Spotter),         PatternList(filter.Points)} {}

    // Whether the spot passes every non-empty box.
    bool Hold(const Spot& spot) const {
        using Value = QString (*)(const DisplayCriteria&, const Spot&);
        static const Value values[] = {
            [](const DisplayCriteria& c, const Spot& s) { return c.baseCallsign(s.Station); },
            [](const DisplayCriteria&, const Spot& s) { return s.SummitDesignator; },
            [](const DisplayCriteria&, const Spot& s) { return SingleToText(s.BandInMhz); },
            [](const DisplayCriteria&, const Spot& s) { return s.ModeString; },
            [](const DisplayCriteria& c, const Spot& s) { return c.baseCallsign(s.Spotter); },
            [](const DisplayCriteria&, const Spot& s) { return QString::number(s.SummitPoints); },
        };
        for (int i = 0; i < BoxCount; ++i) {
            if (!m_lists[i].isEmpty() && !m_lists[i].Matches(values[i](*this, spot)))
                return false;
        }
        return true;
    }

private:
    // The base callsign of a callsign, worked out once per text: RBN spots of one station come
    // from many skimmers.
    QString baseCallsign(const QString& callsign) const {
        auto known = m_baseCallsigns.constFind(callsign);
        if (known == m_baseCallsigns.cend())
            known = m_baseCallsigns.insert(callsign, GetBaseCallsign(callsign));
        return *known;
    }

    static constexpr int BoxCount = 6;
    PatternList m_lists[BoxCount];
    mutable QHash<QString, QString> m_baseCallsigns;
};

} // namespace

bool SpotFilter::GetFilteredSpots(const SpotCollection& colSpots, SpotCollection& colFiltered) const {
    return tarnlight::GetFilteredSpots(*this, colSpots, colFiltered);
}

bool GetFilteredSpots(const SpotFilter& filter, const SpotCollection& colSpots, SpotCollection& colFiltered) {
    if (colSpots.isEmpty()) {
        colFiltered.Clear();
        return false;
    }
    // One spot per ID, in input order; the spots that fail a criterion are then removed by their
    // position, which removes exactly them, also those without an ID. The input is read in full
    // before colFiltered is replaced, so both may be one collection.
    SpotCollection unique;
    for (const SpotPtr& spot : colSpots)
        AddSpotToCollection(spot, unique);
    // Walking from the last spot to the first, a removal leaves the positions still to be looked
    // at as they are.
    const DisplayCriteria criteria(filter);
    for (int position = unique.Count(); position >= 1; --position) {
        const Spot& spot = *unique.Item(position);
        if (!criteria.Hold(spot) || !(filter.NoSpotSourceFiltering || SourceAllowed(filter, spot)))
            unique.RemoveAt(position);
    }
    colFiltered = std::move(unique);
    return true;
}

bool MatchesPatternList(const QString& patterns, const QString& value) {
    return PatternList(patterns).Matches(value);
}

bool AddSpotToCollection(const SpotPtr& spot, SpotCollection& collection) {
    return spot && AddToCollection(spot, spot->ID, collection);
}

} // namespace tarnlight
