#include "GlassChunkedTextEdit.h"
#include "SharedToolComponents.h"
#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/TextAndCaseView.h"

#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

namespace {

using namespace VedeRirurBench;

// The text and case view in a window of the studio's workspace size, over a bench view model, with the text.
struct TextAndCaseBench {
    BenchStudio studio;
    std::unique_ptr<TextAndCaseView> view;

    explicit TextAndCaseBench(const QString& text) {
        application();
        studio.viewModel->setTextInput(text);
        view = std::make_unique<TextAndCaseView>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
    GlassChunkedTextEdit* editor() const { return view->editor()->editor(); }
    // Puts the cursor at the start of a line near the middle.
    void placeCursorInTheMiddle() {
        const QString text = editor()->text();
        const qsizetype line = text.indexOf(u'\n', text.size() / 2) + 1;
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(editor()->documentPosition(line));
        editor()->setTextCursor(cursor);
    }
};

// One keystroke in a megabyte of text: a letter typed, then erased, in turn; each is measured until the
// five pills and the nine cards show the new text.
void BM_TextAndCaseView_Keystroke(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    TextAndCaseBench bench(wholeLines(*input, 1000 * 1000));
    bench.placeCursorInTheMiddle();
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(keystroke(bench.editor(), erase, bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
    state.counters["threshold_chars"] = static_cast<double>(bench.view->outputWorker().threshold());
}
BENCHMARK(BM_TextAndCaseView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A 20 MB paste into the emptied editor: the paste's own duration, then the longest stall until the pills
// and the cards show it.
void BM_TextAndCaseView_Paste(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-1m.txt");
    if (!input)
        return;
    const QString text = wholeLines(*input, 20 * 1000 * 1000);
    TextAndCaseBench bench{QString()};
    ViewTimings timings;
    for (auto _ : state) {
        timings.add(paste(bench.editor(), text, bench.settled()));
        state.PauseTiming();
        bench.studio.viewModel->setTextInput(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    timings.report(state, true);
}
BENCHMARK(BM_TextAndCaseView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Where the worker threshold comes from: a keystroke computed inside the refresh (no worker), by text
// size. The threshold is the largest size whose outputs show well within a 16 ms frame.
void BM_TextAndCaseView_InlineKeystroke(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    TextAndCaseBench bench(wholeLines(*input, static_cast<std::size_t>(state.range(0))));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.placeCursorInTheMiddle();
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(keystroke(bench.editor(), erase, bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
}
BENCHMARK(BM_TextAndCaseView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(8 * 1024)
    ->Arg(16 * 1024)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024);

} // namespace
