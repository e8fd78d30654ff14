#include "BenchSupport.h"
#include "GlassChunkedTextEdit.h"
#include "SharedToolComponents.h"
#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/SVGOptimizerView.h"

#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

namespace {

using namespace VedeRirurBench;

// The SVG optimiser in a window of the studio's workspace size, over a bench view model, with the input.
struct SVGOptimizerBench {
    BenchStudio studio;
    std::unique_ptr<SVGOptimizerView> view;

    explicit SVGOptimizerBench(const QString& input) {
        application();
        studio.viewModel->setSvgInput(input);
        view = std::make_unique<SVGOptimizerView>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
    GlassChunkedTextEdit* editor() const { return view->editor()->editor(); }
    // Puts the cursor right after a tag's end near the middle.
    void placeCursorInTheMiddle() {
        const QString text = editor()->text();
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(editor()->documentPosition(text.indexOf(u'>', text.size() / 2) + 1));
        editor()->setTextCursor(cursor);
    }
};

// The drawing repeated until it is at least `size` bytes long.
QString repeated(const std::string& drawing, std::size_t size) {
    std::string text;
    text.reserve(size + drawing.size());
    while (text.size() < size)
        text += drawing;
    return QString::fromStdString(text);
}

constexpr std::size_t megabyte = 1000 * 1000;

// One keystroke in a 1 MB drawing: a letter typed, then erased, in turn, each measured until the pills, the
// notes and the output show it.
void BM_SVGOptimizerView_Keystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(drawing, "svg/drawing-100k.svg");
    SVGOptimizerBench bench(repeated(*drawing, megabyte));
    bench.placeCursorInTheMiddle();
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(VedeRirurBench::keystroke(bench.editor(), erase, bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
    state.counters["threshold_chars"] = static_cast<double>(bench.view->outputWorker().threshold());
}
BENCHMARK(BM_SVGOptimizerView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A 20 MB paste into the emptied editor: the paste's own duration, then the longest stall until every
// output shows it.
void BM_SVGOptimizerView_Paste(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(drawing, "svg/drawing-5m.svg");
    const QString text = repeated(*drawing, 20 * megabyte);
    SVGOptimizerBench bench{QString()};
    ViewTimings timings;
    for (auto _ : state) {
        timings.add(VedeRirurBench::paste(bench.editor(), text, bench.settled()));
        state.PauseTiming();
        bench.studio.viewModel->setSvgInput(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    timings.report(state, true);
}
BENCHMARK(BM_SVGOptimizerView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Where the worker threshold comes from: a keystroke optimised inside the refresh (no worker), by input size.
void BM_SVGOptimizerView_InlineKeystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(drawing, "svg/drawing-100k.svg");
    SVGOptimizerBench bench(
        QString::fromStdString(drawing->substr(0, static_cast<std::size_t>(state.range(0)))));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.placeCursorInTheMiddle();
    ViewTimings timings;
    bool erase = false;
    for (auto _ : state) {
        timings.add(VedeRirurBench::keystroke(bench.editor(), erase, bench.settled()));
        erase = !erase;
    }
    timings.report(state, false);
}
BENCHMARK(BM_SVGOptimizerView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(16 * 1024)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024)
    ->Arg(100 * 1000);

} // namespace
