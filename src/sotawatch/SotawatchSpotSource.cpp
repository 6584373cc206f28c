// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotawatchSpotSource.h"

#include "sotawatch/SotaApiSpotReader.h"
#include "sotawatch/SotawatchSpotIntake.h"
#include "util/FetchEpisodes.h"
#include "util/MonitorView.h"

namespace tarnlight {

// Runs the chosen reader for each pass and keeps the newest spot ID from one pass to the next.
// Poll and PollAll both go through read, which hands the pass's lists to GetSotawatchSpots; Poll
// alone also reports success or failure to the episodes and the view.
SotawatchSpotSource::SotawatchSpotSource(const HiddenSettings& settings, const SotaApiReaders& sotaApi,
                                         MonitorView& view, FetchEpisodes& fetchEpisodes)
    : m_settings(settings), m_sotaApi(sotaApi), m_view(view), m_fetchEpisodes(fetchEpisodes) {}

QString SotawatchSpotSource::Name() const {
    switch (m_reader) {
    case SotawatchSource::RSSFeed:
        return QStringLiteral("Sotawatch RSS feed");
    case SotawatchSource::TwitterSearch:
        return QStringLiteral("Twitter search");
    case SotawatchSource::SOTAAPI:
        break;
    }
    return QStringLiteral("SOTA API spots");
}

int SotawatchSpotSource::read(SpotPass& pass, const QString& sinceID, SpotCollection& colNewSpots, QString& errString) {
    m_latestSpotIDReader = m_reader;
    // The state holds references, so changes to the alerts land directly in the collections of the
    // pass.
    SpotIntakeState alerts{pass.objSpotFilter, pass.colTrustedSpotters, pass.colExcludedActivators, pass.colAlerts,
                           pass.colAlertStations};
    return GetSotawatchSpots(m_reader, sinceID, pass.objTestSettings, pass.colKnownActivators, m_settings, m_sotaApi,
                             alerts, m_latestSpotID, colNewSpots, errString);
}

int SotawatchSpotSource::Poll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString) {
    const QString sinceID = m_latestSpotIDReader == m_reader ? m_latestSpotID : QString();
    const int result = read(pass, sinceID, colNewSpots, errString);
    // Only -1 counts as an answer here; -100 and the 0 returned after an exception are both
    // recorded as failures.
    m_fetchEpisodes.Record(Name(), result != -1, FetchFailureReason(result, errString));
    // The label of the reader in use tells whether it answered; a reader no longer in use says nothing.
    for (int other = 0; other < SotawatchSourceOptions; ++other)
        if (static_cast<SotawatchSource>(other) != m_reader)
            m_view.SetControlVisible(NoConnectionLabel(static_cast<SotawatchSource>(other)), false);
    // The label is shown for -100 and hidden for -1. Any other result leaves it unchanged, as it
    // says nothing about the connection.
    if (result == -1 || result == -100)
        m_view.SetControlVisible(NoConnectionLabel(m_reader), result == -100);
    // Item(1) is the first spot that the intake kept. An empty batch leaves the former ID in
    // place.
    if (m_reader == SotawatchSource::TwitterSearch && !colNewSpots.isEmpty())
        m_latestSpotID = colNewSpots.Item(1)->ID;
    return result;
}

int SotawatchSpotSource::PollAll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString) {
    // The empty ID asks for everything, while m_latestSpotID is still handed on to be updated, so
    // the next Poll continues from there.
    return read(pass, QString(), colNewSpots, errString);
}

SotaApiSpotChanges SotawatchSpotSource::TakeSpotChanges() {
    return m_sotaApi.spots.TakeSpotChanges();
}

} // namespace tarnlight
