// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/NumberHelpers.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarnlight {

namespace {
// Clamps a rounded value into qint64; NaN gives 0.
qint64 ToWhole(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775807.0; // 2^63, the first value past the range
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The leading number of UTF-16 or Latin-1 text.
template <typename Text> std::optional<double> ReadLeadingNumber(Text text) {
    const auto at = [text](qsizetype i) { return QChar(text.at(i)); };
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < length && (at(i) == u'-' || at(i) == u'+'))
        ++i;
    const qsizetype wholeStart = i;
    while (i < length && IsDigit(at(i)))
        ++i;
    const qsizetype wholeEnd = i;
    qsizetype end = wholeEnd;
    if (i < length && at(i) == u'.') {
        qsizetype fractionEnd = i + 1;
        while (fractionEnd < length && IsDigit(at(fractionEnd)))
            ++fractionEnd;
        // A point without digits after it is not part of the number.
        if (fractionEnd > i + 1)
            end = fractionEnd;
    }
    // A sign or a point without any digit is no number.
    if (wholeEnd == wholeStart && end == wholeEnd)
        return std::nullopt;
    // Up to 15 digits make a whole number and a power of ten that a double holds exactly, so one
    // division gives the nearest double, as reading the text does: most numbers are this short.
    if (const qsizetype fractionDigits = end > wholeEnd ? end - wholeEnd - 1 : 0;
        wholeEnd - wholeStart + fractionDigits <= 15) {
        constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        qint64 digits = 0;
        for (qsizetype k = wholeStart; k < end; ++k) {
            if (k != wholeEnd)
                digits = digits * 10 + (at(k).unicode() - u'0');
        }
        const double magnitude = double(digits) / PowersOfTen[fractionDigits];
        return at(start) == u'-' ? -magnitude : magnitude;
    }
    // The number is plain ASCII: a sign, digits and a point. It reads the same in every locale.
    QVarLengthArray<char, 64> ascii;
    for (qsizetype k = at(start) == u'+' ? start + 1 : start; k < end; ++k)
        ascii.append(static_cast<char>(at(k).unicode()));
    double value = 0;
    const auto [stop, error] = std::from_chars(ascii.cbegin(), ascii.cend(), value);
    const bool ok = error == std::errc() && stop == ascii.cend();
    // A number too large for a double is treated as no number rather than as infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

QString NormalizeNumberText(const QString& text) {
    QString normalized = text;
    normalized.remove(u' ');
    normalized = normalized.trimmed();
    if (QLocale().decimalPoint() == QStringLiteral(",")) {
        normalized.remove(u'.');
        normalized.replace(u',', u'.');
    }
    return normalized;
}

double LeadingNumber(const QString& text) {
    return LeadingNumber(QStringView(text));
}

double LeadingNumber(QStringView text) {
    return FindLeadingNumber(text).value_or(0);
}

double LeadingNumber(QLatin1StringView text) {
    return FindLeadingNumber(text).value_or(0);
}

std::optional<double> FindLeadingNumber(const QString& text) {
    return FindLeadingNumber(QStringView(text));
}

std::optional<double> FindLeadingNumber(QStringView text) {
    return ReadLeadingNumber(text);
}

std::optional<double> FindLeadingNumber(QLatin1StringView text) {
    return ReadLeadingNumber(text);
}

double SafeVal(const QString& text) {
    return LeadingNumber(NormalizeNumberText(text));
}

float SingleValue(double value) {
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0;
}

qint64 RoundedValue(double value) {
    // The default floating-point rounding mode sends halves to the even neighbour.
    return ToWhole(std::nearbyint(value));
}

qint64 WholePart(double value) {
    return ToWhole(std::floor(value));
}

qint32 ClampToInt32(qint64 value) {
    return static_cast<qint32>(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QString SingleToText(float value) {
    return SingleText(value).view();
}

SingleText::SingleText(float value)
    : m_size(std::to_chars(m_digits, m_digits + sizeof m_digits, value, std::chars_format::fixed).ptr - m_digits) {}

double MetersToFeet(double meters) {
    return meters * 3.2808399;
}

} // namespace tarnlight
