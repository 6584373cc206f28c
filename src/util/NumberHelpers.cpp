#include "util/NumberHelpers.h"

#include <QLocale>
#include <QVarLengthArray>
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
    return FindLeadingNumber(text).value_or(0);
}

std::optional<double> FindLeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype length = text.size();
    while (i < length && text.at(i).isSpace())
        ++i;
    // The number is gathered as ASCII and read in the C locale's form.
    QVarLengthArray<char, 64> number;
    if (i < length && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-')
            number.append('-');
        ++i;
    }
    number.append('0');
    qsizetype digits = 0;
    for (; i < length && IsDigit(text.at(i)); ++i, ++digits)
        number.append(static_cast<char>(text.at(i).unicode()));
    if (i < length && text.at(i) == u'.') {
        number.append('.');
        for (++i; i < length && IsDigit(text.at(i)); ++i, ++digits)
            number.append(static_cast<char>(text.at(i).unicode()));
    }
    // A sign or a point without any digit is no number.
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    // A number too large for a double is treated as no number rather than as infinity.
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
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

double MetersToFeet(double meters) {
    return meters * 3.2808399;
}

} // namespace tarnlight
