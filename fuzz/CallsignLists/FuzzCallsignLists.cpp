// SPDX-License-Identifier: GPL-3.0-or-later
// A callsign list file of any content, loaded as the three lists are: by base callsign and keyed,
// and as it stands.
#include "sotawatch/CallsignLists.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    input.writeFile(ExcludedActivatorsFileName);
    QString errString;
    TextCollection excluded;
    LoadExcludedActivators(excluded, errString);
    TextCollection asWritten;
    LoadCallsignListFile(input.writeFile(QStringLiteral("list.txt")), false, false, asWritten, errString);
    return 0;
}
