// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/SpotFilter.h"

#include <QStringList>
#include <initializer_list>

namespace tarnlight::test {

// A shared spot with the given members, e.g. MakeSpot({.ID = "1", .Station = "W6ABC"}).
inline SpotPtr MakeSpot(Spot spot) {
    return std::make_shared<Spot>(std::move(spot));
}

// A collection of the spots under their IDs, in the order given.
inline SpotCollection SpotsOf(std::initializer_list<SpotPtr> spots) {
    SpotCollection collection;
    for (const SpotPtr& spot : spots)
        AddSpotToCollection(spot, collection);
    return collection;
}

// The IDs of the spots of a collection, in order.
inline QStringList IDsOf(const SpotCollection& collection) {
    QStringList ids;
    for (const SpotPtr& spot : collection)
        ids.append(spot->ID);
    return ids;
}

} // namespace tarnlight::test
