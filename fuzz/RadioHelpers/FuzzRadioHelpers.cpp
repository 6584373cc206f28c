// SPDX-License-Identifier: GPL-3.0-or-later
// Callsign, mode and frequency texts of any content, as the spot readers take them from outside.
#include "spots/Spot.h"
#include "support/Input.h"
#include "util/RadioHelpers.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString text = input.text();
    QString second;
    const QString base = GetBaseCallsign(text, second);
    GetModeCode(text);
    GetSpotliteModeName(text);
    CountDigits(text);
    float mhz = 0;
    FormatKHzAsMHz(text, mhz);
    GetBandFromFrequency(mhz);
    MakeSpotKey(base, mhz);
    return 0;
}
