// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/Spot.h"

#include "util/TextHelpers.h"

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
QString KHzRoundedMHzText(double frequencyInMhz) {
    if (!std::isfinite(frequencyInMhz) || std::fabs(frequencyInMhz) > std::numeric_limits<float>::max())
        return QStringLiteral("0");
    const float mhz = static_cast<float>(frequencyInMhz);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(mhz), std::chars_format::fixed);
    QString digits = QString::fromLatin1(buffer, written.ptr - buffer);
    const qsizetype point = digits.indexOf(u'.');
    if (point >= 0 && digits.size() - point > 4) {
        // Four decimals or more: a float this precise is below 2^24, so the digits fit a qint64.
        const qint64 tenThousandths = (digits.left(point) + digits.mid(point + 1, 4)).toLongLong();
        digits = QString::number(static_cast<double>((tenThousandths + 5) / 10) / 1000.0, 'f', 3);
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    if (mhz < 0 && digits != u"0")
        digits.prepend(u'-');
    return digits;
}

} // namespace

QString MakeSpotKey(const QString& baseCallsign, double frequencyInMhz) {
    return baseCallsign + KHzRoundedMHzText(frequencyInMhz);
}

bool AdmitOutsideSpot(Spot& spot, QString& rejection) {
    for (QString* field :
         {&spot.Comment, &spot.FormattedFrequencyString, &spot.FrequencyString, &spot.ID, &spot.ModeString,
          &spot.OperatorName, &spot.Spot, &spot.Spotter, &spot.SpotterBaseCallsign, &spot.SpotTypeString, &spot.Station,
          &spot.stationBaseCallsign, &spot.SummitDescription, &spot.SummitDesignator, &spot.SummitName, &spot.UTCTime})
        *field = OutsideField(*field);
    if (IsStationText(spot.Station))
        return true;
    rejection = QStringLiteral("The spot of station \"%1\" by %2 is dropped: a station holds only callsigns "
                               "(letters, digits, \"/\" and \"-\").")
                    .arg(spot.Station, spot.Spotter);
    return false;
}

} // namespace tarnlight
