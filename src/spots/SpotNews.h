// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"
#include "spots/SpotListFollower.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>

namespace tarnlight {

struct SpotFilter;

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

// The news decision of the alert sounds over the whole spot list, indexed so that each candidate
// costs the same whatever the length of the list. A candidate is news when the list holds at
// least one other spot (one with another ID) and no other spot that matches it in all that the
// option compares: the summit; then the station's base callsign; then the band; then the mode;
// then the frequency. Under "Every Spot" every candidate is news; under any option outside 1 to 6
// none is.
// The index follows the list as the check cycle changes it (see SpotListFollower), at the cost
// of the change: a pass adds a few spots to a long list and trims as many.
class SpotNewsIndex {
public:
    SpotNewsIndex() = default;
    // The index of a list as it is.
    SpotNewsIndex(const SpotCollection& colAll, int playSoundWhen) { Follow(colAll, playSoundWhen); }

    // Brings the index up to date with the list; under another option than before it indexes the
    // list afresh.
    void Follow(const SpotCollection& colAll, int playSoundWhen);
    // A listed spot whose values changed in place, or that left the list away from its ends.
    void Touch(const SpotPtr& spot) { m_follower.Touch(spot); }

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
    void add(const Spot& spot, const Facets& facets);
    void remove(const Spot& spot, const Facets& facets);
    bool indexes() const;

    int m_option = Never;
    SpotListFollower<Facets> m_follower;
    int m_listed = 0;
    // How many listed spots show each set of facets (of those that can match at all).
    QHash<Facets, int> m_tally;
    // The listed spots under each ID.
    QMultiHash<QString, const Spot*> m_withID;
};

size_t qHash(const SpotNewsIndex::Facets& facets, size_t seed = 0);

// What the new spots of a pass bring: whether an alert is due, the spots that are news, and the
// base callsigns and summits they alert (each once, in the order the spots came). The sound, the
// window's restore and the desktop notification all act on this one answer.
struct NewsAlert {
    bool due = false;
    QList<SpotPtr> spots;
    QStringList alertedCallsigns;
    QStringList alertedSummits;
};

// Decides which of the new spots are news under the filter's "Alert When..." choice. With
// FilterAlertSounds the display boxes and the spot-source choices pick the candidates first.
// colAll is the whole spot list, already holding the new spots; the index follows it when a
// decision is to be made. suppress means no alert unless a test mode is on. Nothing is shown:
// the answer says it all.
NewsAlert DecideNews(const SpotCollection& colNew, const SpotCollection& colAll, SpotNewsIndex& index,
                     const SpotFilter& filter, const TestSettings& testSettings, bool suppress);
// The same with an index made for the one decision.
NewsAlert DecideNews(const SpotCollection& colNew, const SpotCollection& colAll, const SpotFilter& filter,
                     const TestSettings& testSettings, bool suppress);

} // namespace tarnlight
