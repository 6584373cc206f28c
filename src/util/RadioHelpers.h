// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstring>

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
// Whether each of the eight bytes of a word is a capital A to Z or a digit.
constexpr bool IsPlainCallsignWord(quint64 word) {
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highBits = 0x8080808080808080ull;
    if (word & highBits)
        return false;
    // Below 0x80, a byte sets its highest bit in itself + (0x80 - k) exactly when it is k or more.
    const auto atLeast = [word](char k) { return (word + (0x80 - k) * ones) & highBits; };
    const quint64 digits = atLeast('0') & ~atLeast('9' + 1);
    const quint64 capitals = atLeast('A') & ~atLeast('Z' + 1);
    return (digits | capitals) == highBits;
}
// Up to eight bytes as one word in which each of them stands at least once: four to eight as the
// first four and the last four (which overlap in fewer than eight), one to three as the first, the
// middle and the last, repeated; 0 for none.
inline quint64 PackedBytes(QByteArrayView bytes) {
    const char* const at = bytes.data();
    const qsizetype size = bytes.size();
    const auto four = [](const char* from) {
        quint32 word;
        std::memcpy(&word, from, sizeof word);
        return quint64(word);
    };
    if (size >= 4)
        return four(at) | four(at + size - 4) << 32;
    if (size == 0)
        return 0;
    const auto byte = [at](qsizetype i) { return quint64(static_cast<unsigned char>(at[i])); };
    const quint64 three = byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16 | byte(0) << 24;
    return three | three << 32;
}
// A callsign as it is told plain and looked up: its first eight bytes, all of them in a shorter
// one, packed as PackedBytes packs them, and whether it is a plain callsign.
struct PackedCallsign {
    quint64 start = 0;
    bool plain = false;
};
bool IsPlainLongCallsign(QByteArrayView callsign); // of more than eight bytes
inline PackedCallsign PackCallsign(QByteArrayView callsign) {
    const qsizetype size = callsign.size();
    const quint64 start = PackedBytes(callsign.first(size > 8 ? 8 : size));
    return {start, size > 8 ? IsPlainLongCallsign(callsign) : size == 0 || IsPlainCallsignWord(start)};
}
inline bool IsPlainCallsign(QByteArrayView callsign) {
    return PackCallsign(callsign).plain;
}

// The number of characters 0 to 9 in the text.
int CountDigits(const QString& text);

// A kHz frequency text ("." as the decimal point) as MHz text with up to five decimals, the point
// always written and no leading zero ("7000" gives "7.", "136.5" gives ".1365"); the value goes to
// frequencyInMhz (0 when the text holds no usable number, with empty text).
QString FormatKHzAsMHz(const QString& kHzText, float& frequencyInMhz);
QString FormatKHzAsMHz(QLatin1StringView kHzText, float& frequencyInMhz);

} // namespace tarnlight
