// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/SpotLineRole.h"

#include <QChar>
#include <QColor>
#include <QString>

class QPalette;

namespace tarnlight {

// The contrast ratio of two colours by their relative luminance (1 for equal colours, 21 for black
// on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The colour moved towards black or white, whichever stands out more from the background, just
// far enough to reach the contrast ratio against it; a colour that reaches it already is kept.
QColor WithContrast(const QColor& colour, const QColor& background, double ratio);

// The least contrast of every line's colour against the list's background.
inline constexpr double MinimumLineContrast = 4.5;

// The colour of a line of that role in the list, made from the palette's text, base and accent
// colours so that it suits a light and a dark desktop alike, and never below the least contrast
// against the palette's base.
QColor SpotLineColour(SpotLineRole role, const QPalette& palette);

// The character in front of a line of that role, for readers who cannot tell the colours apart
// (a blank for a plain line), and what it means.
QChar SpotLineMarker(SpotLineRole role);
QString SpotLineMeaning(SpotLineRole role);

} // namespace tarnlight
