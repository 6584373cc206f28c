// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/SpotBatch.h"

#include <QRandomGenerator>
#include <functional>

namespace tarnlight::test {

// Changes a spot list at random the ways the program does: batches merged at the top, the list
// trimmed at the bottom, a reload appending at the bottom, a spot edited in place, a spot deleted
// from anywhere. Each spot edited or deleted is handed to the touch function, as the program
// tells the list's followers.
class SpotListChurn {
public:
    using MakeSpot = std::function<SpotPtr(QRandomGenerator& random, int serial)>;
    using EditSpot = std::function<void(QRandomGenerator& random, Spot& spot)>;
    using Touch = std::function<void(const SpotPtr& spot)>;

    SpotListChurn(quint32 seed, MakeSpot make, EditSpot edit) : m_random(seed), m_make(make), m_edit(edit) {}

    QRandomGenerator& random() { return m_random; }

    // One change of the list, picked at random.
    void Step(SpotCollection& spots, const Touch& touch) {
        switch (m_random.bounded(8)) {
        case 0:
        case 1:
        case 2:
            MergeNewSpots(batch(), spots);
            break;
        case 3:
            TrimCollection(m_random.bounded(std::max(1, spots.Count() + 1)), spots);
            break;
        case 4:
            AppendSpotsToCollection(batch(), spots);
            break;
        case 5:
            if (!spots.isEmpty()) {
                const SpotPtr spot = spots.Item(1 + m_random.bounded(spots.Count()));
                m_edit(m_random, *spot);
                touch(spot);
            }
            break;
        case 6:
            if (!spots.isEmpty()) {
                const SpotPtr spot = spots.Item(1 + m_random.bounded(spots.Count()));
                spots.Remove(spot->ID);
                touch(spot);
            }
            break;
        default:
            MergeNewSpots(batch(), spots);
            TrimCollection(m_random.bounded(4, 40), spots);
            break;
        }
    }

private:
    SpotCollection batch() {
        SpotCollection spots;
        const int count = m_random.bounded(6);
        for (int i = 0; i < count; ++i) {
            const SpotPtr spot = m_make(m_random, ++m_serial);
            spots.Add(spot, spot->ID);
        }
        return spots;
    }

    QRandomGenerator m_random;
    MakeSpot m_make;
    EditSpot m_edit;
    int m_serial = 0;
};

} // namespace tarnlight::test
