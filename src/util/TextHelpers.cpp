// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TextHelpers.h"

#include "util/NumberHelpers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace tarnlight {

namespace {
struct Replacement {
    const char* text;
    const char16_t* becomes;
};

// Applied in this order, each to every occurrence; "&amp;" goes first, so a doubly escaped
// entity is decoded fully.
constexpr Replacement htmlReplacements[] = {
    {"&amp;", u"&"},         {"&quot;", u"\""},  {"&ldquo;", u"\""}, {"&rdquo;", u"\""}, {"&bdquo;", u"\""},
    {"&lt;", u"<"},          {"&gt;", u">"},     {"&tilde;", u"~"},  {"&circ;", u"^"},   {"&Scaron;", u"S"},
    {"&Yuml;", u"Y"},        {"&ndash;", u"-"},  {"&mdash;", u"_"},  {"&lsquo;", u"'"},  {"&rsquo;", u"'"},
    {"&dagger;", u"\u2020"}, {"&permil;", u"%"}, {"&lsaquo;", u"{"}, {"&rsaquo;", u"}"}, {"&euro;", u"E"},
    {"&ensp;", u" "},        {"&emsp;", u" "},   {"&thinsp;", u" "}, {"&zwnj;", u" "},   {"&zwj;", u""},
    {"&lrm;", u"-"},         {"&rlm;", u"-"},    {"\\/", u"/"},
};

int HexValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The value of four hexadecimal digits at position at; -1 when they are not all there.
int FourHexDigits(const QString& text, qsizetype at) {
    if (at + 4 > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = HexValue(text.at(i));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
} // namespace

QString DecodeUnicodeEscapes(const QString& text) {
    // One pass from left to right: the character an escape stands for is not read again, so an
    // escaped backslash never starts a second escape. A pair of escapes for a surrogate pair gives
    // the one character they stand for.
    QString decoded;
    decoded.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QStringLiteral("\\u")); at >= 0; at = text.indexOf(QStringLiteral("\\u"), from)) {
        const int value = FourHexDigits(text, at + 2);
        decoded += QStringView(text).mid(from, at - from);
        if (value < 0) {
            decoded += u'\\';
            from = at + 1;
            continue;
        }
        decoded += QChar(char16_t(value));
        from = at + 6;
    }
    decoded += QStringView(text).mid(from);
    return decoded;
}

QString DecodeHTMLText(const QString& text) {
    QString decoded = DecodeUnicodeEscapes(text);
    for (const Replacement& r : htmlReplacements)
        decoded.replace(QLatin1String(r.text), QString::fromUtf16(r.becomes), Qt::CaseSensitive);
    // An escape may name a control character, which plain text never holds.
    return StripControlCharacters(decoded);
}

QString URLEncode(const QString& text) {
    static const char hexDigits[] = "0123456789ABCDEF";
    QString encoded;
    for (const char byte : text.toUtf8()) {
        if (IsUnreserved(byte)) {
            encoded += QLatin1Char(byte);
        } else if (byte == ' ') {
            encoded += QStringLiteral("%20");
        } else {
            const auto code = static_cast<unsigned char>(byte);
            encoded += u'%';
            encoded += QLatin1Char(hexDigits[code >> 4]);
            encoded += QLatin1Char(hexDigits[code & 0xF]);
        }
    }
    return encoded;
}

float GetNumberAfterKeyword(const QString& text, const QString& keyword) {
    const QString upperText = text.trimmed().toUpper();
    const QString upperKeyword = keyword.toUpper();
    if (upperText.isEmpty() || upperKeyword.isEmpty())
        return 0;
    const qsizetype at = upperText.indexOf(upperKeyword);
    if (at < 0)
        return 0;
    QString number;
    for (qsizetype i = at + upperKeyword.size(); i < upperText.size(); ++i) {
        const QChar c = upperText.at(i);
        if (c == u' ')
            continue;
        if ((c < u'0' || c > u'9') && c != u'.')
            break;
        number += c;
    }
    // Comments are written by others, with "." as the decimal point whatever the user's locale.
    return SingleValue(LeadingNumber(number));
}

namespace {
// A control character: C0, DEL or C1; the line breaks only where they are not kept. A Latin-1 byte
// is the character of its value.
bool IsControlCharacter(char16_t c, bool keepLineBreaks) {
    if (keepLineBreaks && (c == u'\r' || c == u'\n'))
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

char16_t UnitOf(QChar c) {
    return c.unicode();
}
char16_t UnitOf(char c) {
    return static_cast<unsigned char>(c);
}

// The text without control characters, a tab (and a line break that is not kept) turned into a
// blank: QString from a QStringView, QByteArray from Latin-1 bytes.
template <typename Text, typename View> void AppendStripped(View text, bool keepLineBreaks, Text& clean) {
    using Char = typename Text::value_type;
    clean.reserve(text.size());
    for (const Char c : text) {
        const char16_t unit = UnitOf(c);
        if (unit == u'\t' || (!keepLineBreaks && (unit == u'\r' || unit == u'\n')))
            clean += Char(' ');
        else if (!IsControlCharacter(unit, keepLineBreaks))
            clean += c;
    }
}

// Whether the units may hold anything but the characters from a blank to "~", eight bytes at a
// time, a unit to a lane: a unit below a blank sets its lane's highest bit in (x - 0x20) & ~x, one
// above "~" in (x + top - 0x7F) | x. A borrow or carry can mark a later lane too, but only where an
// earlier one is marked already.
template <typename Unit> bool MayHoldControlUnits(const Unit* at, qsizetype size) {
    using Lane = std::make_unsigned_t<Unit>;
    constexpr quint64 ones = ~quint64(0) / std::numeric_limits<Lane>::max();
    constexpr quint64 top = quint64(0x80) << (8 * (sizeof(Unit) - 1));
    const auto marks = [](const Unit* from) {
        quint64 x;
        std::memcpy(&x, from, sizeof x);
        return ((x - 0x20 * ones) & ~x) | (x + (top - 0x7F) * ones) | x;
    };
    constexpr qsizetype lanes = sizeof(quint64) / sizeof(Unit);
    if (size < lanes)
        return std::any_of(at, at + size, [](Unit c) { return Lane(Lane(c) - 0x20) > 0x5E; });
    // The last word may overlap the one before it.
    quint64 marked = marks(at + size - lanes);
    for (qsizetype i = 0; i + lanes <= size; i += lanes)
        marked |= marks(at + i);
    return (marked & (top * ones)) != 0;
}

bool MayHoldControlUnits(QStringView text) {
    return MayHoldControlUnits(text.utf16(), text.size());
}
bool MayHoldControlUnits(QByteArrayView latin1) {
    return MayHoldControlUnits(latin1.data(), latin1.size());
}

template <typename View> bool HoldsControlCharacters(View text, bool keepLineBreaks) {
    return MayHoldControlUnits(text) &&
           std::any_of(text.begin(), text.end(), [&](auto c) { return IsControlCharacter(UnitOf(c), keepLineBreaks); });
}
} // namespace

bool MayHoldControlCharacters(QByteArrayView latin1) {
    return MayHoldControlUnits(latin1);
}

QString StripControlCharacters(const QString& text, bool keepLineBreaks) {
    if (!HoldsControlCharacters(QStringView(text), keepLineBreaks))
        return text;
    QString clean;
    AppendStripped(QStringView(text), keepLineBreaks, clean);
    return clean;
}

QByteArrayView StripControlCharacters(QByteArrayView latin1, QByteArray& storage, bool keepLineBreaks) {
    if (!HoldsControlCharacters(latin1, keepLineBreaks))
        return latin1;
    storage.clear();
    AppendStripped(latin1, keepLineBreaks, storage);
    return storage;
}

QString CapLength(const QString& text, qsizetype maxCharacters) {
    if (text.size() <= maxCharacters)
        return text;
    if (maxCharacters < 1)
        return QString();
    qsizetype kept = maxCharacters - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + u'\u2026';
}

QString OutsideField(const QString& text) {
    return IsOutsideFieldAsIs(text) ? text : CapLength(StripControlCharacters(text));
}

bool IsOutsideFieldAsIs(QStringView text) {
    return text.size() <= MaxOutsideFieldLength && !HoldsControlCharacters(text, false);
}

bool IsStationText(const QString& station) {
    return std::all_of(station.cbegin(), station.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'/' ||
               u == u'-' || u == u' ' || u == u'&';
    });
}

} // namespace tarnlight
