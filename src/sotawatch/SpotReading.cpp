// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SpotReading.h"

#include "spots/SpotList.h"
#include "util/RadioHelpers.h"

namespace tarnlight {

namespace {
// The frequency column of the spot list.
constexpr int FrequencyFieldWidth = 11;
} // namespace

bool IsSelfSpotOf(const QString& spotterBaseCallsign, const QString& stationBaseCallsign, const QString& comment) {
    // The station is tested for being empty first, because two empty callsigns would compare as
    // equal.
    return !stationBaseCallsign.isEmpty() && spotterBaseCallsign == stationBaseCallsign &&
           !comment.contains(GatewayMark);
}

void SetFrequency(Spot& spot, const QString& frequencyText) {
    spot.FrequencyString = frequencyText;
    // This call also fills in spot.FrequencyInMhz, so it has to come before the band is derived
    // from that value.
    spot.FormattedFrequencyString = FormatFrequencyColumn(frequencyText, spot.FrequencyInMhz, FrequencyFieldWidth);
    spot.BandInMhz = spot.FrequencyInMhz > 0 ? GetBandFromFrequency(spot.FrequencyInMhz) : 0;
}

void ApplyAPRSRule(Spot& spot) {
    // Station and stationBaseCallsign must be set by now, and SetSelfSpotAndKey must come
    // afterwards to see the replaced spotter.
    if (!spot.Spotter.contains(QStringLiteral("APRS")))
        return;
    spot.Origin = SpotOrigin::SotawatchViaAPRS;
    spot.Spotter = spot.Station;
    spot.SpotterBaseCallsign = spot.stationBaseCallsign;
}

void SetSelfSpotAndKey(Spot& spot) {
    spot.IsSelfSpot = IsSelfSpotOf(spot.SpotterBaseCallsign, spot.stationBaseCallsign, spot.Comment);
    spot.SpotKey = MakeSpotKey(spot.stationBaseCallsign, spot.FrequencyInMhz);
}

SpotPtr MakeSecondOperatorSpot(const Spot& first, const QString& id, const QString& secondBaseCallsign) {
    auto second = std::make_shared<Spot>();
    second->CopyMyPropertiesFromThisSpot(&first);
    second->ID = id;
    second->Station = secondBaseCallsign;
    second->stationBaseCallsign = secondBaseCallsign;
    second->HiddenFromDisplay = true;
    // The copy carries the first operator's flag and key. A spot posted by the first operator, for
    // example, is a self-spot for the first but not for the second.
    SetSelfSpotAndKey(*second);
    return second;
}

} // namespace tarnlight
