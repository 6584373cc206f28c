// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

class MonitorView;

// The blank-delimited token of the spot list around a double-clicked word. The text box splits
// words at "/" and "-", so a summit reference or a portable callsign comes back whole, and a
// bracketed spotter with its brackets. word is what the text box selected (it is trimmed here),
// start where the selection begins in text. A word at the very start of the text, or one with no
// blank before it, is the token as it is. A token never reaches across a line break.
QString SpotListToken(const QString& word, int start, const QString& text);

// True for a summit reference: 8 to 10 characters with "-" fourth from the end ("G/LD-001").
bool IsSummitReference(const QString& token);

// The page of a token: the summit page of a reference, else the callsign lookup page of its base
// callsign. The token is percent-encoded before it replaces every "ZZZZ" of the template, so no
// text of a spot can change the shape of the URL; in the path of the URL the "/" of a summit
// reference stays a "/" between two encoded segments. Empty when there is nothing to look up (an empty
// token, or one without a callsign in it).
QString SpotListTokenURL(const QString& token, const QString& urlSummitPage, const QString& urlCallsignLookup);

// The spot list's double-click: opens the page of the token around the selected word in the
// browser. Nothing is opened for a double-click on a blank or on a text without a callsign.
void OpenSpotListLink(const QString& urlSummitPage, const QString& urlCallsignLookup, MonitorView& view);

} // namespace tarnlight
