#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/EncodersView.h"
#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCopyRowList.h"
#include "widgets/GlassTextEditor.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace VedeRirurBench;

// The encoders in a window of the studio's workspace size, over a bench view model, on one page.
struct EncodersBench {
    BenchStudio studio;
    std::unique_ptr<EncodersView> view;

    explicit EncodersBench(EncoderSubMode mode) {
        application();
        studio.viewModel->setEncoderMode(mode);
        view = std::make_unique<EncodersView>(*studio.viewModel);
        view->resize(940, 640);
        view->show();
        settleFirst(settled());
    }
    std::function<bool()> settled() const {
        return [view = view.get()] { return view->isSettled(); };
    }
    GlassTextEditor* editor() const {
        switch (studio.viewModel->encoderMode()) {
        case EncoderSubMode::base64:
            return view->base64Editor()->editor();
        case EncoderSubMode::urlAndQuery:
            return view->urlEditor()->editor();
        case EncoderSubMode::htmlEntities:
            return view->htmlEditor()->editor();
        }
        return nullptr;
    }
    void setInput(const QString& text) {
        switch (studio.viewModel->encoderMode()) {
        case EncoderSubMode::base64:
            studio.viewModel->setBase64Input(text);
            break;
        case EncoderSubMode::urlAndQuery:
            studio.viewModel->setUrlInput(text);
            break;
        case EncoderSubMode::htmlEntities:
            studio.viewModel->setHtmlInput(text);
            break;
        }
        settleFirst(settled());
    }
    void placeCursorInTheMiddle() {
        const qsizetype middle = editor()->text().indexOf(u'\n', editor()->text().size() / 2);
        editor()->setCursorPosition(std::max<qsizetype>(middle, 0));
    }
};

// The file's first `bytes` bytes, cut at a line end, or the file repeated until it is that long.
QString textOfSize(const std::string& file, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + file.size());
    while (text.size() < bytes)
        text += file;
    const std::size_t cut = text.rfind('\n', bytes);
    text.resize(cut == std::string::npos ? bytes : cut + 1);
    return fileText(text);
}

// A URL with `items` query parameters, or of about `characters` characters.
QString urlWithQuery(qsizetype items, qsizetype characters = 0) {
    QString url = QStringLiteral("https://example.org:8443/api/v2/search?");
    for (qsizetype i = 0; i < items || url.size() < characters; ++i)
        url += QStringLiteral("key%1=value%20%1&").arg(i);
    url += QStringLiteral("last=1#results");
    return url;
}

// One keystroke in a megabyte of text: a letter typed, then erased, in turn; each is measured until the
// page's outputs show the new text.
void BM_EncodersView_Keystroke(benchmark::State& state, EncoderSubMode mode, const char* path) {
    const std::string* input = inputOrSkip(state, path);
    if (!input)
        return;
    EncodersBench bench(mode);
    bench.setInput(textOfSize(*input, 1 << 20));
    bench.placeCursorInTheMiddle();
    typeAndErase(state, bench.editor(), bench.settled());
    state.counters["threshold_chars"] = static_cast<double>(bench.view->urlWorker().threshold());
}
BENCHMARK_CAPTURE(BM_EncodersView_Keystroke, url1m, EncoderSubMode::urlAndQuery, "text/lines-100k.url.txt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_EncodersView_Keystroke, html1m, EncoderSubMode::htmlEntities, "text/lines-100k.html.txt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// Pastes the text into the page's emptied editor, once per iteration: the paste's own duration, then the
// longest stall until the page's outputs show it.
void pasteAndEmpty(benchmark::State& state, EncoderSubMode mode, const QString& text) {
    EncodersBench bench(mode);
    bench.setInput(QString());
    ViewTimings timings;
    for (auto _ : state) {
        timings.add(VedeRirurBench::paste(bench.editor(), text, bench.settled()));
        state.PauseTiming();
        bench.setInput(QString());
        state.ResumeTiming();
    }
    timings.report(state, true);
}

// A 20 MB paste of many lines.
void BM_EncodersView_Paste(benchmark::State& state, EncoderSubMode mode, const char* path) {
    if (const std::string* input = inputOrSkip(state, path))
        pasteAndEmpty(state, mode, textOfSize(*input, 20 << 20));
}
BENCHMARK_CAPTURE(BM_EncodersView_Paste, url20m, EncoderSubMode::urlAndQuery, "text/lines-100k.url.txt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_EncodersView_Paste, html20m, EncoderSubMode::htmlEntities, "text/lines-100k.html.txt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// A 20 MB paste of one URL with about a million query parameters: the table's model takes them all.
void BM_EncodersView_PasteHugeQuery(benchmark::State& state) {
    pasteAndEmpty(state, EncoderSubMode::urlAndQuery, urlWithQuery(0, 20 << 20));
}
BENCHMARK(BM_EncodersView_PasteHugeQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One scroll step of the query table of a URL with 10,000 parameters, painted.
void BM_EncodersView_QueryScrollStep(benchmark::State& state) {
    EncodersBench bench(EncoderSubMode::urlAndQuery);
    bench.setInput(urlWithQuery(10000));
    GlassCopyRowList* list = bench.view->queryList();
    QScrollBar* bar = list->verticalScrollBar();
    double worstMs = 0;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(bar->value() + (step++ % 200 < 100 ? 3 : -3) * bar->singleStep());
        list->viewport()->repaint();
        worstMs = std::max(worstMs, timer.nsecsElapsed() / 1e6);
    }
    state.counters["worst_step_ms"] = worstMs;
    state.counters["rows"] = static_cast<double>(list->rows().size());
    state.counters["visible_height_px"] = list->height();
}
BENCHMARK(BM_EncodersView_QueryScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// "Encode →" and "Decode →" on a 20 MB text: the action runs in the view model, on the GUI thread; then
// the output panel fills in slices (the longest stall is the worst of the press and the slices).
void BM_EncodersView_Base64Button(benchmark::State& state, bool decode) {
    const std::string* input = inputOrSkip(state, "text/lines-100k.txt");
    if (!input)
        return;
    EncodersBench bench(EncoderSubMode::base64);
    QString text = textOfSize(*input, 20 << 20);
    if (decode) {
        bench.setInput(text);
        bench.studio.viewModel->runBase64Encode();
        text = bench.studio.viewModel->base64Output();
    }
    bench.setInput(text);
    ViewTimings timings;
    for (auto _ : state) {
        state.PauseTiming();
        bench.studio.viewModel->setBase64Output(QString());
        settleFirst(bench.settled());
        state.ResumeTiming();
        ViewTiming timing;
        QElapsedTimer since;
        since.start();
        if (decode)
            bench.studio.viewModel->runBase64Decode();
        else
            bench.studio.viewModel->runBase64Encode();
        // Reported as paste_ms: the press itself; worst_stall_after_paste_ms: the panel filling.
        timing.pasteMs = since.nsecsElapsed() / 1e6;
        runUntilSettled(timing, since, bench.settled(), timing.stallAfterPasteMs);
        timing.longestStallMs = std::max(timing.pasteMs, timing.stallAfterPasteMs);
        timings.add(timing);
    }
    timings.report(state, true);
    state.counters["output_chars"] = static_cast<double>(bench.studio.viewModel->base64Output().size());
}
BENCHMARK_CAPTURE(BM_EncodersView_Base64Button, encode20m, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_EncodersView_Base64Button, decode20m, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Where the worker threshold comes from: a keystroke computed inside the refresh (no worker), by input
// size, on the URL page with a URL of many parameters (the table is rebuilt on every keystroke).
void BM_EncodersView_InlineKeystroke(benchmark::State& state) {
    EncodersBench bench(EncoderSubMode::urlAndQuery);
    bench.view->setWorkerThreshold(std::numeric_limits<qsizetype>::max());
    bench.setInput(urlWithQuery(0, state.range(0)));
    placeCursor(bench.editor(),
                bench.editor()->text().indexOf(QStringLiteral("=value"), state.range(0) / 2) + 1);
    typeAndErase(state, bench.editor(), bench.settled());
}
BENCHMARK(BM_EncodersView_InlineKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024)
    ->Arg(128 * 1024)
    ->Arg(256 * 1024);

} // namespace
