// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/RadioHelpers.h"

#include "util/NumberHelpers.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarnlight {

namespace {
struct BandRow {
    double low;
    double high;
    float band;
};

// Whole-MHz ranges (both ends included) and the band each one names; first match wins.
constexpr BandRow bandRows[] = {
    {0, 0, 0.135f},
    {1, 2, 1.8f},
    {3, 4, 3.5f},
    {28, 30, 28},
    {50, 55, 50},
    {144, 148, 144},
    {420, 450, 420},
    {219, 225, 220},
    {902, 928, 902},
    {1240, 1300, 1240},
    {2300, 2350, 2300},
    {3300, 3500, 3300},
    {5650, 5925, 5700},
    {10000, 10500, 10000},
    {24000, 24250, 24000},
    {47000, 47200, 47000},
    {75500, 81000, 76000},
    {119980, 120020, 120000},
    {122000, 123000, 122000},
    {134000, 136000, 134000},
    {136001, 141000, 136000},
    {142000, 149000, 142000},
    {241000, 250000, 250000},
};

// The base callsign; with second given, also the base callsign of a second operator. The calls
// made for the second operator's part pass no second, so the recursion is never deeper than two
// and every call works on a shorter text.
QString BaseCallsign(const QString& callsign, QString* second) {
    // Nothing to cut off, no second operator: most callsigns on the air.
    if (IsPlainCallsign(callsign))
        return callsign;
    QString s = callsign.toUpper();
    s.replace(u'&', u' ');
    s.replace(QStringLiteral(" AND "), QStringLiteral(" "));
    s = s.trimmed();

    // A second operator follows a "/" or a blank that comes after a full-length first callsign.
    const qsizetype length = s.size();
    const qsizetype slash = s.indexOf(u'/') + 1; // 1-based, 0 when absent
    qsizetype cut = 0;
    if (slash >= 5) {
        if (length - slash >= 4)
            cut = slash;
    } else {
        const qsizetype blank = s.indexOf(u' ') + 1;
        if (blank >= 5 && length - blank >= 4)
            cut = blank;
    }
    if (cut > 0) {
        if (second) {
            *second = BaseCallsign(s.mid(cut), nullptr);
            const qsizetype innerBlank = second->indexOf(u' ');
            if (slash >= 5 && innerBlank >= 0)
                *second = BaseCallsign(second->mid(innerBlank + 1), nullptr);
            if (CountDigits(*second) == 0)
                second->clear(); // text without digits is no callsign
        }
        s = s.left(cut - 1).trimmed();
    }

    s.remove(QStringLiteral("/P"));
    s.remove(u'[');
    s.remove(u']');
    s = s.trimmed();

    // A country prefix before the call or a suffix after it: whichever side of the "/" is the
    // shorter is dropped. Done twice for a prefix and a suffix together.
    for (int pass = 0; pass < 2; ++pass) {
        const qsizetype at = s.indexOf(u'/') + 1;
        if (at > 1)
            s = double(at) / double(s.size()) <= 0.5 ? s.mid(at) : s.left(at - 1);
    }
    return s.trimmed();
}
} // namespace

float GetBandFromFrequency(float mhz) {
    if (!std::isfinite(mhz))
        return 0;
    const double whole = std::trunc(double(mhz));
    for (const BandRow& row : bandRows) {
        if (whole >= row.low && whole <= row.high)
            return row.band;
    }
    return float(whole);
}

qint16 GetModeCode(const QString& mode) {
    const QString name = mode.trimmed().toUpper();
    if (name == u"CW")
        return 1;
    if (name == u"SSB")
        return 2;
    if (name == u"FM")
        return 3;
    if (name == u"PSK" || name == u"BPSK")
        return 4;
    return 0;
}

namespace {
const QLatin1String DigitalSkimmerModes[] = {QLatin1String("FT8"), QLatin1String("FT4")};
} // namespace

bool IsDigitalSkimmerMode(QStringView mode) {
    return std::ranges::any_of(DigitalSkimmerModes, [mode](QLatin1String name) {
        return mode.size() == name.size() && mode.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool IsDigitalSkimmerMode(QByteArrayView mode) {
    const QLatin1String text(mode.data(), mode.size());
    return std::ranges::any_of(DigitalSkimmerModes, [text](QLatin1String name) {
        return text.size() == name.size() && text.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString GetSpotliteModeName(const QString& mode) {
    static const QStringList accepted = {"AM", "CW", "DATA", "FM", "RTTY", "SSB"};
    const QString name = mode.toUpper();
    if (accepted.contains(name))
        return mode.toLower();
    if (name == u"PSK" || name == u"BPSK")
        return QStringLiteral("psk");
    if (IsDigitalSkimmerMode(mode))
        return QStringLiteral("data");
    return QStringLiteral("other");
}

QString GetBaseCallsign(const QString& callsign, QString& secondCallsign) {
    secondCallsign.clear();
    return BaseCallsign(callsign, &secondCallsign);
}

QString GetBaseCallsign(const QString& callsign) {
    return BaseCallsign(callsign, nullptr);
}

bool IsPlainLongCallsign(QByteArrayView callsign) {
    // Eight bytes at a time, the last eight overlapping those before them.
    const qsizetype size = callsign.size();
    for (qsizetype i = 0; i < size - 8; i += 8)
        if (!IsPlainCallsignWord(PackedBytes(callsign.sliced(i, 8))))
            return false;
    return IsPlainCallsignWord(PackedBytes(callsign.last(8)));
}

bool IsPlainCallsign(QStringView callsign) {
    return std::all_of(callsign.begin(), callsign.end(), [](QChar c) { return IsPlainCallsignCharacter(c.unicode()); });
}

int CountDigits(const QString& text) {
    int digits = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ++digits;
    }
    return digits;
}

namespace {
// The magnitude of a value written with five decimals, "." as the point, as
// QString::number(double, 'f', 5) writes it: the exact binary value rounded, halves away from zero.
void AppendFiveDecimals(float value, QVarLengthArray<char, 64>& text) {
    constexpr quint64 Scale = 100000;
    const float magnitude = std::fabs(value);
    // magnitude = mantissa / 2^shift exactly, read from the float's bits (a biased exponent of 0
    // is that of the subnormal numbers, which have no implicit leading bit).
    const quint32 bits = std::bit_cast<quint32>(magnitude);
    const int biasedExponent = int(bits >> 23);
    const quint64 mantissa = (bits & 0x7fffff) | (biasedExponent > 0 ? 0x800000 : 0);
    const int shift = 150 - std::max(biasedExponent, 1);
    quint64 whole = 0;
    quint64 fraction = 0;
    if (shift < -39) {
        // 2^63 or more: beyond the whole numbers worked out here.
        const QByteArray digits = QString::number(double(magnitude), 'f', 5).toLatin1();
        text.append(digits.constData(), digits.size());
        return;
    }
    if (shift <= 0) {
        whole = mantissa << -shift;
    } else if (shift < 64) {
        // Below 2^-40 the value times the scale is under a half: it rounds to 0.
        whole = mantissa >> shift;
        const quint64 scaled = (mantissa & ((quint64(1) << shift) - 1)) * Scale;
        fraction = scaled >> shift;
        if ((scaled & ((quint64(1) << shift) - 1)) >= quint64(1) << (shift - 1))
            ++fraction;
        if (fraction == Scale) {
            ++whole;
            fraction = 0;
        }
    }
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
    text.append('.');
    for (quint64 unit = Scale / 10; unit > 0; unit /= 10)
        text.append(char('0' + fraction / unit % 10));
}

QString MHzTextOfKHz(double kHz, float& frequencyInMhz) {
    frequencyInMhz = 0;
    // A number beyond a float's range (a field of 40 digits) is no frequency; it is checked before
    // the conversion, which would be undefined for it.
    if (!(std::fabs(kHz) <= std::numeric_limits<float>::max()))
        return {};
    const float mhz = float(kHz) / 1000.0f;
    frequencyInMhz = mhz;
    // Up to five decimals without trailing zeros, the point always written, no leading zero.
    // The text follows a place for the sign.
    QVarLengthArray<char, 64> text{'-'};
    AppendFiveDecimals(mhz, text);
    while (text.back() == '0')
        text.removeLast();
    qsizetype start = text[1] == '0' && text[2] == '.' ? 2 : 1;
    if (mhz < 0 && text.size() - start > 1)
        text[--start] = '-';
    return QString::fromLatin1(text.data() + start, text.size() - start);
}
} // namespace

QString FormatKHzAsMHz(const QString& kHzText, float& frequencyInMhz) {
    // Frequencies come from the cluster with "." as the decimal point whatever the locale.
    return MHzTextOfKHz(LeadingNumber(kHzText), frequencyInMhz);
}

QString FormatKHzAsMHz(QLatin1StringView kHzText, float& frequencyInMhz) {
    return MHzTextOfKHz(LeadingNumber(kHzText), frequencyInMhz);
}

} // namespace tarnlight
