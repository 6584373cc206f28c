// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of the check cycle as the user waits for it: the real window on the offscreen
// platform, the display filter boxes set, both spot logs on, RBN spots enabled. The new spots of
// a pass are three quarters Sotawatch and one quarter RBN spots, read by the real sources from
// stand-ins on this machine (the SOTA API's list over HTTP, the skimmers' lines over telnet); they
// are filtered, logged, merged into the list, the list is trimmed to its size and redrawn in the
// text box, and the alert-sound decision runs. Sizes: 200 new spots into 1,000, 10,000 and
// 50,000; 500 into 10,000; and passes that bring nothing, of two kinds: a minute after the last
// one, when the SOTA API's epoch is asked and found unchanged ("epoch:1"), and one check period
// after the last one, when nothing is due and the pass asks nothing of the network ("epoch:0"),
// as most passes of the running program are; in both the skimmers sent a beacon line, no spot.
// "bytes per list spot" is the heap the filled list holds, the window's share included.
#include "GuiBenchmarkMain.h"
#include "alerts/SotaApiAlertReader.h"
#include "rbn/RBNConnection.h"
#include "settings/PasswordStore.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "spots/SilentSoundPlayer.h"
#include "spots/SoundPlayer.h"
#include "support/FixedClock.h"
#include "support/MonitorHarness.h"
#include "support/TelnetTestServer.h"
#include "support/TestHttpServer.h"
#include "ui/frmTarnlight.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

class NoPasswords : public PasswordStore {
public:
    Result Read(const QString&, QString&) override { return Result::NotFound; }
    Result Write(const QString&, const QString&) override { return Result::Ok; }
};

const char* const Modes[] = {"CW", "SSB", "FM"};

// The SOTA API as the bench needs it: its newest spots (a list of any length the reader asks
// for), under an epoch that changes with every new batch; no alerts, under an epoch that stays.
class SotaApiStandIn {
public:
    explicit SotaApiStandIn(const FixedClock& clock) {
        m_server.setHandler([this, &clock](const TestHttpServer::Request& request) {
            static const QRegularExpression list(QStringLiteral("^/api/spots/(\\d+)/all/all$"));
            const QString path = QString::fromLatin1(request.pathOnly());
            m_lastAsked[path] = clock.UTCNow();
            if (path == QLatin1String(SotaApiSpotReader::EpochPath))
                return TestHttpServer::Answer::page("epoch-" + QByteArray::number(m_spots.size()));
            if (path == QLatin1String(SotaApiAlertReader::EpochPath))
                return TestHttpServer::Answer::page("alerts-epoch");
            if (const QRegularExpressionMatch match = list.match(path); match.hasMatch())
                return TestHttpServer::Answer::page("[" + m_spots.mid(0, match.captured(1).toInt()).join(',') + "]",
                                                    "application/json");
            return TestHttpServer::Answer::page("[]", "application/json");
        });
    }
    QString url() const { return m_server.url(QString()); }
    qsizetype requestCount() const { return m_server.requests().size(); }
    // The seconds since a path was last asked for; a day when it never was.
    qint64 secondsSinceAsked(const char* path, const QDateTime& utcNow) const {
        const QDateTime asked = m_lastAsked.value(QString::fromLatin1(path));
        return asked.isValid() ? asked.secsTo(utcNow) : 86400;
    }
    // Spots numbered first to first + count - 1 go on the list, newest (highest number) first.
    void post(int first, int count, const QDateTime& utcTime) {
        QList<QByteArray> batch;
        for (int n = first + count - 1; n >= first; --n)
            batch.append(SotaApiSpot(n, "K" + QByteArray::number(n % 50) + "ABC/P", utcTime,
                                     "W6/CT-" + QByteArray::number(n % 400).rightJustified(3, '0'),
                                     "14.06" + QByteArray::number(n % 10), Modes[n % 3]));
        m_spots = batch + m_spots.mid(0, 1000);
    }

private:
    TestHttpServer m_server;
    QList<QByteArray> m_spots;
    QHash<QString, QDateTime> m_lastAsked;
};

// The skimmers' lines of stations numbered first to first + count - 1, heard at the time.
QByteArray SkimmerLines(int first, int count, const QDateTime& utcTime) {
    QByteArray lines;
    const QByteArray z = utcTime.toString(QStringLiteral("hhmm")).toLatin1() + "Z\r\n";
    for (int n = first; n < first + count; ++n) {
        const QByteArray khz = QByteArray::number(14000 + n % 3000) + ".0";
        lines += "DX de EA5XX-#: " + khz.rightJustified(10) + "  " +
                 ("W" + QByteArray::number(n) + "X").leftJustified(15) + "CW    18 dB  22 WPM  CQ      " + z;
    }
    return lines;
}

// A line of the skimmers' stream that is no CQ spot (a beacon), as the stream carries between the
// spots: a pass that brings no new spot still reads what the stream sent, and a stream that stays
// silent for minutes is taken for a stalled one and reconnected.
QByteArray BeaconLine(const QDateTime& utcTime) {
    return "DX de KM3T-2-#:  28263.9  AB8Z/B         CW    15 dB  18 WPM  BEACON  " +
           utcTime.toString(QStringLiteral("hhmm")).toLatin1() + "Z\r\n";
}

// Spots numbered first to first + count - 1, newest (highest number) first, as the list holds them.
SpotCollection makeSpots(int first, int count) {
    SpotCollection spots;
    for (int n = first + count - 1; n >= first; --n) {
        auto spot = std::make_shared<Spot>();
        spot->ID = QStringLiteral("SW%1").arg(n);
        spot->Station = QStringLiteral("K%1ABC/P").arg(n % 50);
        spot->stationBaseCallsign = spot->Station.left(spot->Station.indexOf(u'/'));
        spot->SummitDesignator = QStringLiteral("W6/CT-%1").arg(n % 400, 3, 10, QChar(u'0'));
        spot->SummitName = QStringLiteral("Summit %1").arg(n % 97);
        spot->SummitPoints = static_cast<qint16>(1 + n % 10);
        spot->FrequencyString = QStringLiteral("14.06%1").arg(n % 10);
        spot->FrequencyInMhz = 14.06f + static_cast<float>(n % 10) / 1000;
        spot->BandInMhz = 14;
        spot->ModeString = QString::fromLatin1(Modes[n % 3]);
        spot->Comment = QStringLiteral("QRV now, thanks for the contacts");
        spot->Spotter = QStringLiteral("G4XYZ");
        spot->UTCTime = QStringLiteral("12:34");
        // A second apart, the newest at the start: they grow old one by one, as listed spots do.
        spot->LocalDateAndTime = QDateTime(QDate(2026, 12, 18), QTime(12, 34)).addSecs(n - (first + count - 1));
        spots.Add(spot, spot->ID);
    }
    return spots;
}

// One pass, and what the window's event loop does after it: objects it let go of are deleted.
void Pass(Monitor& monitor) {
    monitor.CheckForSpots();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Kept out of line so that a profile can count the timed passes alone.
[[gnu::noinline]] void TimedPass(Monitor& monitor) {
    Pass(monitor);
}

void BM_CheckCycle(benchmark::State& state) {
    const int listSize = static_cast<int>(state.range(0));
    const int newPerPass = static_cast<int>(state.range(1));
    const int rbnPerPass = newPerPass / 4;
    const bool epochAsked = state.range(2) != 0;
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(12, 34)));
    SotaApiStandIn sotaApi(clock);
    TelnetTestServer rbn;
    QFile settings(folder.path() + QStringLiteral("/Tarnlight.INI"));
    if (!settings.open(QIODevice::WriteOnly))
        return state.SkipWithError("the settings file cannot be written");
    settings.write("[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=Q0QQ\r\nRBNHost=127.0.0.1\r\n"
                   "RBNPort=" +
                   QByteArray::number(rbn.port()) +
                   "\r\nFilterKnownActivators=0\r\nFilterSotawatchMatchingAlert=0\r\n"
                   "[URLTemplates]\r\nSOTAAPI=" +
                   sotaApi.url().toUtf8() +
                   "\r\nRSSFeed=http://127.0.0.1:1/RssFeed\r\nTwitter=http://127.0.0.1:1/search.json\r\n"
                   "SotawatchAlerts=http://127.0.0.1:1/alerts.php\r\n");
    settings.close();
    SilentSoundPlayer player;
    NoPasswords passwords;
    frmTarnlight window(player, passwords);
    Monitor& monitor = window.monitor();
    monitor.FormLoad(QString());
    const RBNConnection& source = monitor.rbnSource();
    // Generous waits: under a profiler a pass over a long list takes seconds.
    constexpr int waitMs = 120000;
    if (!rbn.waitForLogin() || !QTest::qWaitFor([&source] { return source.state().prvRBNLoggedIn; }, waitMs))
        return state.SkipWithError("the RBN source did not log in");
    // The bench runs the passes itself: a tick of the program's own check timer finds a pass in
    // progress and leaves it alone, rather than reading the lines the bench waits for.
    monitor.state().prvCheckInProgress = true;
    Controls& controls = monitor.controls();
    controls.txtMaximumSpotsInList = QString::number(listSize);
    controls.optPlaySoundWhen = 2;
    controls.chkFilterSpotDisplay = 1;
    controls.txtFilterStation = QStringLiteral("K*, W*, G*");
    controls.txtFilterSummitReference = QStringLiteral("W6/*, W7*");
    controls.txtFilterBand = QStringLiteral("7, 14");
    controls.txtFilterMode = QStringLiteral("CW, SSB, FM");
    controls.txtFilterSpotter = QStringLiteral("G*, K*, E*");
    controls.txtFilterPoints = QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    window.show();
    // The list is filled and shown before the timed passes.
    QApplication::processEvents();
    const size_t heapBefore = mallinfo2().uordblks;
    monitor.state().prvColSpots = makeSpots(0, listSize);
    monitor.MaximumSpotsInListLostFocus();
    monitor.CheckForSpots();
    QApplication::processEvents();
    const double bytesPerSpot = (double(mallinfo2().uordblks) - double(heapBefore)) / listSize;

    int next = listSize;
    // A minute on (the SOTA API's epoch is asked again) with the new spots waiting, as the SOTA
    // API's list and as the skimmers' lines.
    const auto hear = [&](const QByteArray& lines) {
        const qint64 waiting = source.sockets().BytesReceived(source.state().prvWinsockIndex);
        rbn.send(lines);
        rbn.flush();
        return QTest::qWaitFor(
            [&] { return source.sockets().BytesReceived(source.state().prvWinsockIndex) >= waiting + lines.size(); },
            waitMs);
    };
    const auto bringNewSpots = [&] {
        clock.advanceSeconds(60);
        const QDateTime now = clock.UTCNow();
        sotaApi.post(next, newPerPass - rbnPerPass, now);
        const QByteArray lines = SkimmerLines(next, rbnPerPass, now);
        next += newPerPass;
        return hear(lines);
    };
    // A pass that brings spots before the timed ones: what the list keeps for the alert decision
    // is made by the first decision, as in the program's first pass after start-up.
    if (!bringNewSpots())
        return state.SkipWithError("the skimmers' lines did not arrive");
    monitor.CheckForSpots();
    QApplication::processEvents();

    // A pass one check period on asks the network only when the SOTA API's spot epoch is due (a
    // minute after it was last asked) or the alerts are (every refresh interval). Where passes
    // with nothing due are timed, such passes (and those close to them) run untimed, and none
    // of the timed ones may ask.
    const qint64 period = monitor.tmrCheckSpots().interval() / 1000;
    const qint64 epochSeconds = monitor.state().prvSOTAAPIEpochIntervalInSeconds;
    const qint64 alertSeconds = controls.txtSOTAAlertsRefreshInterval.value().toLongLong() * 60;
    const auto mayAsk = [&] {
        const QDateTime now = clock.UTCNow();
        return sotaApi.secondsSinceAsked(SotaApiSpotReader::EpochPath, now) >= epochSeconds - period ||
               sotaApi.secondsSinceAsked(SotaApiAlertReader::EpochPath, now) >= alertSeconds - 60 - period;
    };
    qsizetype requestsBefore = sotaApi.requestCount();
    bool timedPassAsked = false;
    for (auto _ : state) {
        state.PauseTiming();
        timedPassAsked = timedPassAsked || sotaApi.requestCount() != requestsBefore;
        if (newPerPass > 0) {
            if (!bringNewSpots())
                return state.SkipWithError("the skimmers' lines did not arrive");
        } else {
            clock.advanceSeconds(epochAsked ? 60 : period);
            while (!epochAsked && mayAsk()) {
                Pass(monitor);
                clock.advanceSeconds(period);
            }
            if (!hear(BeaconLine(clock.UTCNow())))
                return state.SkipWithError("the skimmers' line did not arrive");
        }
        QApplication::processEvents();
        requestsBefore = sotaApi.requestCount();
        state.ResumeTiming();
        TimedPass(monitor);
    }
    if (!epochAsked && (timedPassAsked || sotaApi.requestCount() != requestsBefore))
        state.SkipWithError("a pass with nothing due asked the network");
    if (monitor.state().prvColSpots.Count() != listSize)
        state.SkipWithError("the list did not keep its size");
    state.counters["per list spot"] =
        benchmark::Counter(listSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes per list spot"] = bytesPerSpot;
    monitor.state().prvCheckInProgress = false;
    monitor.FormQueryUnload();
    monitor.FormUnload();
}
BENCHMARK(BM_CheckCycle)
    ->ArgNames({"list", "new", "epoch"})
    ->Args({1000, 200, 1})
    ->Args({10000, 200, 1})
    ->Args({50000, 200, 1})
    ->Args({10000, 500, 1})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 1})
    ->Args({50000, 0, 1})
    ->Args({1000, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({50000, 0, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

TARNLIGHT_GUI_BENCHMARK_MAIN()
