#pragma once

#include <QString>

namespace tarnlight {

// Replaces HTML character references and entities with their characters.
QString DecodeHTMLText(const QString& text);

// Replaces every \uXXXX escape with its character.
QString DecodeUnicodeEscapes(const QString& text);

// Percent-encodes text for a URL.
QString URLEncode(const QString& text);

// The number that follows the keyword in the text; 0 when there is none.
float GetNumberAfterKeyword(const QString& text, const QString& keyword);

} // namespace tarnlight
