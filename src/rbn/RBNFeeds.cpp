// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNFeeds.h"

#include "settings/HiddenSettings.h"

namespace tarnlight {

namespace {
QString HostOf(const RBNSourceSettings& feed) {
    const QString host = feed.host.trimmed();
    return host.isEmpty() ? DefaultRBNHost : host;
}
} // namespace

RBNSourceSettings DigitalRBNFeedSettings(const RBNSourceSettings& cw, int digitalPort, bool ticked) {
    RBNSourceSettings digital = cw;
    digital.name = QStringLiteral("Reverse Beacon Network (FT8/FT4)");
    digital.logName = QStringLiteral("RBN FT8/FT4 feed:");
    digital.port = digitalPort;
    digital.enabled = ticked;
    digital.noConnectionLabel = QStringLiteral("lblNoConnectionToRBNDigital");
    digital.noConnectionText = QStringLiteral("No Connection to Reverse Beacon Network (FT8/FT4)");
    // Reload Spot List follows the CW feed alone: a second feed that is down keeps it from nobody.
    digital.reloadButton.clear();
    digital.origin = SpotOrigin::RBNDigital;
    return digital;
}

bool ReadTheSameStream(const RBNSourceSettings& a, const RBNSourceSettings& b) {
    return a.port == b.port && HostOf(a).compare(HostOf(b), Qt::CaseInsensitive) == 0;
}

} // namespace tarnlight
