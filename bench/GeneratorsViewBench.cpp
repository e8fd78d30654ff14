#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "tools/GeneratorsView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassQRPreview.h"
#include "widgets/GlassSlider.h"

#include <QElapsedTimer>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace VedeRirurBench;

// The generators open on one section.
struct GeneratorsBench : ViewBench<GeneratorsView> {
    explicit GeneratorsBench(GeneratorSubMode mode,
                             const std::function<void(ToolsStudioViewModel&)>& seed = {})
        : ViewBench([&](ToolsStudioViewModel& model) {
              model.setGeneratorMode(mode);
              if (seed)
                  seed(model);
          }) {}
    GlassTextEditor* qrEditor() const { return view->qrEditor()->editor(); }
    // Settled, with the preview painted (its code is scaled to the screen when painted).
    std::function<bool()> settledAndPainted() const {
        return [view = view.get()] {
            if (!view->isSettled())
                return false;
            view->qrPreview()->repaint();
            return true;
        };
    }
};

// A keystroke at the end of QR content at level L, measured until the new code is rendered and painted:
// 2,900 bytes make a version-40 symbol, the largest the preview renders; 3,000 bytes are never rendered,
// which leaves the editor's and the page's own share.
void BM_GeneratorsView_QRKeystroke(benchmark::State& state) {
    const auto bytes = static_cast<qsizetype>(state.range(0));
    QString content;
    while (content.size() < bytes - 1)
        content += QStringLiteral("https://example.org/q?v=%1&").arg(content.size());
    content.truncate(bytes - 1);
    GeneratorsBench bench(GeneratorSubMode::qrCode, [&content](ToolsStudioViewModel& model) {
        model.setQrCorrectionLevel(QStringLiteral("L"));
        model.setQrInput(content);
    });
    placeCursor(bench.qrEditor(), content.size());
    const int rendered = bench.view->qrRenderCount();
    typeAndErase(state, bench.qrEditor(), bench.settledAndPainted());
    const bool renders = bytes <= GeneratorsView::maximumQRBytes;
    if (bench.view->qrPreview()->hasImage() != renders || (bench.view->qrRenderCount() > rendered) != renders)
        state.SkipWithError("the preview did not show what the content makes");
}
BENCHMARK(BM_GeneratorsView_QRKeystroke)
    ->ArgName("bytes")
    ->Arg(2900)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

// A 20 MB paste into the emptied QR editor: far beyond any symbol, so the placeholder shows and the engine is
// not asked; the paste's own duration, then the longest stall after it.
void BM_GeneratorsView_QRPaste(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(lines, "text/lines-1m.txt");
    const QString text = wholeLines(*lines, 20 * 1000 * 1000);
    GeneratorsBench bench(GeneratorSubMode::qrCode,
                          [](ToolsStudioViewModel& model) { model.setQrInput(QString()); });
    const int renders = bench.view->qrRenderCount();
    pasteAndEmpty(state, bench.qrEditor(), text, bench.settledAndPainted(),
                  [&bench] { bench.studio.viewModel->setQrInput(QString()); });
    if (bench.view->qrRenderCount() != renders)
        state.SkipWithError("the engine was asked for content beyond the largest symbol");
}
BENCHMARK(BM_GeneratorsView_QRPaste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One step of the password length slider while dragged (8 to 64 and back): the length stored, a new password
// made, the label, pills and password shown and painted.
void BM_GeneratorsView_SliderStep(benchmark::State& state) {
    GeneratorsBench bench(GeneratorSubMode::password,
                          [](ToolsStudioViewModel& model) { model.setPasswordLength(8); });
    GlassSlider* slider = bench.view->lengthSlider();
    const std::function<bool()> settled = [view = bench.view.get()] {
        if (!view->isSettled())
            return false;
        view->passwordText()->repaint();
        return true;
    };
    slider->setSliderDown(true);
    ViewTimings timings;
    int step = 1;
    for (auto _ : state) {
        if (slider->value() + step > slider->maximum() || slider->value() + step < slider->minimum())
            step = -step;
        ViewTiming timing;
        QElapsedTimer since;
        since.start();
        slider->setSliderPosition(slider->value() + step);
        timing.longestStallMs = since.nsecsElapsed() / 1e6;
        runUntilSettled(timing, since, settled, timing.longestStallMs);
        timings.add(timing);
    }
    slider->setSliderDown(false);
    timings.report(state, false);
}
BENCHMARK(BM_GeneratorsView_SliderStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(112);

} // namespace
