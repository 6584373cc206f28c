#include "spots/SpotFilter.h"

#include "util/RadioHelpers.h"
#include "util/StringHelpers.h"

#include <QList>
#include <charconv>

namespace tarnlight {

namespace {

// At most this many patterns of a list are looked at.
constexpr int MaxPatterns = 101;

// Whether the spot's source is one the filter allows.
bool SourceAllowed(const SpotFilter& filter, const Spot& spot) {
    if (!spot.IsRBNSpot)
        return filter.AlertSpotSourceSotawatch;
    return spot.IsMatchedToAlert ? filter.AlertSpotSourceRBNMatched : filter.AlertSpotSourceRBNUnmatched;
}

// Whether the spot passes every non-empty display box.
bool DisplayCriteriaHold(const SpotFilter& filter, const Spot& spot) {
    struct Criterion {
        const QString& patterns;
        QString (*value)(const Spot&);
    };
    const Criterion criteria[] = {
        {filter.Station, [](const Spot& s) { return GetBaseCallsign(s.Station); }},
        {filter.SummitReference, [](const Spot& s) { return s.SummitDesignator; }},
        {filter.Band, [](const Spot& s) { return SingleToText(s.BandInMhz); }},
        {filter.mode, [](const Spot& s) { return s.ModeString; }},
        {filter.Spotter, [](const Spot& s) { return GetBaseCallsign(s.Spotter); }},
        {filter.Points, [](const Spot& s) { return QString::number(s.SummitPoints); }},
    };
    for (const Criterion& criterion : criteria) {
        if (!criterion.patterns.trimmed().isEmpty() && !MatchesPatternList(criterion.patterns, criterion.value(spot)))
            return false;
    }
    return true;
}

} // namespace

bool SpotFilter::GetFilteredSpots(const SpotCollection& colSpots, SpotCollection& colFiltered) const {
    return tarnlight::GetFilteredSpots(*this, colSpots, colFiltered);
}

bool GetFilteredSpots(const SpotFilter& filter, const SpotCollection& colSpots, SpotCollection& colFiltered) {
    if (colSpots.isEmpty()) {
        colFiltered.Clear();
        return false;
    }
    // One spot per ID, in input order; the spots that fail a criterion are then left out. Building
    // the result from the survivors removes exactly the failing spots, also those without an ID.
    // The input is read in full before colFiltered is replaced, so both may be one collection.
    SpotCollection unique;
    for (const SpotPtr& spot : colSpots)
        AddSpotToCollection(spot, unique);
    SpotCollection passing;
    for (const auto& entry : unique.entries()) {
        const Spot& spot = *entry.item;
        if (DisplayCriteriaHold(filter, spot) && (filter.NoSpotSourceFiltering || SourceAllowed(filter, spot)))
            passing.Add(entry.item, entry.key);
    }
    colFiltered = std::move(passing);
    return true;
}

bool MatchesPatternList(const QString& patterns, const QString& value) {
    const QString list = patterns.trimmed().toUpper();
    if (list.isEmpty())
        return true;
    const QString v = value.trimmed().toUpper();
    if (v.isEmpty())
        return true;
    QStringList pieces(MaxPatterns);
    int count = 0;
    SplitString(list, QStringLiteral(","), pieces, count);
    for (int i = 0; i < count; ++i) {
        QString pattern = pieces.at(i).trimmed();
        if (pattern.isEmpty())
            continue;
        if (pattern.endsWith(u'*')) {
            pattern.remove(u'*');
            if (v.startsWith(pattern.trimmed()))
                return true;
        } else if (pattern == v) {
            return true;
        }
    }
    return false;
}

bool AddSpotToCollection(const SpotPtr& spot, SpotCollection& collection) {
    return spot && AddToCollection(spot, spot->ID, collection);
}

QString SingleToText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace tarnlight
