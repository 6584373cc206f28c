// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <algorithm>

namespace tarnlight::fuzz {

// A known limit of the scrambled password in the settings file, left as it is because changing it
// would change the stored form: a character in U+FF80..U+FFFF can scramble to a blank, which the
// file drops at either end of a value.
inline bool ScramblesToBlank(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xFF80; });
}

} // namespace tarnlight::fuzz
