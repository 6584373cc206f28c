// SPDX-License-Identifier: GPL-3.0-or-later
// An alert duration overrides file of any content, read for a few activators.
#include "alerts/AlertDurationOverrides.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    input.writeFile(QStringLiteral("SOTAAlertDurationOverrides.ini"));
    for (const char* station : {"G4ABC", "M0XYZ", "general"})
        ReadAlertDurationOverrides(QString::fromLatin1(station));
    return 0;
}
