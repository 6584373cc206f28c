// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// Reversible scrambling of stored secrets: the character at position i (from 1) is shifted up
// by a positive amount that grows with the position and the selector, capped so that printable
// ASCII stays within 0..255. The scrambled text has the length of the plain text, and a settings
// file stores it and reads it back unchanged whenever it would do so for the plain text.
QString ScrambleText(const QString& text, int selector);
// The exact inverse of ScrambleText with the same selector.
QString UnscrambleText(const QString& text, int selector);

// One random character: kind 1 an upper-case letter, kind 2 a digit, any other kind a digit or
// an upper-case letter.
QString RandomCharacter(int kind);

} // namespace tarnlight
