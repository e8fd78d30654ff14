#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/RegexTesterView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassGrowingListView.h"
#include "widgets/GlassTextEditor.h"

#include "inspect/InspectAndTestEngineRegex.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace VedeRirurBench;

// The regex tester in a window of the studio's workspace size, over a bench view model holding the e-mail
// preset's pattern (the seeded one) and the test text.
struct RegexTesterBench {
    BenchStudio studio;
    std::unique_ptr<RegexTesterView> view;

    explicit RegexTesterBench(const QString& text) {
        studio.viewModel->setRegexTestText(text);
        view = shownView<RegexTesterView>(*studio.viewModel);
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
    GlassTextEditor* editor() const { return view->editor()->editor(); }
    int rows() const { return view->matchModel()->rowCount(); }
};

// The text's first whole lines, up to `bytes`.
QString wholeLines(const std::string& text, std::size_t bytes) {
    std::size_t end = std::min(bytes, text.size());
    const std::size_t lineEnd = text.rfind('\n', end > 0 ? end - 1 : 0);
    if (lineEnd != std::string::npos && end < text.size())
        end = lineEnd + 1;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(end));
}

// One keystroke in the middle of 1 MB of text lines under the e-mail preset: a letter typed, then erased,
// in turn; each is measured until pill, preview and rows show the new text.
void BM_RegexTesterView_Keystroke(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    RegexTesterBench bench(wholeLines(*input, 1 << 20));
    const QString& text = bench.editor()->text();
    bench.editor()->setCursorPosition(text.indexOf(u'\n', text.size() / 2));
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["rows"] = bench.rows();
}
BENCHMARK(BM_RegexTesterView_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A 20 MB paste of text lines into the emptied editor under the e-mail preset: the paste's own duration,
// the longest stall after it, the time until everything shows, the rows and the memory the paste adds at
// its peak.
void BM_RegexTesterView_Paste(benchmark::State& state) {
    const std::string* input = inputOrSkip(state, "text/lines-1m.txt");
    if (!input)
        return;
    const QString text = wholeLines(*input, 20 << 20);
    RegexTesterBench bench{QString()};
    ViewTimings timings;
    double peakAboveMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        const double before = statusBytes("VmRSS");
        state.ResumeTiming();
        timings.add(VedeRirurBench::paste(bench.editor(), text, bench.settled()));
        state.PauseTiming();
        peakAboveMB = std::max(peakAboveMB, (statusBytes("VmHWM") - before) / 1e6);
        state.counters["rows"] = bench.rows();
        bench.studio.viewModel->setRegexTestText(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    timings.report(state, true);
    state.counters["peak_above_start_mb"] = peakAboveMB;
    state.counters["text_mb"] = static_cast<double>(text.size()) * 2 / 1e6;
}
BENCHMARK(BM_RegexTesterView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One wheel step through 10,000 rows, painted: the list scrolls and repaints the rows it shows.
void BM_RegexTesterView_ScrollStep(benchmark::State& state) {
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("user%1@example.com, ").arg(i);
    RegexTesterBench bench(text);
    if (bench.rows() != 10000) {
        state.SkipWithError("expected 10,000 rows");
        return;
    }
    GlassGrowingListView* list = bench.view->matchList();
    QWidget* viewport = list->viewport();
    const QPointF centre = QRectF(viewport->rect()).center();
    double worstMs = 0;
    int direction = -1;
    for (auto _ : state) {
        const QScrollBar* bar = list->verticalScrollBar();
        if (bar->value() == bar->maximum())
            direction = 1;
        else if (bar->value() == bar->minimum())
            direction = -1;
        QElapsedTimer since;
        since.start();
        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, direction * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        viewport->repaint();
        worstMs = std::max(worstMs, since.nsecsElapsed() / 1e6);
    }
    state.counters["worst_step_ms"] = worstMs;
    state.counters["rows"] = bench.rows();
}
BENCHMARK(BM_RegexTesterView_ScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

} // namespace
