// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/INIFile.h"
#include "settings/PasswordStore.h"
#include "settings/SettingsCatalogue.h"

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

// No secret store: the password goes into the file, as on a machine without one.
class NoPasswordStore : public PasswordStore {
public:
    Result Read(const QString&, QString&) override { return Result::Unavailable; }
    Result Write(const QString&, const QString&) override { return Result::Unavailable; }
};

// A hostile settings file in the application folder: a save's keys after a million others in
// their section (about 37 MB).
QString MillionKeysFile(const QTemporaryDir& dir) {
    qputenv("TARNLIGHT_FOLDER", dir.path().toUtf8());
    Controls controls;
    NoPasswordStore passwords;
    QString errString;
    const QString path = dir.filePath(QStringLiteral("Tarnlight.INI"));
    SaveSettings(path, controls, passwords, errString);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray saved = file.readAll();
    file.close();
    QByteArray junk = "[General]\r\n";
    junk.reserve(38 * 1000 * 1000);
    for (int i = 0; i < 1000 * 1000; ++i)
        junk += "Key" + QByteArray::number(i).rightJustified(7, '0') + "=a value of a longer size\r\n";
    file.open(QIODevice::WriteOnly);
    file.write(junk + saved);
    return path;
}

// Start-up: every setting read from the file.
void BM_LoadSettings_MillionKeys(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = MillionKeysFile(dir);
    state.counters["file MB"] = double(QFile(path).size()) / 1e6;
    NoPasswordStore passwords;
    for (auto _ : state) {
        Controls controls;
        HiddenSettings hidden;
        QString errString;
        benchmark::DoNotOptimize(LoadSettings(path, controls, hidden, passwords, errString));
    }
}
BENCHMARK(BM_LoadSettings_MillionKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

// Closing: every setting stored into the file.
void BM_SaveSettings_MillionKeys(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = MillionKeysFile(dir);
    NoPasswordStore passwords;
    Controls controls;
    for (auto _ : state) {
        QString errString;
        benchmark::DoNotOptimize(SaveSettings(path, controls, passwords, errString));
    }
}
BENCHMARK(BM_SaveSettings_MillionKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
