// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tarnlight {

// The band of a frequency in MHz, as one number in MHz that names it (mostly its lower edge: 14
// for 20 m, 0.135 for 2200 m). A whole MHz outside the band table names itself (7.1 gives 7); 0
// for a frequency that is no number.
float GetBandFromFrequency(float mhz);

// The mode code of a mode name, trimmed and in any case: 1 CW, 2 SSB, 3 FM, 4 PSK or BPSK, 0 else.
qint16 GetModeCode(const QString& mode);

// Whether a mode name (in any case, not trimmed) is one the skimmers decode digitally: FT8 or FT4.
bool IsDigitalSkimmerMode(QStringView mode);
bool IsDigitalSkimmerMode(QByteArrayView mode);

// The mode word of the Spotlite form: the name in lower case for AM, CW, DATA, FM, RTTY and SSB,
// "psk" for PSK and BPSK, "data" for FT8 and FT4 (the SOTA site's mode of all data modes), "other"
// for anything else (the name is not trimmed).
QString GetSpotliteModeName(const QString& mode);

// The base callsign of a station, in capitals, without country prefix, suffix, "/P" and brackets.
// When the text names two operators ("&", " AND ", a blank or a "/" after a full callsign), the
// first is the result and the base callsign of the second goes to secondCallsign (empty otherwise,
// and when the second part has no digit).
QString GetBaseCallsign(const QString& callsign, QString& secondCallsign);
QString GetBaseCallsign(const QString& callsign);
// True for a callsign of capitals A to Z and digits alone, which is its own base callsign; the
// second form reads Latin-1 bytes, one character each, and is quick enough for every line of a
// stream.
bool IsPlainCallsign(QStringView callsign);
inline bool IsPlainCallsignCharacter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
inline bool IsPlainCallsign(QByteArrayView callsign) {
    for (const char c : callsign)
        if (!IsPlainCallsignCharacter(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The number of characters 0 to 9 in the text.
int CountDigits(const QString& text);

// A kHz frequency text ("." as the decimal point) as MHz text with up to five decimals, the point
// always written and no leading zero ("7000" gives "7.", "136.5" gives ".1365"); the value goes to
// frequencyInMhz (0 when the text holds no usable number, with empty text).
QString FormatKHzAsMHz(const QString& kHzText, float& frequencyInMhz);
QString FormatKHzAsMHz(QLatin1StringView kHzText, float& frequencyInMhz);

} // namespace tarnlight
