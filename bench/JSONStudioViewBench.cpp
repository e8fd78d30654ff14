#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/JSONStudioView.h"
#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include <benchmark/benchmark.h>

#include <atomic>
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

// Where a keystroke's time goes, each stage in milliseconds from the key press (means): key_handled (the
// editor's edit and the binding), worker_started (the refresh handed the text to the worker), result_shown
// (the worker's result arrived and the pill and output took it), all_shown (the output's index is whole);
// and the turns: first_turn (the refresh and the editor's repaint), arrival_turn (the turn the result
// arrived in), paint_turn (the repaint after it).
void BM_JSONStudioView_KeystrokeStages(benchmark::State& state, const char* path) {
    const std::string* input = inputOrSkip(state, path);
    if (!input)
        return;
    JSONStudioBench bench(fileText(*input));
    bench.placeCursorInTheMiddle();
    static QElapsedTimer clock;
    clock.start();
    static std::atomic<qint64> workerStarted{0};
    qint64 resultShown = 0;
    bench.view->outputWorker().setJobStartHook([] { workerStarted = clock.nsecsElapsed(); });
    QObject::connect(&bench.view->outputWorker(), &LatestOnlyWorker::settled,
                     [&resultShown] { resultShown = clock.nsecsElapsed(); });
    double keyHandled = 0, started = 0, shown = 0, allShown = 0, firstTurn = 0, arrivalTurn = 0,
           paintTurn = 0;
    // The first keystroke into the document is not one of the measured.
    keystroke(bench.editor(), false, bench.settled());
    keystroke(bench.editor(), true, bench.settled());
    bool erase = false;
    for (auto _ : state) {
        const qint64 key = clock.nsecsElapsed();
        sendKey(bench.editor(), erase ? Qt::Key_Backspace : Qt::Key_X,
                erase ? QString() : QStringLiteral("x"));
        erase = !erase;
        keyHandled += (clock.nsecsElapsed() - key) / 1e6;
        resultShown = 0;
        for (int turn = 0; !bench.view->isSettled(); ++turn) {
            const qint64 start = clock.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const double ms = (clock.nsecsElapsed() - start) / 1e6;
            if (turn == 0)
                firstTurn += ms;
            if (resultShown >= start && resultShown <= start + static_cast<qint64>(ms * 1e6))
                arrivalTurn += ms;
        }
        allShown += (clock.nsecsElapsed() - key) / 1e6;
        const qint64 paint = clock.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        paintTurn += (clock.nsecsElapsed() - paint) / 1e6;
        started += (workerStarted - key) / 1e6;
        shown += (resultShown - key) / 1e6;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["key_handled_ms"] = keyHandled / n;
    state.counters["worker_started_ms"] = started / n;
    state.counters["result_shown_ms"] = shown / n;
    state.counters["all_shown_ms"] = allShown / n;
    state.counters["first_turn_ms"] = firstTurn / n;
    state.counters["arrival_turn_ms"] = arrivalTurn / n;
    state.counters["paint_turn_ms"] = paintTurn / n;
}
BENCHMARK_CAPTURE(BM_JSONStudioView_KeystrokeStages, doc1m, "json/doc-1m.json")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_JSONStudioView_KeystrokeStages, doc1mOneLine, "json/doc-1m.min.json")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace
