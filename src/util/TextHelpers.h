#pragma once

#include <QString>

namespace tarnlight {

// Plain text from feed text: \uXXXX escapes, then a fixed table of named HTML entities (case-
// sensitive, "&amp;" first) and "\/". Numeric references and other entities are left as they are.
QString DecodeHTMLText(const QString& text);

// Replaces every "\u" followed by four hexadecimal digits with the UTF-16 unit it names, in one
// pass; anything else after "\u" is left alone.
QString DecodeUnicodeEscapes(const QString& text);

// Percent-encodes the UTF-8 bytes of the text: A-Z, a-z and 0-9 stay, a space is "%20", every
// other byte is "%XX" in upper-case hexadecimal ("-" too).
QString URLEncode(const QString& text);

// The number after the first occurrence of the keyword (in any case): digits and "." are taken,
// spaces skipped, anything else ends it; "." is the decimal point. 0 when there is none.
float GetNumberAfterKeyword(const QString& text, const QString& keyword);

} // namespace tarnlight
