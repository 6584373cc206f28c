// SPDX-License-Identifier: GPL-3.0-or-later
// An alerts page of any content, read as a downloaded one is, with a known activators file that
// new activators are added to; once without an age limit, once with one.
#include "alerts/AlertsPageReader.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    fuzz::WriteKnownActivatorsFile();
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    TextCollection colKnownActivators;
    QString errString;
    ReadAlertsFromSotawatchHTMLPage(input.text(), 120, size % 2 == 0 ? 72 : 0, colAlerts, colAlertStations,
                                    colKnownActivators, errString);
    return 0;
}
