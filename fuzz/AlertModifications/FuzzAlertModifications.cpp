// SPDX-License-Identifier: GPL-3.0-or-later
// An alert modifications file of any content: loaded and applied to the alerts, then purged of
// the lines no longer in force.
#include "alerts/AlertModifications.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString path = input.writeFile(QStringLiteral("SOTAAlertModifications.txt"));
    QStringList lines;
    QString errString;
    LoadAlertModifications(path, lines, errString);
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    ApplyAlertModifications(lines, colAlerts, colAlertStations);
    ApplyAlertModifications(lines, colAlerts, colAlertStations);
    TextCollection keysToDrop;
    if (colAlerts.Count() > 0)
        keysToDrop.Add(colAlerts.Item(1)->ID, colAlerts.Item(1)->ID);
    PurgeAlertModifications(path, 120, keysToDrop, errString);
    return 0;
}
