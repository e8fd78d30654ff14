#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/SQLFormatterView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

using namespace VedeRirurBench;

// The SQL formatter over a bench view model holding the input.
struct SQLFormatterBench : ViewBench<SQLFormatterView> {
    explicit SQLFormatterBench(const QString& input)
        : ViewBench([&input](ToolsStudioViewModel& model) { model.setSqlInput(input); }) {}
    GlassTextEditor* editor() const { return view->editor()->editor(); }
    // One keystroke at the end of a word near the middle per iteration, until the output shows it.
    void typeAndErase(benchmark::State& state) {
        placeCursorAfterTheMiddle(editor(), u' ');
        VedeRirurBench::typeAndErase(state, editor(), settled());
        state.counters["threshold_chars"] = static_cast<double>(view->outputWorker().threshold());
    }
};

// One keystroke in the 1 MB script: a letter typed, then erased, in turn; each is measured until the
// formatted output shows the new text.
void BM_SQLFormatterView_Keystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(input, "sql/mixed-1m.sql");
    SQLFormatterBench bench(QString::fromStdString(*input));
    bench.typeAndErase(state);
}
BENCHMARK(BM_SQLFormatterView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A 20 MB paste (the 1 MB script twenty times) into the emptied editor: the paste's own duration, then the
// longest stall until the output shows it.
void BM_SQLFormatterView_Paste(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(input, "sql/mixed-1m.sql");
    const QString text = QString::fromStdString(*input).repeated(20);
    SQLFormatterBench bench{QString()};
    pasteAndEmpty(state, bench.editor(), text, bench.settled(),
                  [&bench] { bench.studio.viewModel->setSqlInput(QString()); });
}
BENCHMARK(BM_SQLFormatterView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Where the worker threshold comes from: a keystroke formatted inside the refresh (no worker), by input
// size. The threshold is the largest size whose output shows well within a 16 ms frame.
void BM_SQLFormatterView_InlineKeystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(input, "sql/mixed-1m.sql");
    SQLFormatterBench bench(QString::fromStdString(*input).left(state.range(0)));
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.typeAndErase(state);
}
BENCHMARK(BM_SQLFormatterView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(64 * 1024)
    ->Arg(128 * 1024)
    ->Arg(256 * 1024)
    ->Arg(512 * 1024);

} // namespace
