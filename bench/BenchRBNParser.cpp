// SPDX-License-Identifier: GPL-3.0-or-later
// Reading RBN spot lines: 10,000 lines as the cluster sends them, a few percent from activators
// with an alert now. Over the same text: only finding the lines, cutting each line's fields with a
// regular expression, and the full parser with a gateway's filters and with every CQ spot kept.
// Compare them in interleaved rounds: --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true.
#include "alerts/SOTAAlert.h"
#include "rbn/ReverseBeaconSpots.h"
#include "spots/SpotFilter.h"
#include "util/Clock.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace tarnlight;

namespace {

constexpr int LineCount = 10000;
// One line in this many is from one of the activators with an alert now, each heard by many
// skimmers on its own frequency, give or take 100 Hz.
constexpr int AlertedStations = 10;
constexpr int AlertedEvery = 30;

QString Callsign(const char* prefix, int n) {
    return QString::fromLatin1(prefix) + QString::number(n % 10) + QChar(u'A' + n % 26) + QChar(u'A' + (n / 26) % 26) +
           QChar(u'A' + (n / 676) % 26);
}

QString Line(int i) {
    static const char* prefixes[] = {"G", "DL", "K", "W", "EA", "OK", "SP", "JA", "VK", "F"};
    const bool alerted = i % AlertedEvery == 0;
    const int activator = (i / AlertedEvery) % AlertedStations;
    const QString station =
        alerted ? Callsign("M", activator) + QStringLiteral("/P") : Callsign(prefixes[i % 10], i * 7);
    const QString spotter =
        Callsign(prefixes[(i / 3) % 10], i % 97) + (i % 11 ? QStringLiteral("-#") : QStringLiteral("-2-#"));
    static const int bands[] = {1820, 3520, 7010, 10110, 14020, 18070, 21020, 24890, 28020};
    const double kHz = alerted ? bands[activator % 9] + 32 + (i % 3 - 1) / 10.0 : bands[i % 9] + (i * 37 % 600) / 10.0;
    const QString type = i % 17 == 0 ? QStringLiteral("BEACON") : QStringLiteral("CQ");
    return QStringLiteral("DX de %1:").arg(spotter).leftJustified(16) + QString::number(kHz, 'f', 1).rightJustified(8) +
           QStringLiteral("  ") + station.leftJustified(15) + QStringLiteral("CW    ") +
           QString::number(3 + i % 40).rightJustified(2) + QStringLiteral(" dB  ") +
           QString::number(12 + i % 25).rightJustified(2) + QStringLiteral(" WPM  ") + type.leftJustified(8) +
           QStringLiteral("%1Z\r\n").arg(i % 24 * 100 + i % 60, 4, 10, QChar(u'0'));
}

const QString& Text() {
    static const QString text = [] {
        QString all;
        for (int i = 0; i < LineCount; ++i)
            all += Line(i);
        return all;
    }();
    return text;
}

// The text as the socket delivers it, one byte per character.
const QByteArray& Bytes() {
    static const QByteArray bytes = Text().toLatin1();
    return bytes;
}

const QStringList& Lines() {
    static const QStringList lines = Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

struct Alerts {
    AlertCollection alerts;
    TextCollection stations;
    Alerts() {
        for (int n = 0; n < AlertedStations; ++n) {
            auto alert = std::make_shared<SOTAAlert>();
            alert->Station = Callsign("M", n) + QStringLiteral("/P");
            alert->stationBaseCallsign = Callsign("M", n);
            alert->SummitDesignator = QStringLiteral("G/LD-%1").arg(n, 3, 10, QChar(u'0'));
            alert->SetUTCAlertDateAndTime(tarnlight::clock().UTCNow());
            alert->AlertKey = alert->ID = QString::number(n);
            alerts.Add(alert, alert->ID);
            stations.Add(alert->stationBaseCallsign, alert->stationBaseCallsign);
        }
    }
};

void BM_SplitLinesWithMemchr(benchmark::State& state) {
    const QByteArray& bytes = Bytes();
    for (auto _ : state) {
        qsizetype lines = 0;
        const char* at = bytes.constData();
        const char* end = at + bytes.size();
        while (const void* lineEnd = std::memchr(at, '\n', end - at)) {
            benchmark::DoNotOptimize(QByteArrayView(at, static_cast<const char*>(lineEnd) - at));
            at = static_cast<const char*>(lineEnd) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_SplitLinesWithMemchr)->Unit(benchmark::kMicrosecond);

void BM_FieldsWithRegularExpression(benchmark::State& state) {
    static const QRegularExpression line(
        QStringLiteral(R"(^DX de (\S+?)-(?:\d+-)?#:\s+(\d+\.\d+)\s+(\S+)\s+(\S+)\s+(-?\d+) dB\s+(\d+) (?:WPM|BPS)\s+)"
                       R"((.+?)\s+(\d{4})Z)"));
    for (auto _ : state) {
        for (const QString& text : Lines()) {
            const QRegularExpressionMatch match = line.match(text);
            for (int field = 1; field <= 8; ++field)
                benchmark::DoNotOptimize(match.captured(field));
        }
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_FieldsWithRegularExpression)->Unit(benchmark::kMicrosecond);

// The full parser over the text with the filters given, each round with an empty duplicate
// window; the counters give the spots kept and the time per kept spot.
void RunParser(benchmark::State& state, const SpotFilter& filter) {
    static const Alerts alerts;
    const TextCollection known;
    int accepted = 0;
    for (auto _ : state) {
        SpotCollection recent;
        SpotCollection spots;
        qint32 raw = 0;
        QString errString;
        ParseReverseBeaconSpots(Bytes(), filter, known, alerts.stations, alerts.alerts, recent, spots, raw, errString);
        accepted = spots.Count();
    }
    state.counters["accepted"] = accepted;
    state.counters["per kept spot"] = benchmark::Counter(double(accepted) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * LineCount);
}

// Repeats within ten minutes dropped; alerts matched within two hours.
SpotFilter DuplicatesDropped() {
    SpotFilter filter;
    filter.FilterDuplicateSpots = true;
    filter.DuplicateSpotFilteringPeriod = 10;
    filter.MaxMinutesBeforeAlertTime = 120;
    filter.MaxMinutesAfterAlertTime = 120;
    return filter;
}

// A gateway's filters, the default: CQ spots of alerted activators only.
void BM_ParseReverseBeaconSpotsGatewayFilters(benchmark::State& state) {
    SpotFilter filter = DuplicatesDropped();
    filter.FilterSotawatchMatchingAlert = true;
    RunParser(state, filter);
}
BENCHMARK(BM_ParseReverseBeaconSpotsGatewayFilters)->Unit(benchmark::kMicrosecond);

// What a user who wants every CQ spot sets: no alert match, no known-activator filter.
void BM_ParseReverseBeaconSpotsEveryCQSpot(benchmark::State& state) {
    RunParser(state, DuplicatesDropped());
}
BENCHMARK(BM_ParseReverseBeaconSpotsEveryCQSpot)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The parser logs every alert-matched spot to the event log of the application folder.
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    // The texts are made before any round, so that an instruction count of a benchmark
    // (valgrind --tool=callgrind --toggle-collect='*BM_...*') is that of its rounds alone.
    Lines();
    Bytes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
