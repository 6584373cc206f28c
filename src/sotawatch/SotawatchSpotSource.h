// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Controls.h"
#include "sotawatch/SotaApiSpots.h"
#include "sotawatch/SotawatchSpotReader.h"
#include "spots/SpotSource.h"

#include <QString>

namespace tarnlight {

class FetchEpisodes;
class MonitorView;
struct HiddenSettings;

// The Sotawatch spots as one source: the reader the user chose (the SOTA API, the RSS feed or the
// Twitter search), asked each pass for the spots newer than the newest one it gave before, its
// self-spots and trusted chasers' spots changing the alerts (see GetSotawatchSpots). It shows
// whether the reader in use answers in that reader's no-connection label, and logs its failure
// episodes under the reader's name. The addresses, the SOTA API's readers, the view and the
// episodes it is handed must outlive it.
class SotawatchSpotSource : public SpotSource {
public:
    SotawatchSpotSource(const HiddenSettings& settings, const SotaApiReaders& sotaApi, MonitorView& view,
                        FetchEpisodes& fetchEpisodes);

    // The reader the next passes use.
    void UseReader(SotawatchSource reader) { m_reader = reader; }

    QString Name() const override;
    // The spots since the newest ID the reader in use gave; an ID of another reader means nothing
    // to it, so after a change of reader every spot it lists is new. The newest ID is the one the
    // reader gave, whether or not its spot passed the display filter: with a filter that passes
    // nothing, every spot would be read again.
    int Poll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString) override;
    // Every spot the reader in use lists, as at start-up and for Reload Spot List; its status and
    // failures are left to the passes.
    int PollAll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString);
    // The edits and deletions the SOTA API showed since the last call, oldest first.
    SotaApiSpotChanges TakeSpotChanges();

    const QString& LatestSpotID() const { return m_latestSpotID; }

private:
    int read(SpotPass& pass, const QString& sinceID, SpotCollection& colNewSpots, QString& errString);

    const HiddenSettings& m_settings;
    SotaApiReaders m_sotaApi;
    MonitorView& m_view;
    FetchEpisodes& m_fetchEpisodes;
    SotawatchSource m_reader = SotawatchSource::SOTAAPI;
    QString m_latestSpotID;
    // The reader that gave m_latestSpotID.
    SotawatchSource m_latestSpotIDReader = SotawatchSource::SOTAAPI;
};

} // namespace tarnlight
