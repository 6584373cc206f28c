// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tarnlight {

// The "Alert When..." choices.
enum PlaySoundWhenOption {
    Never = 0,
    NewSummit = 1,
    NewSummitOrStation = 2,
    NewSummitStationOrBand = 3,
    NewSummitStationBandOrMode = 4,
    NewSummitStationFrequencyOrMode = 5,
    EverySpot = 6
};

// The news decision of the alert sounds over the whole spot list, indexed once so that each
// candidate costs the same whatever the length of the list. A candidate is news when the list
// holds at least one other spot (one with another ID) and no other spot that matches it in all
// that the option compares: the summit; then the station's base callsign; then the band; then the
// mode; then the frequency. Under "Every Spot" every candidate is news; under any option outside
// 1 to 6 none is.
class SpotNewsIndex {
public:
    // The candidates are the spots that will be asked about: of the listed spots that share an ID
    // with one of them, which are not others for it, the index keeps more.
    SpotNewsIndex(const SpotCollection& colAll, const SpotCollection& candidates, int playSoundWhen);

    bool IsNews(const Spot& candidate) const;

    // What one spot shows of itself under the option. Band and frequency compare as numbers: a
    // negative zero equals zero (and hashes alike), and a value that is not a number equals
    // nothing, not even itself, so such a spot matches no other.
    struct Facets {
        QString summit;
        QString station;
        float band = 0;
        QString mode;
        float frequency = 0;
        bool operator==(const Facets& other) const = default;
    };

private:
    Facets facetsOf(const Spot& spot) const;

    int m_option;
    int m_listed = 0;
    // How many listed spots on a candidate's summit show each set of facets.
    QHash<Facets, int> m_tally;
    // The listed spots under a candidate's ID: their facets, chained from the last under each ID
    // (-1 ends a chain).
    struct OwnIDSpot {
        Facets facets;
        int previous;
    };
    QList<OwnIDSpot> m_ownIDSpots;
    QHash<QString, int> m_lastWithID;
    // The base callsign of each station text met so far: most stations are listed many times.
    mutable QHash<QString, QString> m_baseCallsigns;
};

size_t qHash(const SpotNewsIndex::Facets& facets, size_t seed = 0);

} // namespace tarnlight
