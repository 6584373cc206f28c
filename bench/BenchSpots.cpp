// SPDX-License-Identifier: GPL-3.0-or-later
// The spot list text, the delimited log line and the display filter on a full list of spots.
#include "spots/SpotFilter.h"
#include "spots/SpotList.h"
#include "util/DateHelpers.h"

#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

// The number of spots in every benchmark here except the one for the date, which formats a single
// moment.
constexpr int ListSize = 1000;

// Derives every varying field from i, so each run gets the same spots.
SpotCollection MakeSpots() {
    const QStringList modes{"CW", "SSB", "FM"};
    SpotCollection spots;
    for (int i = 0; i < ListSize; ++i) {
        auto spot = std::make_shared<Spot>();
        // The serial appears twice, first padded to six digits, so ids are distinct: i = 37 gives
        // 20261218000037W6A37K6XYZ.
        spot->ID = QStringLiteral("20261218%1W6A%2K6XYZ").arg(i, 6, 10, QChar(u'0')).arg(i);
        spot->UTCTime = QStringLiteral("12:34");
        // The brackets are needed, as + binds tighter than ?: and the number would otherwise join
        // only VE3B.
        spot->Station = (i % 2 ? QStringLiteral("W6A") : QStringLiteral("VE3B")) + QString::number(i % 97);
        spot->SummitDesignator = QStringLiteral("W6/CT-%1").arg(i % 300, 3, 10, QChar(u'0'));
        spot->SummitName = QStringLiteral("Summit number %1 of the range").arg(i);
        spot->SummitPoints = static_cast<qint16>(1 + i % 10);
        spot->FrequencyString = i % 3 ? QStringLiteral("14.062") : QStringLiteral("7.0325");
        // Uses the same test as the frequency text above, so that the two agree. As the mode also
        // follows i % 3, the CW spots are those on 7 MHz.
        spot->BandInMhz = i % 3 ? 14 : 7;
        spot->ModeString = modes[i % 3];
        spot->OperatorName = QStringLiteral("Operator");
        spot->Comment = QStringLiteral("QRV now, calling CQ on the hour, 5 W to a wire");
        spot->Spotter = QStringLiteral("K6XYZ");
        // Spots lie 37 seconds apart, the last at 10:16:03, so all have different times on one
        // day.
        spot->LocalDateAndTime = QDateTime(QDate(2026, 12, 18), QTime(0, 0)).addSecs(37 * i);
        AddSpotToCollection(spot, spots);
    }
    return spots;
}

void BM_BuildSpotListText(benchmark::State& state) {
    const SpotCollection spots = MakeSpots();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSpotListText(spots));
}
BENCHMARK(BM_BuildSpotListText)->Unit(benchmark::kMillisecond);

// The list text of a list whose lines were all built for the text before.
void BM_SpotListTextKeptLines(benchmark::State& state) {
    const SpotCollection spots = MakeSpots();
    SpotListText listText;
    // An untimed first call, without which the first round would include building the lines.
    listText.Lines(spots);
    for (auto _ : state)
        benchmark::DoNotOptimize(listText.Lines(spots));
}
BENCHMARK(BM_SpotListTextKeptLines)->Unit(benchmark::kMillisecond);

// The comma log line of every spot: each has a time of its own.
void BM_SpotToDelimitedText(benchmark::State& state) {
    const SpotCollection spots = MakeSpots();
    // Made once, so that creating the separator is not timed.
    const QString comma = QStringLiteral(",");
    for (auto _ : state) {
        for (const SpotPtr& spot : spots)
            benchmark::DoNotOptimize(SpotToDelimitedText(spot, comma));
    }
}
BENCHMARK(BM_SpotToDelimitedText)->Unit(benchmark::kMillisecond);

void BM_FormatGeneralDate(benchmark::State& state) {
    const QDateTime moment(QDate(2026, 12, 18), QTime(13, 4, 5));
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatGeneralDate(moment));
}
BENCHMARK(BM_FormatGeneralDate);

// Fills all six text boxes. Every spot has a station, summit, band and spotter that fit the values
// named, so the mode and points boxes tell the spots apart: FM and odd points are not named. Of
// the 1,000 spots, 334 have both a named mode and named points.
void BM_GetFilteredSpotsAllSixBoxes(benchmark::State& state) {
    const SpotCollection spots = MakeSpots();
    SpotFilter filter;
    filter.Station = QStringLiteral("W6*, VE3*, K6ABC");
    filter.SummitReference = QStringLiteral("W6/CT*");
    filter.Band = QStringLiteral("7, 14");
    filter.mode = QStringLiteral("CW, SSB");
    filter.Spotter = QStringLiteral("K6*");
    filter.Points = QStringLiteral("2, 4, 6, 8, 10");
    filter.NoSpotSourceFiltering = true;
    SpotCollection filtered;
    for (auto _ : state) {
        filter.GetFilteredSpots(spots, filtered);
        benchmark::DoNotOptimize(filtered.Count());
    }
}
BENCHMARK(BM_GetFilteredSpotsAllSixBoxes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
