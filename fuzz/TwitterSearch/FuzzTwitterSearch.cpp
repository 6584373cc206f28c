// SPDX-License-Identifier: GPL-3.0-or-later
// A search answer of any content, with a known activators file that new stations are added to,
// with and without the test settings that replace stations and summits.
#include "sotawatch/TwitterFeedReader.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    fuzz::WriteKnownActivatorsFile();
    TextCollection colKnownActivators;
    colKnownActivators.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
    const TestSettings testSettings{1, QStringLiteral("Q0TEST"), 1, QStringLiteral("Q0/TS-001")};
    SpotCollection spots;
    ParseTwitterSearchResults(input.text(), size % 2 == 0 ? &testSettings : nullptr, &colKnownActivators, spots);
    return 0;
}
