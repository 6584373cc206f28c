// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace tarnlight {

// Whether the fetches of each source are failing. A run of failed fetches of one source is one
// failure episode: its first failure writes one event-log line with the reason, the later ones
// none, and the first fetch that works again ends it with one line that says so. A status label
// can follow IsFailing.
class FetchEpisodes {
public:
    // Records how a fetch of the source ended; the reason says why it failed.
    void Record(const QString& source, bool failed, const QString& reason = QString());

    bool IsFailing(const QString& source) const { return m_failing.contains(source); }
    // The sources whose last fetch failed, sorted.
    QStringList FailingSources() const;

private:
    QSet<QString> m_failing;
};

// The reason a fetch failed, for Record: its result, and the failure's text when there is one.
QString FetchFailureReason(int result, const QString& errString);

} // namespace tarnlight
