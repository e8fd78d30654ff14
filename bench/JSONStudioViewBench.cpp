#include "BenchSupport.h"
#include "GlassTextEditor.h"
#include "SharedToolComponents.h"
#include "ViewBenchSupport.h"
#include "tools/JSONStudioView.h"
#include "tools/LatestOnlyWorker.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

namespace {

using namespace VedeRirurBench;

// The JSON studio in a window of the studio's workspace size, over a bench view model, with the input.
struct JSONStudioBench {
    BenchStudio studio;
    std::unique_ptr<JSONStudioView> view;

    explicit JSONStudioBench(const QString& input) {
        application();
        studio.viewModel->setJsonInput(input);
        view = std::make_unique<JSONStudioView>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
    GlassTextEditor* editor() const { return view->editor()->editor(); }
    // Puts the cursor inside a string value near the middle, so each keystroke keeps the JSON valid.
    void placeCursorInTheMiddle() {
        const QString text = editor()->text();
        const qsizetype key = text.indexOf(QStringLiteral("\"email\""), text.size() / 2);
        const qsizetype quote = text.indexOf(u'"', key + 8);
        editor()->setCursorPosition(quote + 1);
    }
};

// One keystroke in a megabyte document: a letter typed, then erased, in turn; each is measured until the
// pill and the output show the new text.
void BM_JSONStudioView_Keystroke(benchmark::State& state, const char* path) {
    const std::string* input = inputOrSkip(state, path);
    if (!input)
        return;
    JSONStudioBench bench(fileText(*input));
    bench.placeCursorInTheMiddle();
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["threshold_chars"] = static_cast<double>(bench.view->outputWorker().threshold());
}
BENCHMARK_CAPTURE(BM_JSONStudioView_Keystroke, doc1m, "json/doc-1m.json")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_JSONStudioView_Keystroke, doc1mOneLine, "json/doc-1m.min.json")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// A 20 MB paste into the emptied editor: the paste's own duration, then the longest stall until the pill
// and the output show it.
void BM_JSONStudioView_Paste(benchmark::State& state, const char* path) {
    const std::string* input = inputOrSkip(state, path);
    if (!input)
        return;
    const QString text = fileText(*input);
    JSONStudioBench bench{QString()};
    ViewTimings timings;
    for (auto _ : state) {
        timings.add(VedeRirurBench::paste(bench.editor(), text, bench.settled()));
        state.PauseTiming();
        bench.studio.viewModel->setJsonInput(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    timings.report(state, true);
}
BENCHMARK_CAPTURE(BM_JSONStudioView_Paste, doc20m, "json/doc-20m.json")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_JSONStudioView_Paste, doc20mOneLine, "json/doc-20m.min.json")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Where the worker threshold comes from: a keystroke computed inside the refresh (no worker), by input
// size. The threshold is the largest size whose outputs show well within a 16 ms frame.
void BM_JSONStudioView_InlineKeystroke(benchmark::State& state) {
    JSONStudioBench bench(jsonOfLength(state.range(0)));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    placeCursor(bench.editor(),
                bench.editor()->text().indexOf(QStringLiteral("\"Deep"), state.range(0) / 2) + 1);
    typeAndErase(state, bench.editor(), bench.settled());
}
BENCHMARK(BM_JSONStudioView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(64 * 1024)
    ->Arg(128 * 1024)
    ->Arg(256 * 1024)
    ->Arg(512 * 1024);

} // namespace
