// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ConnectionWarnings.h"

namespace tarnlight {

// Builds the fixed table of warnings on the first call and hands out the same list on every later
// one, so callers may keep the reference, or pointers to its entries, while the program runs.
const QList<ConnectionWarning>& ConnectionWarnings() {
    // Starts with a blank because it is appended to a text ending in a comma: "...spots in use,"
    // and " did not answer..." make one sentence.
    static const QString unanswered = QStringLiteral(
        " did not answer at the last check: the list keeps the spots read before. This goes when it answers again.");
    // The second text of an entry has to read on after "No Connection to ", as caption() joins
    // them. The last three entries spell out their whole meaning, since their retries differ from
    // the shared ending.
    static const QList<ConnectionWarning> warnings = {
        {QStringLiteral("lblNoConnectionToSOTAAPI"), QStringLiteral("SOTA API"),
         QStringLiteral("The SOTA API, the source of Sotawatch spots in use,") + unanswered},
        {QStringLiteral("lblNoConnectionToRSSFeed"), QStringLiteral("SOTA RSS Feed"),
         QStringLiteral("The SOTA RSS feed, the source of Sotawatch spots in use,") + unanswered},
        {QStringLiteral("lblNoConnectionToTwitter"), QStringLiteral("Twitter"),
         QStringLiteral("The Twitter search, the source of Sotawatch spots in use,") + unanswered},
        {QStringLiteral("lblNoSotawatchConnection"), QStringLiteral("Sotawatch"),
         QStringLiteral("The Sotawatch alerts could not be read; they are asked for again at the next check.")},
        {QStringLiteral("lblNoConnectionToRBN"), QStringLiteral("Reverse Beacon Network"),
         QStringLiteral("The Reverse Beacon Network cannot be reached or did not take the login; it is tried again "
                        "at the time shown, after a longer wait each time it fails (at most five minutes).")},
        {QStringLiteral("lblNoConnectionToRBNDigital"), QStringLiteral("Reverse Beacon Network (FT8/FT4)"),
         QStringLiteral("The Reverse Beacon Network's FT8/FT4 feed cannot be reached or did not take the login; it "
                        "is tried again at the time shown, after a longer wait each time it fails (at most five "
                        "minutes).")},
    };
    return warnings;
}

} // namespace tarnlight
