// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotNews.h"

#include "spots/SpotFilter.h"
#include "util/RadioHelpers.h"

namespace tarnlight {

namespace {
// Facets with a value that is not a number match nothing, so they are never tallied.
bool CanMatch(const SpotNewsIndex::Facets& facets) {
    // NaN compares unequal to itself, so a tally entry keyed by it could never be found again to
    // be counted down.
    return facets.band == facets.band && facets.frequency == facets.frequency;
}
} // namespace

bool SpotNewsIndex::indexes() const {
    // Relies on the options from the first to the last of this range being consecutive; for one
    // outside it no tally is kept.
    return m_option >= NewSummit && m_option <= NewSummitStationFrequencyOrMode;
}

void SpotNewsIndex::Follow(const SpotCollection& colAll, int playSoundWhen) {
    // Stored facets depend on the option, so a change makes them all stale. Restart drops the
    // spots without calling the gone function, hence the counters are cleared here by hand.
    if (playSoundWhen != m_option) {
        m_option = playSoundWhen;
        m_follower.Restart();
        m_listed = 0;
        m_tally.clear();
        m_withID.clear();
    }
    if (!indexes())
        return;
    m_follower.Follow(
        colAll, [this](const Spot& spot, const Facets& facets) { remove(spot, facets); },
        [this](const Spot& spot, Facets& facets) {
            // Must come before the facets are overwritten: the tally has to be lowered under the
            // key it was raised with.
            remove(spot, facets);
            facets = facetsOf(spot);
            add(spot, facets);
        },
        [this](const SpotPtr& spot, bool) {
            // The follower keeps no payload for a null spot, so it must not be counted either.
            if (!spot)
                return Facets();
            const Facets facets = facetsOf(*spot);
            add(*spot, facets);
            return facets;
        });
}

void SpotNewsIndex::add(const Spot& spot, const Facets& facets) {
    // Counts spots that cannot match too, since they still are others in IsNews.
    ++m_listed;
    if (CanMatch(facets))
        ++m_tally[facets];
    m_withID.insert(spot.ID, &spot);
}

void SpotNewsIndex::remove(const Spot& spot, const Facets& facets) {
    --m_listed;
    if (CanMatch(facets)) {
        const auto tallied = m_tally.find(facets);
        // An entry goes when its count reaches zero, so the tally holds only facets in use.
        if (tallied != m_tally.end() && --*tallied <= 0)
            m_tally.erase(tallied);
    }
    m_withID.remove(spot.ID, &spot);
}

bool SpotNewsIndex::IsNews(const Spot& candidate) const {
    if (m_option == EverySpot)
        return true;
    if (!indexes())
        return false;
    const Facets* listed = m_follower.PayloadOf(&candidate);
    const Facets facets = listed ? *listed : facetsOf(candidate);
    // With 5 listed spots, the candidate among them and one other sharing its facets, matching
    // goes from 2 to 1: no news. Without that other it goes from 1 to 0 while 4 others remain:
    // news.
    int others = m_listed;
    int matching = CanMatch(facets) ? m_tally.value(facets) : 0;
    // The listed spots under the candidate's own ID are not others.
    for (auto it = m_withID.constFind(candidate.ID); it != m_withID.cend() && it.key() == candidate.ID; ++it) {
        --others;
        if (*m_follower.PayloadOf(it.value()) == facets)
            --matching;
    }
    // With no other spot listed there is nothing to compare against, so the candidate is not news.
    return others > 0 && matching == 0;
}

// Each later option adds a facet to those before it, and a facet left out is the same for all
// spots. A known station on a known summit but a new band is thus news from NewSummitStationOrBand
// on, not before.
SpotNewsIndex::Facets SpotNewsIndex::facetsOf(const Spot& spot) const {
    Facets facets;
    facets.summit = spot.SummitDesignator;
    if (m_option >= NewSummitOrStation)
        facets.station = GetBaseCallsign(spot.Station);
    if (m_option >= NewSummitStationOrBand)
        facets.band = spot.BandInMhz;
    if (m_option >= NewSummitStationBandOrMode)
        facets.mode = spot.ModeString;
    if (m_option >= NewSummitStationFrequencyOrMode)
        facets.frequency = spot.FrequencyInMhz;
    return facets;
}

namespace {
void AddOnce(QStringList& list, const QString& text) {
    // The first spelling met is the one kept.
    if (!list.contains(text, Qt::CaseInsensitive))
        list.append(text);
}
} // namespace

NewsAlert DecideNews(const SpotCollection& colNew, const SpotCollection& colAll, const SpotFilter& filter,
                     const TestSettings& testSettings, bool suppress) {
    // An index made for one call has to take in the whole of colAll.
    SpotNewsIndex index;
    return DecideNews(colNew, colAll, index, filter, testSettings, suppress);
}

NewsAlert DecideNews(const SpotCollection& colNew, const SpotCollection& colAll, SpotNewsIndex& index,
                     const SpotFilter& filter, const TestSettings& testSettings, bool suppress) {
    NewsAlert news;
    if (colNew.isEmpty() || filter.PlaySoundWhen == Never)
        return news;
    // Either test mode being non-zero overrides the suppression.
    if (suppress && testSettings.TestMode1 == 0 && testSettings.TestMode2 == 0)
        return news;
    SpotCollection filtered;
    if (filter.FilterAlertSounds) {
        // Works on a copy, so the source setting changes for alerts only.
        SpotFilter withSources = filter;
        withSources.NoSpotSourceFiltering = false;
        GetFilteredSpots(withSources, colNew, filtered);
    }
    const SpotCollection& candidates = filter.FilterAlertSounds ? filtered : colNew;
    if (candidates.isEmpty())
        return news;
    // Has to precede IsNews, which answers from the option and tally set here.
    index.Follow(colAll, filter.PlaySoundWhen);
    for (const SpotPtr& candidate : candidates) {
        if (!candidate || !index.IsNews(*candidate))
            continue;
        news.due = true;
        news.spots.append(candidate);
        AddOnce(news.alertedCallsigns, GetBaseCallsign(candidate->stationBaseCallsign));
        AddOnce(news.alertedSummits, candidate->SummitDesignator.trimmed());
    }
    return news;
}

size_t qHash(const SpotNewsIndex::Facets& facets, size_t seed) {
    return qHashMulti(seed, facets.summit, facets.station, facets.band, facets.mode, facets.frequency);
}

} // namespace tarnlight
