#pragma once

#include <QString>

namespace tarnlight {

// The band of a frequency in MHz, as its lower edge in MHz; 0 when outside every band.
float GetBandFromFrequency(float mhz);

// The numeric code of a mode name.
qint16 GetModeCode(const QString& mode);

// The mode name the spot-submission service accepts for a mode.
QString GetSpotliteModeName(const QString& mode);

// The base callsign of a callsign with prefixes and suffixes; a second callsign after "&" is
// returned in secondCallsign.
QString GetBaseCallsign(const QString& callsign, QString& secondCallsign);
QString GetBaseCallsign(const QString& callsign);

// The number of decimal digits in the text.
int CountDigits(const QString& text);

// A kHz frequency text as MHz text; the value is also given in frequencyInMhz.
QString FormatKHzAsMHz(const QString& kHzText, float& frequencyInMhz);

} // namespace tarnlight
