// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/FetchEpisodes.h"

#include "util/EventLog.h"

#include <algorithm>

namespace tarnlight {

void FetchEpisodes::Record(const QString& source, bool failed, const QString& reason) {
    // Only a change of state goes on: of four fetches that fail, fail, work and work, the first
    // and third log a line and the others return here. A source not yet recorded counts as
    // working, so its first good fetch logs nothing.
    if (failed == IsFailing(source))
        return;
    if (failed) {
        m_failing.insert(source);
        WriteToEventLog(QString(), source + QStringLiteral(" - Fetching failed") +
                                       (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) +
                                       QStringLiteral("; further failures are not logged until a fetch works again."));
    } else {
        m_failing.remove(source);
        WriteToEventLog(QString(), source + QStringLiteral(" - Fetching works again."));
    }
}

QStringList FetchEpisodes::FailingSources() const {
    QStringList sources(m_failing.cbegin(), m_failing.cend());
    // QSet keeps no fixed order, so without the sort the same sources could come out differently
    // each time.
    std::sort(sources.begin(), sources.end());
    return sources;
}

QString FetchFailureReason(int result, const QString& errString) {
    return QStringLiteral("result %1").arg(result) +
           (errString.isEmpty() ? QString() : QStringLiteral(", ") + errString);
}

} // namespace tarnlight
