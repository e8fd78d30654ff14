#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/GlassDiffList.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/TextDiffView.h"
#include "widgets/GlassCodeEditor.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

using namespace VedeRirurBench;

// The text diff open on both texts.
struct TextDiffBench : ViewBench<TextDiffView> {
    TextDiffBench(const QString& left, const QString& right)
        : ViewBench([&](ToolsStudioViewModel& model) {
              model.setDiffLeftText(left);
              model.setDiffRightText(right);
          }) {}
    GlassTextEditor* leftEditor() const { return view->leftEditor()->editor(); }
    GlassTextEditor* rightEditor() const { return view->rightEditor()->editor(); }
    // The left cursor at the start of a line near the middle.
    void placeCursorInTheMiddle() const {
        const QString text = leftEditor()->text();
        placeCursor(leftEditor(), text.indexOf(u'\n', text.size() / 2) + 1);
    }
};

// The first `size` bytes of the text, cut back to a whole line.
QString wholeLines(const std::string& text, std::size_t size) {
    const std::size_t end = text.rfind('\n', std::min(size, text.size()));
    return QString::fromStdString(text.substr(0, end == std::string::npos ? 0 : end + 1));
}

// The text repeated until it is `size` bytes long (whole lines).
QString repeatedLines(const std::string& text, std::size_t size) {
    std::string repeated;
    repeated.reserve(size + text.size());
    while (repeated.size() < size)
        repeated += text;
    return wholeLines(repeated, size);
}

constexpr std::size_t megabyte = 1000 * 1000;

// A keystroke in the middle of the left text, by the size of both texts together (the generated lines on
// the left, their edited form on the right); measured until the counts and the rows show it. The 2 MB case
// is the pattern's keystroke at 1 MB a side; the smaller ones, compared inside the refresh, give the
// worker threshold.
void BM_TextDiffView_Keystroke(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(left, "text/lines-100k.txt");
    VEDERIRUR_BENCH_INPUT(right, "text/lines-100k.v2.txt");
    const auto side = static_cast<std::size_t>(state.range(0) / 2);
    TextDiffBench bench(wholeLines(*left, side), wholeLines(*right, side));
    if (state.range(1) != 0)
        bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.placeCursorInTheMiddle();
    typeAndErase(state, bench.leftEditor(), bench.settled());
    state.counters["rows"] = bench.view->diffList()->model()->rowCount();
    state.counters["threshold_chars"] = static_cast<double>(bench.view->diffWorker().threshold());
}
BENCHMARK(BM_TextDiffView_Keystroke)
    ->ArgNames({"bytes", "inline"})
    ->Args({2 * megabyte, 0})
    ->Args({64 * 1024, 1})
    ->Args({128 * 1024, 1})
    ->Args({256 * 1024, 1})
    ->Args({512 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// A 20 MB paste into the emptied right side, 1 MB on the left: the paste's own duration, then the longest
// stall until the counts and the rows show it.
void BM_TextDiffView_Paste(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(left, "text/lines-100k.txt");
    VEDERIRUR_BENCH_INPUT(right, "text/lines-100k.v2.txt");
    const QString pasted = repeatedLines(*right, 20 * megabyte);
    TextDiffBench bench(wholeLines(*left, megabyte), QString());
    pasteAndEmpty(state, bench.rightEditor(), pasted, bench.settled(),
                  [&bench] { bench.studio.viewModel->setDiffRightText(QString()); });
}
BENCHMARK(BM_TextDiffView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One scroll step through a diff of 20,000 rows, painted: the step and the repaint of the list.
void BM_TextDiffView_ScrollStep(benchmark::State& state) {
    QString left;
    QString right;
    for (int i = 0; i < 10000; ++i) {
        const QString line =
            QStringLiteral("    \"key%1\": \"a value of some length for the row\",\n").arg(i);
        left += line;
        right += i % 2 ? line : QStringLiteral("    \"changed%1\": true,\n").arg(i);
    }
    TextDiffBench bench(left, right);
    GlassDiffList* list = bench.view->diffList();
    QScrollBar* bar = list->verticalScrollBar();
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        list->viewport()->repaint();
        worstMs = std::max(worstMs, since.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = list->model()->rowCount();
    state.counters["list_height_px"] = list->height();
    state.counters["worst_step_ms"] = worstMs;
}
BENCHMARK(BM_TextDiffView_ScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// Runs the event loop for `ms` milliseconds; the longest single turn.
double longestTurnFor(int ms) {
    QElapsedTimer since;
    since.start();
    double longest = 0;
    QElapsedTimer turn;
    while (since.elapsed() < ms) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
    }
    return longest;
}

// A diff of 125,000 rows of access-log lines (about 190 characters, wider than the list, so every row
// wraps), one line in four changed in one character: the longest GUI turn from the texts changing until
// the rows are laid out, and after the list's width changes (every row's height again).
void BM_TextDiffView_LongRows(benchmark::State& state) {
    QString left;
    QString right;
    for (int i = 0; i < 100000; ++i) {
        const QString line =
            QStringLiteral("203.0.113.%1 - - [13/Dec/2026:10:15:32 +0000] \"GET /api/v1/orders?"
                           "page=%2&limit=50 HTTP/1.1\" 200 5123 \"https://shop.example.com/"
                           "cart\" \"Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 "
                           "Firefox/128.0\"\n")
                .arg(i % 256)
                .arg(i);
        left += line;
        right += i % 4 == 1
                     ? QString(line).replace(QStringLiteral("Firefox/128"), QStringLiteral("Firefox/129"))
                     : line;
    }
    TextDiffBench bench{QString(), QString()};
    GlassDiffList* list = bench.view->diffList();
    // The worker's time is not the GUI's: measure the turns only.
    double worstShow = 0;
    double worstResize = 0;
    qint64 contentHeight = 0;
    bool flip = false;
    for (auto _ : state) {
        ViewTiming timing;
        QElapsedTimer since;
        since.start();
        bench.studio.viewModel->setDiffLeftText(left);
        bench.studio.viewModel->setDiffRightText(right);
        double longest = 0;
        runUntilSettled(timing, since, bench.settled(), longest);
        longest = std::max(longest, longestTurnFor(1500));
        worstShow = std::max(worstShow, longest);
        if (!timing.settled)
            state.SkipWithError("the diff did not settle");
        contentHeight = list->contentHeight();

        bench.view->resize(flip ? 940 : 780, 640);
        flip = !flip;
        worstResize = std::max(worstResize, longestTurnFor(1500));

        state.PauseTiming();
        bench.studio.viewModel->setDiffLeftText(QString());
        bench.studio.viewModel->setDiffRightText(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
    }
    state.counters["rows"] = 125000;
    state.counters["worst_turn_show_ms"] = worstShow;
    state.counters["worst_turn_resize_ms"] = worstResize;
    state.counters["content_height_px"] = static_cast<double>(contentHeight);
    // The verdict against the frame budget: 1 when no GUI turn passed 50 ms.
    state.counters["within_50ms"] = std::max(worstShow, worstResize) <= 50 ? 1 : 0;
}
BENCHMARK(BM_TextDiffView_LongRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
