// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertDurationOverrides.h"

#include "alerts/AlertsFile.h"
#include "settings/clsINIUtilities.h"
#include "util/AppFolder.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/PathHelpers.h"

namespace tarnlight {

namespace {
// Looks up one activator's own matching window in an ini file that the user edits by hand, and
// opens that file for editing. Both take the path from AlertDurationOverridesPath, so the lookup
// and the editor work on the same file. Nothing is kept here between calls, as each lookup sets up
// its own reader.
const QString Caption = QStringLiteral("Edit Alert Duration Overrides");

// Comment lines, which the settings reader passes over.
const QString Explanation =
    QStringLiteral("; Alert duration overrides: the minutes before and after an activator's alert time within which\r\n"
                   "; spots are matched to the alert, instead of the Max Minutes Before/After Alert Time fields.\r\n"
                   "; One section per activator's base callsign, for example:\r\n"
                   ";\r\n"
                   "; [G4ABC]\r\n"
                   "; MaxMinutesBeforeAlertTime=60\r\n"
                   "; MaxMinutesAfterAlertTime=480\r\n");

// The fraction goes before the clamp, so 60.9 gives 60, and a number too large for 32 bits is held
// at the limit.
qint32 WholeMinutes(double value) {
    return ClampToInt32(WholePart(value));
}
} // namespace

QString AlertDurationOverridesPath() {
    return AppFilePath(QStringLiteral("SOTAAlertDurationOverrides.ini"));
}

AlertWindows ReadAlertDurationOverrides(const QString& stationBaseCallsign) {
    clsINIUtilities overrides;
    overrides.INIPath = AlertDurationOverridesPath();
    // The values fill AlertWindows by position, so their order must follow its fields: before,
    // then after.
    return AlertWindows{
        WholeMinutes(overrides.ReadNumericKey(stationBaseCallsign, QStringLiteral("MaxMinutesBeforeAlertTime"))),
        WholeMinutes(overrides.ReadNumericKey(stationBaseCallsign, QStringLiteral("MaxMinutesAfterAlertTime"))),
    };
}

void EditAlertDurationOverrides(MonitorView& view) {
    const QString path = AlertDurationOverridesPath();
    QString errString;
    // An existing file skips the write, so the user's entries are not replaced by the explanation.
    // SaveTextToFile gives -1 on success.
    if (!FileExists(path) && SaveTextToFile(path, Explanation, false, errString) != -1) {
        view.ShowMessage(Caption,
                         QStringLiteral("The alert duration overrides file ") + path +
                             QStringLiteral(" could not be created: ") + errString,
                         MonitorView::Icon::Exclamation);
        // With no file to open, the user gets this one message and not a second one from the
        // editor.
        return;
    }
    if (!view.ViewTextFile(path))
        view.ShowMessage(Caption,
                         QStringLiteral("The alert duration overrides file ") + path +
                             QStringLiteral(" could not be opened in the text editor."),
                         MonitorView::Icon::Exclamation);
}

} // namespace tarnlight
