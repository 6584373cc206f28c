// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/INIFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {
// A settings file whose key lies after many short lines, as a hand edit gone wrong or a file
// filled with junk leaves it. Start-up reads such a file key by key, so each read has to stay
// cheap per line.
QString ManyLinesFile(const QTemporaryDir& dir, int lines) {
    const QString path = dir.filePath(QStringLiteral("Tarnlight.INI"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[General]\r\n");
    for (int i = 0; i < lines; ++i)
        file.write("junk line\r\n");
    file.write("FilterStation=W6*\r\n");
    return path;
}

void BM_ReadINIValue_AfterManyShortLines(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = ManyLinesFile(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadINIValue(path, QStringLiteral("General"), QStringLiteral("FilterStation")));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadINIValue_AfterManyShortLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteINIValue_AfterManyShortLines(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = ManyLinesFile(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WriteINIValue(path, QStringLiteral("General"), QStringLiteral("FilterStation"), QStringLiteral("VE*")));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteINIValue_AfterManyShortLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
