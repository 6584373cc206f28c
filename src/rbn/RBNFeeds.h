// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rbn/RBNConnection.h"

namespace tarnlight {

// The RBN's FT8/FT4 feed as a second RBN source: the CW feed's host, callsign and timeouts, its own
// port, name, event-log lines, label and spot origin; on while its box is ticked.
RBNSourceSettings DigitalRBNFeedSettings(const RBNSourceSettings& cw, int digitalPort, bool ticked);

// Whether two feeds would read one stream: the same host, in any case (a blank one being the
// built-in host), and the same port.
bool ReadTheSameStream(const RBNSourceSettings& a, const RBNSourceSettings& b);

} // namespace tarnlight
