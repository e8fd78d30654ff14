#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "design/VazeButton.h"
#include "format/FormatAndConvertEngine.h"
#include "tools/YAMLJSONConverterView.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassTextEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace VedeRirurBench;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

enum class Panel {
    json,
    yaml
};

// The converter over a bench view model with the text in one panel and the other empty.
struct ConverterBench : ViewBench<YAMLJSONConverterView> {
    ConverterBench(Panel panel, const QString& text)
        : ViewBench([panel, &text](ToolsStudioViewModel& model) {
              model.setYamlJsonLeft(panel == Panel::json ? text : QString());
              model.setYamlJsonRight(panel == Panel::yaml ? text : QString());
          }) {}
    GlassTextEditor* editor(Panel panel) const {
        return (panel == Panel::json ? view->jsonEditor() : view->yamlEditor())->editor();
    }
    void empty(Panel panel) {
        if (panel == Panel::json)
            studio.viewModel->setYamlJsonLeft(QString());
        else
            studio.viewModel->setYamlJsonRight(QString());
        settleFirst(settled());
    }
};

// The generated input as text, or a skipped benchmark.
std::optional<QString> inputText(benchmark::State& state, const char* path) {
    if (const std::string* input = VedeRirurBench::input(path))
        return QString::fromStdString(*input);
    state.SkipWithError((std::string("input not generated: ") + path).c_str());
    return std::nullopt;
}

// One keystroke at a line end near the middle of a 1 MB panel: a letter typed, then erased, in turn.
// Nothing converts while typing; this is the editor and its binding.
void BM_YAMLJSONConverterView_Keystroke(benchmark::State& state, const char* path, Panel panel) {
    const std::optional<QString> text = inputText(state, path);
    if (!text)
        return;
    ConverterBench bench(panel, *text);
    placeCursorAfterTheMiddle(bench.editor(panel), u'\n');
    typeAndErase(state, bench.editor(panel), bench.settled());
}
BENCHMARK_CAPTURE(BM_YAMLJSONConverterView_Keystroke, json1m, "json/doc-1m.json", Panel::json)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_YAMLJSONConverterView_Keystroke, yaml1m, "yaml/doc-1m.yaml", Panel::yaml)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// A 20 MB paste into the emptied YAML panel: the paste's own duration, then the longest stall after it.
void BM_YAMLJSONConverterView_Paste(benchmark::State& state) {
    const std::optional<QString> text = inputText(state, "yaml/doc-20m.yaml");
    if (!text)
        return;
    ConverterBench bench(Panel::yaml, QString());
    pasteAndEmpty(state, bench.editor(Panel::yaml), *text, bench.settled(),
                  [&bench] { bench.studio.viewModel->setYamlJsonRight(QString()); });
}
BENCHMARK(BM_YAMLJSONConverterView_Paste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A conversion button on a big document. click_ms is the click's own turn (small input converts inside it,
// big input only starts the worker); worst_stall_after_ms the longest turn until the result shows (its
// arrival: the other panel's field and editor taking the text); engine_ms the same conversion without the
// view (the text to UTF-8, the engine, the result back). The click answers within a frame or misses.
void BM_YAMLJSONConverterView_Convert(benchmark::State& state, const char* path, Panel from) {
    const std::optional<QString> text = inputText(state, path);
    if (!text)
        return;
    const Panel to = from == Panel::json ? Panel::yaml : Panel::json;
    ConverterBench bench(from, *text);
    auto* button = bench.view->findChild<VevoZov::VazeButton*>(
        from == Panel::json ? QStringLiteral("jsonToYamlButton") : QStringLiteral("yamlToJsonButton"));
    double clickMs = 0;
    double engineMs = 0;
    double stallAfterMs = 0;
    for (auto _ : state) {
        QElapsedTimer click;
        click.start();
        button->click();
        clickMs += click.nsecsElapsed() / 1e6;
        state.PauseTiming();
        ViewTiming after;
        QElapsedTimer since;
        since.start();
        runUntilSettled(after, since, bench.settled(), after.longestStallMs);
        stallAfterMs = std::max(stallAfterMs, after.longestStallMs);

        QElapsedTimer engine;
        engine.start();
        const std::string source = text->toStdString();
        const QString converted = QString::fromStdString(
            from == Panel::json ? Engine::jsonToYAML(source) : Engine::yamlToJSON(source, 2, false));
        engineMs += engine.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(converted.size());
        bench.empty(to);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["click_ms"] = clickMs / n;
    state.counters["engine_ms"] = engineMs / n;
    state.counters["worst_stall_after_ms"] = stallAfterMs;
    state.SetLabel(clickMs / n <= 16 ? "MEETS click<=16ms" : "MISSES click<=16ms");
    if (bench.studio.viewModel->yamlJsonError())
        state.SkipWithError("the conversion failed");
}
BENCHMARK_CAPTURE(BM_YAMLJSONConverterView_Convert, jsonToYaml1m, "json/doc-1m.json", Panel::json)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_YAMLJSONConverterView_Convert, yamlToJson1m, "yaml/doc-1m.yaml", Panel::yaml)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_YAMLJSONConverterView_Convert, jsonToYaml20m, "json/doc-20m.json", Panel::json)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_YAMLJSONConverterView_Convert, yamlToJson20m, "yaml/doc-20m.yaml", Panel::yaml)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
