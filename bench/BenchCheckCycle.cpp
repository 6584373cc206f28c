// One pass of the check cycle that brings 200 new Sotawatch spots into a list of 1000: display
// filtering, the two spot logs, the merge at the front, the trim, the redraw and the alert-sound
// decision.
#include "NullView.h"
#include "settings/PasswordStore.h"
#include "shell/Monitor.h"
#include "shell/MonitorServices.h"
#include "shell/WindowState.h"
#include "spots/SoundPlayer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {
class SilentPlayer : public SoundPlayer {
public:
    bool Play(const QString&, bool, int& result) override {
        result = 0;
        return true;
    }
};

class NoPasswords : public PasswordStore {
public:
    Result Read(const QString&, QString&) override { return Result::NotFound; }
    Result Write(const QString&, const QString&) override { return Result::Ok; }
};

// Hands each read the next batch of new spots.
class BatchServices : public MonitorServices {
public:
    int GetSotawatchSpots(bool, const QString&, const TestSettings&, TextCollection&, SpotIntakeState&, QString&,
                          SpotCollection& colSpots, QString&) override {
        colSpots = next;
        return -1;
    }
    SpotCollection next;
};

SpotCollection makeSpots(int first, int count) {
    static const char* const summits[] = {"W6/CT-001", "G/LD-003", "HB/BE-151", "VK2/HU-093", "JA/NN-001"};
    static const char* const modes[] = {"CW", "SSB", "FM"};
    SpotCollection spots;
    for (int n = first + count - 1; n >= first; --n) {
        auto spot = std::make_shared<Spot>();
        spot->ID = QStringLiteral("ID%1").arg(n);
        spot->Station = QStringLiteral("K%1ABC/P").arg(n % 10);
        spot->stationBaseCallsign = spot->Station.left(5);
        spot->SummitDesignator = QString::fromLatin1(summits[n % 5]);
        spot->SummitName = QStringLiteral("Summit %1").arg(n % 97);
        spot->SummitPoints = static_cast<qint16>(n % 10);
        spot->FrequencyString = QStringLiteral("14.06%1").arg(n % 10);
        spot->FrequencyInMhz = 14.06f;
        spot->BandInMhz = 14;
        spot->ModeString = QString::fromLatin1(modes[n % 3]);
        spot->Comment = QStringLiteral("QRV now, thanks for the contacts");
        spot->Spotter = QStringLiteral("G4XYZ");
        spot->UTCTime = QStringLiteral("12:34");
        spot->LocalDateAndTime = QDateTime(QDate(2026, 12, 18), QTime(12, 34));
        spots.Add(spot, spot->ID);
    }
    return spots;
}

void BM_CheckCycle_200NewSpotsInto1000(benchmark::State& state) {
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    NullView view;
    SilentPlayer player;
    NoPasswords passwords;
    BatchServices services;
    Monitor monitor(view, player, passwords);
    monitor.SetServices(services);
    monitor.controls().chkReverseBeaconSpotsEnabled = 0;
    monitor.controls().txtMaximumSpotsInList = QStringLiteral("1000");
    monitor.controls().optPlaySoundWhen = 2;
    monitor.state().prvColSpots = makeSpots(0, 1000);

    int next = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        services.next = makeSpots(next, 200);
        next += 200;
        state.ResumeTiming();
        monitor.CheckForSpots();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CheckCycle_200NewSpotsInto1000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
