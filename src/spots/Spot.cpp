#include "spots/Spot.h"

#include <cmath>

namespace tarnlight {

void Spot::CopyMyPropertiesFromThisSpot(const struct Spot* objSpot) {
    if (!objSpot)
        return;
    *this = *objSpot;
}

QString MakeSpotKey(const QString& baseCallsign, double frequencyInMhz) {
    const double kHzRounded = std::round(frequencyInMhz * 1000.0) / 1000.0;
    QString digits = QString::number(kHzRounded, 'f', 3);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.endsWith(u'.'))
        digits.chop(1);
    return baseCallsign + digits;
}

} // namespace tarnlight
