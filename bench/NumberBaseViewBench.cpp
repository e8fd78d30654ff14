#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/NumberBaseView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassTextEditor.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

using namespace VedeRirurBench;

// The number base view with the text of the hex dump.
struct NumberBaseBench : ViewBench<NumberBaseView> {
    explicit NumberBaseBench(const QString& text)
        : ViewBench([&text](ToolsStudioViewModel& model) { model.setAsciiInput(text); }) {}
    GlassTextEditor* editor() const { return view->asciiEditor()->editor(); }
};

// One keystroke in a megabyte of text: a letter typed, then erased, in turn; each is measured until the
// dump panel shows the new dump (about five megabytes).
void BM_NumberBaseView_DumpKeystroke(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    NumberBaseBench bench(wholeLines(*input, 1000 * 1000));
    placeCursorAtMiddleLine(bench.editor());
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["threshold_chars"] = static_cast<double>(bench.view->dumpWorker().threshold());
    state.counters["dump_chars"] = static_cast<double>(bench.view->dumpOutput()->content().size());
}
BENCHMARK(BM_NumberBaseView_DumpKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A 20 MB paste into the emptied editor: the paste's own duration, the longest stall until the dump panel
// shows its whole 99 MB dump, the time the panel takes to fill once the dump arrived, and the peak memory
// above what the process held before the paste.
void BM_NumberBaseView_DumpPaste(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-1m.txt");
    if (!input)
        return;
    const QString text = wholeLines(*input, 20 * 1000 * 1000);
    NumberBaseBench bench{QString()};
    GlassCodeOutput* output = bench.view->dumpOutput();
    QElapsedTimer sinceResult;
    double fillMs = 0;
    QObject::connect(&bench.view->dumpWorker(), &LatestOnlyWorker::settled, output,
                     [&sinceResult] { sinceResult.start(); });
    QObject::connect(output, &GlassCodeOutput::contentShown, output, [&] {
        if (sinceResult.isValid())
            fillMs = std::max(fillMs, sinceResult.nsecsElapsed() / 1e6);
    });
    ViewTimings timings;
    double peakAboveMB = 0;
    for (auto _ : state) {
        const double before = residentBytes("VmRSS");
        resetPeakResident();
        // A 99 MB dump takes the panel longer to fill than the usual limit on a busy machine.
        timings.add(paste(bench.editor(), text, bench.settled(), 600 * 1000));
        peakAboveMB = std::max(peakAboveMB, (residentBytes("VmHWM") - before) / 1e6);
        state.PauseTiming();
        sinceResult.invalidate();
        bench.studio.viewModel->setAsciiInput(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    timings.report(state, true);
    state.counters["dump_fill_ms"] = fillMs;
    state.counters["peak_above_start_MB"] = peakAboveMB;
}
BENCHMARK(BM_NumberBaseView_DumpPaste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Where the worker threshold comes from: a keystroke dumped inside the refresh (no worker), by text size.
// The threshold is the largest size whose dump shows well within a 16 ms frame.
void BM_NumberBaseView_InlineKeystroke(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    NumberBaseBench bench(wholeLines(*input, static_cast<std::size_t>(state.range(0))));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    placeCursorAtMiddleLine(bench.editor());
    typeAndErase(state, bench.editor(), bench.settled());
}
BENCHMARK(BM_NumberBaseView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(16 * 1024)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024)
    ->Arg(128 * 1024);

} // namespace
