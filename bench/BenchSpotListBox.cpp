// The ways a read-only fixed-width text box can take the spot list after a pass: the new lines
// at the top, as many old lines cut at the bottom. Each figure includes the drawing of the box
// on the offscreen platform. Sizes: 200 new lines in 1,000, 500 in 10,000.
#include "GuiBenchmarkMain.h"
#include "spots/SpotList.h"
#include "ui/SpotListBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <functional>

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

// The list text with the lines of spots first down to first - count + 1, newest first.
QString ListText(int first, int count) {
    QStringList lines;
    for (int n = first; n > first - count; --n)
        lines.append(ListLine(n));
    return SpotListHeader() + lines.join(QStringLiteral("\r\n"));
}

QString Bare(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

struct Box {
    QPlainTextEdit edit;
    Box() {
        edit.setReadOnly(true);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        edit.resize(1200, 600);
        edit.show();
    }
};

using Update = std::function<void(Box&, const QString& text)>;

void RunPasses(benchmark::State& state, const Update& update) {
    const int lines = static_cast<int>(state.range(0));
    const int fresh = static_cast<int>(state.range(1));
    Box box;
    int newest = lines;
    update(box, ListText(newest, lines));
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        newest += fresh;
        const QString text = ListText(newest, lines);
        state.ResumeTiming();
        update(box, text);
        QApplication::processEvents();
    }
    if (box.edit.toPlainText() != Bare(ListText(newest, lines)))
        state.SkipWithError("the box does not show the list");
}

void BM_ClearedThenReplaced(benchmark::State& state) {
    RunPasses(state, [](Box& box, const QString& text) {
        box.edit.setPlainText(QString());
        QApplication::processEvents();
        QApplication::processEvents();
        box.edit.setPlainText(Bare(text));
    });
}

void BM_Replaced(benchmark::State& state) {
    RunPasses(state, [](Box& box, const QString& text) { box.edit.setPlainText(Bare(text)); });
}

void BM_DocumentSwapped(benchmark::State& state) {
    RunPasses(state, [](Box& box, const QString& text) {
        auto* document = new QTextDocument(&box.edit);
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setDefaultFont(box.edit.font());
        document->setUndoRedoEnabled(false);
        document->setPlainText(Bare(text));
        // The box deletes the document it had, which is its child.
        box.edit.setDocument(document);
    });
}

void BM_ChangedLinesEdited(benchmark::State& state) {
    std::unique_ptr<SpotListBox> list;
    RunPasses(state, [&list](Box& box, const QString& text) {
        if (!list)
            list = std::make_unique<SpotListBox>(box.edit);
        list->Show(text);
    });
}

#define LIST_SIZES ArgNames({"lines", "new"})->Args({1000, 200})->Args({10000, 500})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ClearedThenReplaced)->LIST_SIZES;
BENCHMARK(BM_Replaced)->LIST_SIZES;
BENCHMARK(BM_DocumentSwapped)->LIST_SIZES;
BENCHMARK(BM_ChangedLinesEdited)->LIST_SIZES;

} // namespace

TARNLIGHT_GUI_BENCHMARK_MAIN()
