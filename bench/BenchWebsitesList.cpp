// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the Information tab's websites list: the bundled file, and a file of 10,000 entries in
// one section (only the first 100 numbers of each section are used, but the whole file is read).
// Following a link of the spot list: the token and the page of a double-clicked word in a list of
// 1000 lines.
#include "NullView.h"
#include "info/SpotListLinks.h"
#include "info/WebsitesList.h"
#include "settings/HiddenSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

QString writeWebsites(const QTemporaryDir& dir, int entries) {
    QByteArray text = "[General]\r\n";
    for (int n = 1; n <= entries; ++n)
        text += QByteArray::number(n) + "Title=Page " + QByteArray::number(n) + "\r\n" + QByteArray::number(n) +
                "URL=https://example.org/" + QByteArray::number(n) + "\r\n";
    text += "[MySites]\r\n1Title=Mine\r\n1URL=https://example.org/mine\r\n";
    const QString path = dir.filePath(QStringLiteral("SOTAWebsites.INI"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void BM_LoadWebsitesList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeWebsites(dir, static_cast<int>(state.range(0)));
    NullView view;
    WebsiteCollection websites;
    for (auto _ : state) {
        LoadWebsitesList(path, websites, view);
        benchmark::DoNotOptimize(websites.Count());
    }
}
BENCHMARK(BM_LoadWebsitesList)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SpotListLink(benchmark::State& state) {
    QString text;
    for (int n = 0; n < 1000; ++n)
        text += QStringLiteral("  1204Z     G4ABC/P    G/LD-001    Scafell Pike   10  14.062  CW  [M0XYZ]\n");
    const int start = static_cast<int>(text.size()) - 49; // "LD" of the last line's summit reference
    for (auto _ : state) {
        const QString token = SpotListToken(QStringLiteral("LD"), start, text);
        benchmark::DoNotOptimize(SpotListTokenURL(token, DefaultURLSummitPage, DefaultURLCallsignLookup));
    }
}
BENCHMARK(BM_SpotListLink)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
