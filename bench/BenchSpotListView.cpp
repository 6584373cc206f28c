// SPDX-License-Identifier: GPL-3.0-or-later
// The spot list box taking the list after a pass (new lines at the top, as many old lines cut at
// the bottom) and drawing it on the offscreen platform: the list view of its own against the
// stock read-only text box given the whole text, for comparison; the view given all the lines,
// and given only the change, as the window gives a pass. Sizes: 200 new lines in 1,000,
// 500 in 10,000, and for the change also 200 in 50,000. And the view scrolled by a line, which
// draws the lines it showed before. And the laying out of one long line that needs full text
// layout, at three lengths.
#include "GuiBenchmarkMain.h"
#include "spots/SpotList.h"
#include "ui/LineGlyphs.h"
#include "ui/SpotListView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

// A list line of the usual width for spot number n.
QString ListLine(int n) {
    return QStringLiteral("  12:34    K%1ABC/P   W6/CT-%2                       Summit %3  %4  14.062     CW      "
                          "Operator  QRV now, thanks for the contacts                               [G4XYZ]")
        .arg(n % 50)
        .arg(n % 400, 3, 10, QChar(u'0'))
        .arg(n)
        .arg(n % 10);
}

// The list's lines with those of spots first down to first - count + 1, newest first. As the
// window's list keeps the line of each listed spot, a spot's line is the same text every time.
QStringList ListLines(int first, int count) {
    static QHash<int, QString> kept;
    QStringList lines = SpotListHeader().split(QStringLiteral("\r\n")).mid(0, 3);
    for (int n = first; n > first - count; --n) {
        QString& line = kept[n];
        if (line.isNull())
            line = ListLine(n);
        lines.append(line);
    }
    return lines;
}

// Shows a box as the window shows the list, and gives each pass's lines to it with `show`.
template <typename Box, typename Show> void RunPasses(benchmark::State& state, Show show) {
    const int lines = static_cast<int>(state.range(0));
    const int fresh = static_cast<int>(state.range(1));
    Box box;
    box.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box.resize(1200, 600);
    box.show();
    int newest = lines;
    show(box, ListLines(newest, lines));
    QApplication::processEvents();
    // Kept out of the loop, so that letting go of the pass before is not timed.
    QStringList shown;
    for (auto _ : state) {
        state.PauseTiming();
        newest += fresh;
        shown = ListLines(newest, lines);
        state.ResumeTiming();
        show(box, shown);
        QApplication::processEvents();
    }
}

void BM_TextBoxReplaced(benchmark::State& state) {
    RunPasses<QPlainTextEdit>(state, [](QPlainTextEdit& box, const QStringList& lines) {
        box.setReadOnly(true);
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setPlainText(lines.join(u'\n'));
    });
}

void BM_SpotListView(benchmark::State& state) {
    RunPasses<SpotListView>(state, [](SpotListView& view, const QStringList& lines) { view.setLines(lines); });
}

void BM_SpotListViewSpliced(benchmark::State& state) {
    const int fresh = static_cast<int>(state.range(1));
    RunPasses<SpotListView>(state, [fresh](SpotListView& view, const QStringList& lines) {
        if (view.lineCount() != lines.size()) {
            view.setLines(lines);
            return;
        }
        // The pass's new lines go in under the heading, and as many go at the bottom.
        view.spliceLines({{3, 0, lines.mid(3, fresh), {}}, {int(lines.size()), fresh, {}, {}}});
    });
}

void BM_SpotListViewScrolledByALine(benchmark::State& state) {
    SpotListView view;
    view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view.resize(1200, 600);
    view.show();
    view.setLines(ListLines(1000, 1000));
    QApplication::processEvents();
    QScrollBar* scroll = view.verticalScrollBar();
    int step = 1;
    for (auto _ : state) {
        if (scroll->value() + step < 0 || scroll->value() + step > scroll->maximum())
            step = -step;
        scroll->setValue(scroll->value() + step);
        QApplication::processEvents();
    }
}

// A line of `length` characters with one the fast placing cannot take in its middle.
void BM_LongLineLaidOut(benchmark::State& state) {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QRawFont raw = QRawFont::fromFont(font);
    QString line(state.range(0), u'a');
    line[line.size() / 2] = QChar(0x6771);
    for (auto _ : state)
        benchmark::DoNotOptimize(LineGlyphs(line, font, raw).width());
}

#define LIST_SIZES ArgNames({"lines", "new"})->Args({1000, 200})->Args({10000, 500})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_TextBoxReplaced)->LIST_SIZES;
BENCHMARK(BM_SpotListView)->LIST_SIZES;
BENCHMARK(BM_SpotListViewSpliced)->LIST_SIZES->Args({50000, 200});
BENCHMARK(BM_SpotListViewScrolledByALine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLineLaidOut)->ArgName("characters")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace

TARNLIGHT_GUI_BENCHMARK_MAIN()
