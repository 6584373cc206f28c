// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QHash>
#include <QList>
#include <utility>

namespace tarnlight {

// Follows a spot list as the check cycle changes it, at a cost in proportion to the change and
// not to the list: new spots come in at the top (a merge) or at the bottom (a reload), old ones
// leave at the bottom (a trim). A spot changed in place, or removed away from the ends, is touched
// by whoever changed it; touched spots are looked at first. Each followed spot carries what its
// follower keeps for it (a Payload).
//
// Follow tells the changes since the last call, in an order that keeps positions easy: touched
// spots (gone or changed), then the spots gone from the bottom (bottom-most first), then the new
// spots at the top (the one nearest the old top first) and at the bottom (in list order).
template <typename Payload> class SpotListFollower {
public:
    // Forgets every spot: the next Follow gives the whole list as new at the top.
    void Restart() {
        m_spots.clear();
        m_payloads.clear();
        m_touched.clear();
    }

    void Touch(const SpotPtr& spot) {
        if (spot && m_payloads.contains(spot.get()))
            m_touched.insert(spot.get(), spot);
    }

    Payload* PayloadOf(const Spot* spot) {
        const auto found = m_payloads.find(spot);
        return found == m_payloads.end() ? nullptr : &*found;
    }
    const Payload* PayloadOf(const Spot* spot) const {
        const auto found = m_payloads.constFind(spot);
        return found == m_payloads.cend() ? nullptr : &*found;
    }
    qsizetype Count() const { return m_spots.size(); }
    // Calls a function on each followed spot and its payload, in no particular order.
    template <typename Each> void ForEach(Each each) {
        for (auto it = m_payloads.begin(); it != m_payloads.end(); ++it)
            each(it.key(), it.value());
    }

    // Calls a function on each followed spot and its payload, in list order.
    template <typename Each> void ForEachInOrder(Each each) {
        for (const SpotPtr& spot : std::as_const(m_spots))
            if (Payload* payload = PayloadOf(spot.get()))
                each(*spot, *payload);
    }

    // gone(spot, payload) once for each spot no longer listed, changed(spot, payload) for each
    // touched spot still listed, and added(spot, atTop) returning the payload of each new spot
    // (which may be null: a null is never found again, so the next call starts over).
    template <typename Gone, typename Changed, typename Added>
    void Follow(const SpotCollection& colSpots, Gone gone, Changed changed, Added added) {
        const QHash<const Spot*, SpotPtr> touched = std::exchange(m_touched, {});
        for (const SpotPtr& spot : touched) {
            Payload* payload = PayloadOf(spot.get());
            if (!payload)
                continue;
            const int position = colSpots.PositionOf(spot->ID);
            if (position > 0 && colSpots.Item(position) == spot) {
                changed(*spot, *payload);
                continue;
            }
            gone(*spot, *payload);
            m_payloads.remove(spot.get());
            m_spots.removeOne(spot);
        }

        // The new spots at the top run down to the first followed one.
        int top = 0;
        while (top < colSpots.Count() && !m_payloads.contains(colSpots.Item(top + 1).get()))
            ++top;
        // The new spots at the bottom run up to the last followed one; between lie the followed
        // spots that stay.
        int bottom = 0;
        while (top + bottom < colSpots.Count() && !m_payloads.contains(colSpots.Item(colSpots.Count() - bottom).get()))
            ++bottom;
        const qsizetype stay = colSpots.Count() - top - bottom;
        const bool inStep = stay <= m_spots.size() &&
                            (stay == 0 || (colSpots.Item(top + 1) == m_spots.first() &&
                                           colSpots.Item(int(top + stay)) == m_spots.at(stay - 1)));
        if (!inStep) {
            // Changed in a way it was not told: it starts again from the list as it is.
            for (qsizetype i = m_spots.size() - 1; i >= 0; --i)
                if (Payload* payload = PayloadOf(m_spots.at(i).get()))
                    gone(*m_spots.at(i), *payload);
            Restart();
            Follow(colSpots, gone, changed, added);
            return;
        }
        while (m_spots.size() > stay) {
            const SpotPtr spot = m_spots.takeLast();
            if (Payload* payload = PayloadOf(spot.get())) {
                gone(*spot, *payload);
                m_payloads.remove(spot.get());
            }
        }
        for (int position = top; position >= 1; --position) {
            const SpotPtr& spot = colSpots.Item(position);
            add(spot, added, true);
            m_spots.prepend(spot);
        }
        for (int position = int(top + stay) + 1; position <= colSpots.Count(); ++position) {
            const SpotPtr& spot = colSpots.Item(position);
            add(spot, added, false);
            m_spots.append(spot);
        }
    }

private:
    // A spot listed twice is followed once: its second place is not its own.
    template <typename Added> void add(const SpotPtr& spot, Added& added, bool atTop) {
        if (!spot)
            added(spot, atTop);
        else if (!m_payloads.contains(spot.get()))
            m_payloads.insert(spot.get(), added(spot, atTop));
    }

    // The followed spots in list order; holding them keeps each one's address its own.
    QList<SpotPtr> m_spots;
    QHash<const Spot*, Payload> m_payloads;
    QHash<const Spot*, SpotPtr> m_touched;
};

} // namespace tarnlight
