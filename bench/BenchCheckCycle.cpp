// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of the check cycle as the user waits for it: the real window on the offscreen
// platform, the display filter boxes set, both spot logs on, RBN spots enabled. The new spots of
// a pass are three quarters Sotawatch and one quarter RBN spots; they are filtered, logged, merged
// into the list, the list is trimmed to its size and redrawn in the text box, and the alert-sound
// decision runs. Sizes: 200 new spots into 1,000; 500 into 10,000; and passes that bring nothing.
#include "GuiBenchmarkMain.h"
#include "settings/PasswordStore.h"
#include "shell/Monitor.h"
#include "shell/MonitorServices.h"
#include "shell/WindowState.h"
#include "spots/SilentSoundPlayer.h"
#include "spots/SoundPlayer.h"
#include "ui/frmTarnlight.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

class NoPasswords : public PasswordStore {
public:
    Result Read(const QString&, QString&) override { return Result::NotFound; }
    Result Write(const QString&, const QString&) override { return Result::Ok; }
};

// Hands each pass the next batches of new Sotawatch and RBN spots.
class BatchServices : public MonitorServices {
public:
    int GetSotawatchSpots(SotawatchSource, const QString&, const TestSettings&, TextCollection&, SpotIntakeState&,
                          QString&, SpotCollection& colSpots, QString&) override {
        colSpots = std::exchange(sotawatch, SpotCollection());
        return -1;
    }
    int ServiceRBNConnection(const SpotFilter&, const TextCollection&, const TextCollection&, const AlertCollection&,
                             SpotCollection&, SpotCollection& colNewSpots) override {
        colNewSpots = std::exchange(rbn, SpotCollection());
        return -1;
    }
    // The alerts stay as they are: a benchmark never reaches a real host.
    int GetAlertsFromSotaApi(int, int, AlertCollection&, TextCollection&, TextCollection&, QString&) override {
        return -1;
    }
    int GetAlertsFromSotawatchHTMLPage(const QString&, int, int, AlertCollection&, TextCollection&, TextCollection&,
                                       QString&) override {
        return -1;
    }
    SpotCollection sotawatch;
    SpotCollection rbn;
};

// Spots numbered first to first + count - 1, newest (highest number) first.
SpotCollection makeSpots(int first, int count, bool fromRBN) {
    static const char* const modes[] = {"CW", "SSB", "FM"};
    SpotCollection spots;
    for (int n = first + count - 1; n >= first; --n) {
        auto spot = std::make_shared<Spot>();
        spot->ID = QStringLiteral("%1%2").arg(fromRBN ? "RBN" : "SW").arg(n);
        spot->Origin = fromRBN ? SpotOrigin::RBN : SpotOrigin::Sotawatch;
        spot->Station = QStringLiteral("K%1ABC/P").arg(n % 50);
        spot->stationBaseCallsign = spot->Station.left(spot->Station.indexOf(u'/'));
        spot->SummitDesignator = QStringLiteral("W6/CT-%1").arg(n % 400, 3, 10, QChar(u'0'));
        spot->SummitName = QStringLiteral("Summit %1").arg(n % 97);
        spot->SummitPoints = static_cast<qint16>(1 + n % 10);
        spot->FrequencyString = QStringLiteral("14.06%1").arg(n % 10);
        spot->FrequencyInMhz = 14.06f + static_cast<float>(n % 10) / 1000;
        spot->BandInMhz = 14;
        spot->ModeString = QString::fromLatin1(modes[n % 3]);
        spot->Comment = QStringLiteral("QRV now, thanks for the contacts");
        spot->Spotter = fromRBN ? QStringLiteral("G4XYZ-#") : QStringLiteral("G4XYZ");
        spot->UTCTime = QStringLiteral("12:34");
        spot->LocalDateAndTime = QDateTime(QDate(2026, 12, 18), QTime(12, 34));
        spots.Add(spot, spot->ID);
    }
    return spots;
}

// One timed pass, and what the window's event loop does after it: objects it let go of are
// deleted. Kept out of line so that a profile can count it alone.
[[gnu::noinline]] void TimedPass(Monitor& monitor) {
    monitor.CheckForSpots();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_CheckCycle(benchmark::State& state) {
    const int listSize = static_cast<int>(state.range(0));
    const int newPerPass = static_cast<int>(state.range(1));
    const int rbnPerPass = newPerPass / 4;
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    SilentSoundPlayer player;
    NoPasswords passwords;
    BatchServices services;
    frmTarnlight window(player, passwords);
    Monitor& monitor = window.monitor();
    monitor.SetServices(services);
    Controls& controls = monitor.controls();
    controls.txtMaximumSpotsInList = QString::number(listSize);
    controls.optPlaySoundWhen = 2;
    controls.chkReverseBeaconSpotsEnabled = 1;
    controls.chkFilterSpotDisplay = 1;
    controls.txtFilterStation = QStringLiteral("K*, W*, G*");
    controls.txtFilterSummitReference = QStringLiteral("W6/*, W7*");
    controls.txtFilterBand = QStringLiteral("7, 14");
    controls.txtFilterMode = QStringLiteral("CW, SSB, FM");
    controls.txtFilterSpotter = QStringLiteral("G*, K*");
    controls.txtFilterPoints = QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    window.show();
    // The list is filled and shown before the timed passes.
    services.sotawatch = makeSpots(0, listSize, false);
    monitor.CheckForSpots();
    QApplication::processEvents();

    int next = listSize;
    for (auto _ : state) {
        state.PauseTiming();
        services.sotawatch = makeSpots(next, newPerPass - rbnPerPass, false);
        services.rbn = makeSpots(next, rbnPerPass, true);
        next += newPerPass;
        state.ResumeTiming();
        TimedPass(monitor);
    }
    if (monitor.state().prvColSpots.Count() != listSize)
        state.SkipWithError("the list did not keep its size");
    state.counters["per list spot"] =
        benchmark::Counter(listSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckCycle)
    ->ArgNames({"list", "new"})
    ->Args({1000, 200})
    ->Args({10000, 500})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

TARNLIGHT_GUI_BENCHMARK_MAIN()
