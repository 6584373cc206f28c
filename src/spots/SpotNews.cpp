// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotNews.h"

#include "util/RadioHelpers.h"

#include <QSet>

namespace tarnlight {

SpotNewsIndex::SpotNewsIndex(const SpotCollection& colAll, const SpotCollection& candidates, int playSoundWhen)
    : m_option(playSoundWhen) {
    if (m_option < NewSummit || m_option > NewSummitStationFrequencyOrMode)
        return;
    // A listed spot on a summit no candidate is on matches none: it counts only as another spot.
    QSet<QString> candidateSummits;
    candidateSummits.reserve(candidates.Count());
    m_lastWithID.reserve(candidates.Count());
    for (const SpotPtr& candidate : candidates) {
        if (candidate) {
            candidateSummits.insert(candidate->SummitDesignator);
            m_lastWithID.insert(candidate->ID, -1);
        }
    }
    m_tally.reserve(candidates.Count());
    for (const SpotPtr& spot : colAll) {
        if (!spot)
            continue;
        ++m_listed;
        const auto ownID = m_lastWithID.find(spot->ID);
        const bool onACandidatesSummit = candidateSummits.contains(spot->SummitDesignator);
        if (!onACandidatesSummit && ownID == m_lastWithID.end())
            continue;
        const Facets facets = facetsOf(*spot);
        if (onACandidatesSummit)
            ++m_tally[facets];
        if (ownID != m_lastWithID.end()) {
            m_ownIDSpots.append({facets, *ownID});
            *ownID = static_cast<int>(m_ownIDSpots.size() - 1);
        }
    }
}

bool SpotNewsIndex::IsNews(const Spot& candidate) const {
    if (m_option == EverySpot)
        return true;
    if (m_option < NewSummit || m_option > NewSummitStationFrequencyOrMode)
        return false;
    const Facets facets = facetsOf(candidate);
    int others = m_listed;
    int matching = m_tally.value(facets);
    // The listed spots under the candidate's own ID are not others.
    for (int i = m_lastWithID.value(candidate.ID, -1); i >= 0; i = m_ownIDSpots.at(i).previous) {
        --others;
        if (m_ownIDSpots.at(i).facets == facets)
            --matching;
    }
    return others > 0 && matching == 0;
}

SpotNewsIndex::Facets SpotNewsIndex::facetsOf(const Spot& spot) const {
    Facets facets;
    facets.summit = spot.SummitDesignator;
    if (m_option >= NewSummitOrStation) {
        auto known = m_baseCallsigns.constFind(spot.Station);
        if (known == m_baseCallsigns.cend())
            known = m_baseCallsigns.insert(spot.Station, GetBaseCallsign(spot.Station));
        facets.station = *known;
    }
    if (m_option >= NewSummitStationOrBand)
        facets.band = spot.BandInMhz;
    if (m_option >= NewSummitStationBandOrMode)
        facets.mode = spot.ModeString;
    if (m_option >= NewSummitStationFrequencyOrMode)
        facets.frequency = spot.FrequencyInMhz;
    return facets;
}

size_t qHash(const SpotNewsIndex::Facets& facets, size_t seed) {
    return qHashMulti(seed, facets.summit, facets.station, facets.band, facets.mode, facets.frequency);
}

} // namespace tarnlight
