// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main function of a benchmark that shows widgets: the offscreen platform (unless another is
// asked for) and a widget application around the benchmarks.
#include <QApplication>
#include <benchmark/benchmark.h>

#define TARNLIGHT_GUI_BENCHMARK_MAIN()                                                                                 \
    int main(int argc, char** argv) {                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
