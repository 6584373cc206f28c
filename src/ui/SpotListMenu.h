// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;
class QWidget;

namespace tarnlight {

class Monitor;
class SpotListView;

// The spot list's actions on the spot of a line: Tune, Open Summit Page, Open Callsign Lookup,
// Copy Line and Copy Callsign, added to the list's context menu of that line. They are disabled on
// a line without a spot. The pages open from the same URL templates as a double-click.
void AddSpotActions(QMenu& menu, int line, const SpotListView& list, Monitor& monitor);

// Ctrl+T on the window: tunes the radio to the spot of the spot list's selected line, while the
// spot list is in view.
void AddTuneShortcut(QWidget& window, const SpotListView& list, Monitor& monitor);

} // namespace tarnlight
