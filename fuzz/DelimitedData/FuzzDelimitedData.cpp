// SPDX-License-Identifier: GPL-3.0-or-later
// A stored alert line of any content: the alert read from it writes a line that reads back as
// the same alert.
#include "alerts/SOTAAlert.h"
#include "support/Check.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    SOTAAlert read;
    read.DelimitedData(input.text());
    const QString written = read.DelimitedData();
    FUZZ_CHECK(!written.contains(u'\n') && !written.contains(u'\r'));
    SOTAAlert again;
    again.DelimitedData(written);
    FUZZ_CHECK(again.DelimitedData() == written);
    return 0;
}
