#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/SVGOptimizerView.h"
#include "widgets/GlassCodeEditor.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

using namespace VedeRirurBench;

// The SVG optimiser open on the input.
struct SVGOptimizerBench : ViewBench<SVGOptimizerView> {
    explicit SVGOptimizerBench(const QString& input)
        : ViewBench([&](ToolsStudioViewModel& model) { model.setSvgInput(input); }) {}
    GlassTextEditor* editor() const { return view->editor()->editor(); }
    // The cursor right after a tag's end near the middle.
    void placeCursorInTheMiddle() const {
        const QString text = editor()->text();
        placeCursor(editor(), text.indexOf(u'>', text.size() / 2) + 1);
    }
};

// The drawing repeated until it is at least `size` bytes long.
QString repeated(const std::string& drawing, std::size_t size) {
    std::string text;
    text.reserve(size + drawing.size());
    while (text.size() < size)
        text += drawing;
    return QString::fromStdString(text.substr(0, size));
}

constexpr std::size_t megabyte = 1000 * 1000;

// A keystroke in the middle of the drawing (the generated 100 kB drawing, cut or repeated to size),
// measured until the pills, the notes and the output show it. The 1 MB case is the pattern's keystroke;
// the smaller ones, optimised inside the refresh, give the worker threshold.
void BM_SVGOptimizerView_Keystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(drawing, "svg/drawing-100k.svg");
    SVGOptimizerBench bench(repeated(*drawing, static_cast<std::size_t>(state.range(0))));
    if (state.range(1) != 0)
        bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.placeCursorInTheMiddle();
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["threshold_chars"] = static_cast<double>(bench.view->outputWorker().threshold());
}
BENCHMARK(BM_SVGOptimizerView_Keystroke)
    ->ArgNames({"bytes", "inline"})
    ->Args({megabyte, 0})
    ->Args({16 * 1024, 1})
    ->Args({32 * 1024, 1})
    ->Args({64 * 1024, 1})
    ->Args({128 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// A 20 MB paste (the 5 MB drawing repeated) into the emptied editor: the paste's own duration, then the
// longest stall until every output shows it.
void BM_SVGOptimizerView_Paste(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(drawing, "svg/drawing-5m.svg");
    const QString text = repeated(*drawing, 20 * megabyte);
    SVGOptimizerBench bench{QString()};
    pasteAndEmpty(state, bench.editor(), text, bench.settled(),
                  [&bench] { bench.studio.viewModel->setSvgInput(QString()); });
}
BENCHMARK(BM_SVGOptimizerView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
