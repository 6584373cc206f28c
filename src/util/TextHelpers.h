// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tarnlight {

// Plain text from feed text: \uXXXX escapes, then a fixed table of named HTML entities (case-
// sensitive, "&amp;" first) and "\/". Numeric references and other entities are left as they are.
// Control characters are removed (StripControlCharacters).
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

// Text from outside (a stream line, a feed or list field, an answer page) as it may reach a spot,
// a log, the list or a post: without any C0 control character, DEL or C1 control, a tab turned
// into a blank, and so is a line break (CR, LF), unless keepLineBreaks keeps it (the lines of a page).
QString StripControlCharacters(const QString& text, bool keepLineBreaks = false);
// The same for Latin-1 bytes (one character per byte, as a stream is read): a view of the text
// itself when it holds no control character, as nearly every line does, else of the cleaned copy
// made in storage.
QByteArrayView StripControlCharacters(QByteArrayView latin1, QByteArray& storage, bool keepLineBreaks = false);
// False when the Latin-1 text holds nothing but the characters from a blank to "~": no control
// character, no line break; a quick test that reads many bytes at a time.
bool MayHoldControlCharacters(QByteArrayView latin1);

// The most characters a field from outside keeps: one item never puts more than a few kB into
// a file.
inline constexpr qsizetype MaxOutsideFieldLength = 256;

// The text cut to at most maxCharacters, the last of them "…" when it was cut; a character made of
// two UTF-16 units is never split.
QString CapLength(const QString& text, qsizetype maxCharacters = MaxOutsideFieldLength);

// A field from outside as the program keeps it: StripControlCharacters, then CapLength.
QString OutsideField(const QString& text);
// Whether OutsideField leaves the text as it is: no control character, within the cap.
bool IsOutsideFieldAsIs(QStringView text);

// Whether the station holds nothing but callsigns: ASCII letters, digits, "/" and "-", and the
// blanks and "&" that join the two callsigns of a station of two operators (an empty station
// holds nothing else either).
bool IsStationText(const QString& station);

} // namespace tarnlight
