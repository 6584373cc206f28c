// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Collection.h"

#include <QDateTime>
#include <QString>

namespace tarnlight {

// When the gateway last posted a spot of each station (by base callsign), for the minimum interval
// between two posts of one station. The times are kept in "GatewaySendTimes.txt" in the application
// folder, so that the interval holds across a restart and a crash: one line per station,
// "<base callsign>|<UTC time as yyyy-MM-ddTHH:mm:ssZ>". A dry run's would-be posts count for the
// interval as well, but in memory only: they never hold back a real post.
class GatewaySendTimes {
public:
    static constexpr const char* FileName = "GatewaySendTimes.txt";

    // Reads the file as far as it is good: lines that are not a callsign and such a time (an empty
    // or cut line) and times later than now are left out; a missing file holds no times. Replaces
    // what was held.
    void Load();

    // The local time of the station's last post, invalid when there is none; in a dry run the
    // later of its last post and its last would-be post.
    QDateTime LastSent(const QString& baseCallsign, bool dryRun) const;

    // Notes a post of the station at the local time (a would-be post in a dry run), drops the times
    // more than keepSeconds before it, and, for a real post, rewrites the file whole in one step.
    void Record(const QString& baseCallsign, const QDateTime& when, qint64 keepSeconds, bool dryRun);

    int Count() const { return m_sent.Count(); }

private:
    Collection<QDateTime> m_sent;
    Collection<QDateTime> m_wouldHaveSent;
};

} // namespace tarnlight
