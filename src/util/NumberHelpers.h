// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace tarnlight {

// Number text as the user's locale writes it: the locale's decimal separator becomes ".", so
// that "3,5" under a decimal-comma locale reads as 3.5.
QString NormalizeNumberText(const QString& text);

// The value of the longest leading decimal number of the text ("." as the decimal point
// whatever the locale); 0 when the text does not start with a number. Leading blanks are skipped.
double LeadingNumber(const QString& text);
double LeadingNumber(QStringView text);
double LeadingNumber(QLatin1StringView text);

// The leading number as LeadingNumber reads it, or nothing when the text does not start with a
// number (or holds one too large for a double).
std::optional<double> FindLeadingNumber(const QString& text);
std::optional<double> FindLeadingNumber(QStringView text);
std::optional<double> FindLeadingNumber(QLatin1StringView text);

// The leading number of a user's field, read after NormalizeNumberText; 0 when none.
double SafeVal(const QString& text);

// The number in single precision; one beyond the range of a float reads as no number (0), as a
// number too large for a double does.
float SingleValue(double value);

// The nearest whole number, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 RoundedValue(double value);

// The whole part, rounded down (-2.5 -> -3).
qint64 WholePart(double value);

// The value as a 32-bit number; one beyond that range takes the nearer end.
qint32 ClampToInt32(qint64 value);

// A float as the shortest decimal text that reads back as the same float, "." as the point
// ("14", "1.8", "14.062").
QString SingleToText(float value);
// The same text, kept in the object without a string of its own.
class SingleText {
public:
    explicit SingleText(float value);
    QLatin1StringView view() const { return QLatin1StringView(m_digits, m_size); }

private:
    // Room for a sign, the 39 whole digits of the largest float and the decimals of the smallest.
    char m_digits[64];
    qsizetype m_size;
};

double MetersToFeet(double meters);

} // namespace tarnlight
