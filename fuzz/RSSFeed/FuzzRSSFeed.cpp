// SPDX-License-Identifier: GPL-3.0-or-later
// An RSS spot feed of any content, read as a fetched feed is: all of it, then again since the
// newest spot it gave, keyed by ID or by station and frequency, with and without an age limit.
#include "sotawatch/RSSFeedReader.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString feed = input.text();
    const bool keyByFrequency = size % 2 == 0;
    const int maxAgeMinutes = size % 3 == 0 ? 60 : 0;
    QString latestSpotID;
    SpotCollection spots;
    ReadRSSFeedText(feed, QString(), keyByFrequency, maxAgeMinutes, latestSpotID, spots);
    SpotCollection newer;
    QString newest;
    ReadRSSFeedText(feed, latestSpotID, keyByFrequency, maxAgeMinutes, newest, newer);
    return 0;
}
