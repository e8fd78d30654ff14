#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/TextAndCaseView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include <benchmark/benchmark.h>

#include <limits>

namespace {

using namespace VedeRirurBench;

// The text and case view with the text.
struct TextAndCaseBench : ViewBench<TextAndCaseView> {
    explicit TextAndCaseBench(const QString& text)
        : ViewBench([&text](ToolsStudioViewModel& model) { model.setTextInput(text); }) {}
    GlassTextEditor* editor() const { return view->editor()->editor(); }
};

// One keystroke in a megabyte of text, measured until the five pills and the nine cards show the new text.
void BM_TextAndCaseView_Keystroke(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    TextAndCaseBench bench(wholeLines(*input, 1000 * 1000));
    placeCursorAtMiddleLine(bench.editor());
    typeAndErase(state, bench.editor(), bench.settled());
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
    placeCursorAtMiddleLine(bench.editor());
    typeAndErase(state, bench.editor(), bench.settled());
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
