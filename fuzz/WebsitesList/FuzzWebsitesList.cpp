// SPDX-License-Identifier: GPL-3.0-or-later
// A websites file of any content, listed as the Information tab lists it.
#include "info/WebsitesList.h"
#include "support/Input.h"
#include "support/RecordingMonitorView.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    WebsiteCollection colWebsites;
    test::RecordingMonitorView view;
    LoadWebsitesList(input.writeFile(WebsitesFileName), colWebsites, view);
    return 0;
}
