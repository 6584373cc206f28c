// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

class MonitorView;

// The matching windows an activator's alerts take instead of the spot filter's, in minutes; 0
// where the file gives none.
struct AlertWindows {
    qint32 MaxMinutesBeforeAlertTime = 0;
    qint32 MaxMinutesAfterAlertTime = 0;

    bool IsCustom() const { return MaxMinutesBeforeAlertTime != 0 || MaxMinutesAfterAlertTime != 0; }
};

// "SOTAAlertDurationOverrides.ini" in the application folder: a settings-style file kept by the
// user, one section per activator base callsign with the keys MaxMinutesBeforeAlertTime and
// MaxMinutesAfterAlertTime.
QString AlertDurationOverridesPath();

// The overrides of one activator, each value cut to its whole part; a missing file, section or
// key, or a value that is no number, gives 0.
AlertWindows ReadAlertDurationOverrides(const QString& stationBaseCallsign);

// Opens the overrides file in the desktop's text editor, first creating it with a short
// explanation when it is missing. A message tells the user when that fails.
void EditAlertDurationOverrides(MonitorView& view);

} // namespace tarnlight
