// SPDX-License-Identifier: GPL-3.0-or-later
// The gateway's decision for a batch of 50 alert-matched RBN spots against 200 recent Sotawatch
// spots, each new spot finding its duplicate at the end of the walk: the walk itself, the event
// log lines and the gateway spot log entries, and no post.
#include "gateway/GatewayDecisions.h"
#include "gateway/GatewayProcessing.h"
#include "gateway/GatewaySendTimes.h"
#include "gateway/RSSDupeCheckSpotSource.h"
#include "gateway/SpotliteSubmitter.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "spots/SilentSoundPlayer.h"
#include "spots/SoundPlayer.h"
#include "util/Clock.h"
#include "util/RadioHelpers.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {
SpotPtr makeSpot(int n, bool rbn, const QDateTime& when) {
    auto spot = std::make_shared<Spot>();
    spot->Station = QStringLiteral("G%1ABC").arg(n);
    spot->stationBaseCallsign = GetBaseCallsign(spot->Station);
    spot->FrequencyInMhz = 14.062f;
    spot->BandInMhz = 14;
    spot->SpotKey = MakeSpotKey(spot->stationBaseCallsign, spot->FrequencyInMhz);
    spot->ID = (rbn ? QStringLiteral("R") : QStringLiteral("S")) + QString::number(n);
    spot->ModeString = QStringLiteral("CW");
    spot->SummitDesignator = QStringLiteral("G/LD-001");
    spot->LocalDateAndTime = when;
    spot->Origin = rbn ? SpotOrigin::RBN : SpotOrigin::Sotawatch;
    spot->IsMatchedToAlert = rbn;
    spot->SpotTypeString = rbn ? QStringLiteral("CQ") : QString();
    return spot;
}

void BM_GatewayBatchOfDuplicates(benchmark::State& state) {
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    const QDateTime now = tarnlight::clock().LocalNow();
    SpotCollection current;
    // The station of new spot n is spotted at position 150 + n of 200: every walk goes deep.
    for (int i = 0; i < 200; ++i)
        current.Add(makeSpot(i >= 150 ? i - 150 : 1000 + i, false, now), QString::number(i));
    SpotCollection batch;
    for (int n = 0; n < 50; ++n)
        batch.Add(makeSpot(n, true, now), QString::number(n));

    Controls controls;
    controls.chkRBNSendAllSpotsToSotawatch = 1;
    controls.txtSotawatchLogin = QStringLiteral("G4XYZ");
    controls.txtSotawatchPassword = QStringLiteral("pw");
    HiddenSettings settings;
    SpotliteSubmitter submitter(settings);
    RSSDupeCheckSpotSource rss(settings);
    SilentSoundPlayer sound;
    TextCollection excluded;
    GatewaySendTimes sendTimes;
    GatewayDecisionLog decisions;
    const bool closing = false;
    GatewayContext context{controls, excluded, current, sendTimes, 5, closing, submitter, rss, sound, decisions};
    QString errString;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PerformGatewayProcessing(context, batch, 30, 0, 15, QString(), false, false, errString));
    state.SetItemsProcessed(state.iterations() * batch.Count());
}
BENCHMARK(BM_GatewayBatchOfDuplicates)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
