// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/RadioHelpers.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <iterator>
#include <vector>

using namespace tarnlight;

namespace {
// A few thousand callsigns as feeds and the cluster write them: plain calls, portable and mobile
// suffixes, country prefixes, brackets and pairs of operators.
QStringList Callsigns() {
    // 20 prefixes, 13 shapes and 12 serials for each pair give 3,120 callsigns.
    static const char* const prefixes[] = {"G",   "M0",  "2E0", "K",   "W1", "N7",  "VE3", "DL",  "EA8", "OE5",
                                           "HB9", "VK2", "ZL1", "JA1", "F",  "ON4", "OK1", "SP9", "S5",  "LA"};
    static const char* const shapes[] = {"%1%2",        "%1%2/P",       "%1%2/M",         "EA8/%1%2", "%1%2/QRP",
                                         "DL/%1%2/P",   "%1%2 & G4XYZ", "%1%2 AND M0ABC", "[%1%2]",   "%1%2/K2DEF",
                                         "%1%2&2E0XYZ", "%1%2/ABCD",    "%1%2/7"};
    QStringList calls;
    int serial = 0;
    for (const char* prefix : prefixes) {
        for (const char* shape : shapes) {
            for (int i = 0; i < 12; ++i, ++serial) {
                // Writes the serial in base 26 with the first letter changing fastest: 0 gives
                // AAA, 27 gives BBA and the last, 3,119, gives ZPE. Suffixes would repeat only
                // after 17,576, so no two calls share one. The first letter is made a QString so
                // that + joins text.
                const QString suffix = QString(QChar(u'A' + serial % 26)) + QChar(u'A' + (serial / 26) % 26) +
                                       QChar(u'A' + (serial / 676) % 26);
                // The two-argument form of arg fills both markers in one pass.
                calls << QString::fromLatin1(shape).arg(QString::fromLatin1(prefix), suffix);
            }
        }
    }
    return calls;
}

// Walks through 18 base frequencies in MHz while adding 0 to 0.096 in steps of 0.001. As 18 and 97
// share no factor, a pairing comes back only after 1,746 values, so neighbouring lookups differ in
// band and offset.
std::vector<float> Frequencies() {
    static const float bases[] = {0.1375f, 1.843f, 3.55f,  5.3585f, 7.032f, 10.118f, 14.062f, 18.085f, 21.285f,
                                  24.905f, 28.42f, 50.15f, 70.2f,   144.3f, 222.1f,  432.2f,  1296.2f, 10368.1f};
    std::vector<float> frequencies;
    for (int i = 0; i < 4000; ++i)
        frequencies.push_back(bases[i % std::size(bases)] + 0.001f * float(i % 97));
    return frequencies;
}

void BM_GetBaseCallsign(benchmark::State& state) {
    const QStringList calls = Callsigns();
    for (auto _ : state) {
        for (const QString& call : calls) {
            // Declared inside the loop so that each call starts with a null string, as a first
            // call would.
            QString second;
            benchmark::DoNotOptimize(GetBaseCallsign(call, second));
            benchmark::DoNotOptimize(second);
        }
    }
    // Makes the report give callsigns per second; the time column is still that of one pass over
    // the whole list.
    state.SetItemsProcessed(state.iterations() * calls.size());
}
BENCHMARK(BM_GetBaseCallsign);

void BM_GetBandFromFrequency(benchmark::State& state) {
    const std::vector<float> frequencies = Frequencies();
    for (auto _ : state) {
        for (const float mhz : frequencies)
            benchmark::DoNotOptimize(GetBandFromFrequency(mhz));
    }
    // The cast keeps the product signed, as size() is unsigned.
    state.SetItemsProcessed(state.iterations() * qint64(frequencies.size()));
}
BENCHMARK(BM_GetBandFromFrequency);
} // namespace

BENCHMARK_MAIN();
