// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/Spot.h"

#include "util/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarnlight {

void Spot::CopyMyPropertiesFromThisSpot(const struct Spot* objSpot) {
    if (!objSpot)
        return;
    *this = *objSpot;
}

namespace {

// The frequency rounded to the kHz, halves away from zero, as the shortest decimal text. Spots
// hold the frequency as a float, so the rounding works on the float's own shortest decimal text:
// a reading of 14.0615 MHz rounds as written (to 14.062) rather than as its nearest binary value
// (14.06149...), and a caller handing over the same reading as a double gets the same text.
QLatin1StringView KHzRoundedMHzText(double frequencyInMhz, char (&buffer)[64]) {
    // The digits follow a place for the sign.
    char* const digits = buffer + 1;
    if (!std::isfinite(frequencyInMhz) || std::fabs(frequencyInMhz) > std::numeric_limits<float>::max()) {
        *digits = '0';
        return QLatin1StringView(digits, 1);
    }
    const float mhz = static_cast<float>(frequencyInMhz);
    char* end = std::to_chars(digits, buffer + sizeof buffer, std::fabs(mhz), std::chars_format::fixed).ptr;
    char* const point = std::find(digits, end, '.');
    if (end - point > 4) {
        // Four decimals or more: a float this precise is below 2^24, so the digits fit a qint64.
        qint64 tenThousandths = 0;
        std::from_chars(digits, point, tenThousandths);
        for (const char* decimal = point + 1; decimal < point + 5; ++decimal)
            tenThousandths = tenThousandths * 10 + (*decimal - '0');
        const qint64 thousandths = (tenThousandths + 5) / 10;
        end = std::to_chars(digits, buffer + sizeof buffer, thousandths / 1000).ptr;
        if (const qint64 decimals = thousandths % 1000; decimals > 0) {
            *end++ = '.';
            for (qint64 unit = 100; unit > 0 && decimals % (unit * 10) > 0; unit /= 10)
                *end++ = char('0' + decimals / unit % 10);
        }
    }
    char* start = digits;
    if (mhz < 0 && !(end - digits == 1 && *digits == '0'))
        *--start = '-';
    return QLatin1StringView(start, end - start);
}

} // namespace

SpotKeyFrequency::SpotKeyFrequency(double frequencyInMhz) {
    const QLatin1StringView text = KHzRoundedMHzText(frequencyInMhz, m_buffer);
    m_start = static_cast<qint8>(text.data() - m_buffer);
    m_size = static_cast<qint8>(text.size());
}

QString MakeSpotKey(const QString& baseCallsign, double frequencyInMhz) {
    const SpotKeyFrequency frequency(frequencyInMhz);
    const QLatin1StringView end = frequency.text();
    QString key(baseCallsign.size() + end.size(), Qt::Uninitialized);
    std::transform(end.begin(), end.end(), std::copy(baseCallsign.begin(), baseCallsign.end(), key.begin()),
                   [](char c) { return QLatin1Char(c); });
    return key;
}

bool AdmitOutsideSpot(Spot& spot, QString& rejection) {
    for (QString* field :
         {&spot.Comment, &spot.FormattedFrequencyString, &spot.FrequencyString, &spot.ID, &spot.ModeString,
          &spot.OperatorName, &spot.Spot, &spot.Spotter, &spot.SpotterBaseCallsign, &spot.SpotTypeString, &spot.Station,
          &spot.stationBaseCallsign, &spot.SummitDescription, &spot.SummitDesignator, &spot.SummitName, &spot.UTCTime})
        if (!field->isEmpty() && !IsOutsideFieldAsIs(*field))
            *field = OutsideField(*field);
    return AdmitCleanSpot(spot, rejection);
}

bool AdmitCleanSpot(const Spot& spot, QString& rejection) {
    if (IsStationText(spot.Station))
        return true;
    rejection = QStringLiteral("The spot of station \"%1\" by %2 is dropped: a station holds only callsigns "
                               "(letters, digits, \"/\" and \"-\").")
                    .arg(spot.Station, spot.Spotter);
    return false;
}

} // namespace tarnlight
