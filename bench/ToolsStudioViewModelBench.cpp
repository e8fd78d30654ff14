#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "ToolsStudioViewModel.h"
#include "ViewBenchSupport.h"

using VedeRirurBench::BenchStudio;
using VedeRirurBench::jsonOfLength;

// Two megabyte inputs of equal length that differ only in their last character: the setter's comparison
// reads them in full, then stores and notifies.
static void BM_ToolsStudioViewModel_SetJsonInput1MB(benchmark::State& state) {
    BenchStudio studio;
    const QString first = jsonOfLength(1 << 20);
    QString second = first;
    second[second.size() - 2] = u'\t';
    std::int64_t notifications = 0;
    QObject::connect(studio.viewModel.get(), &ToolsStudioViewModel::jsonInputChanged,
                     [&] { ++notifications; });
    bool odd = false;
    for (auto _ : state) {
        studio.viewModel->setJsonInput(odd ? first : second);
        odd = !odd;
    }
    if (notifications != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a change was not notified");
}
BENCHMARK(BM_ToolsStudioViewModel_SetJsonInput1MB)->Unit(benchmark::kMicrosecond);

// Every activation re-reads the clipboard: a JSON text just under the detector's limit is read in full.
static void BM_ToolsStudioViewModel_RefreshClipboardSuggestion199999JSON(benchmark::State& state) {
    BenchStudio studio;
    studio.desktop->text = jsonOfLength(199'999);
    for (auto _ : state)
        studio.viewModel->refreshClipboardSuggestion();
    if (!studio.viewModel->clipboardSuggestion() ||
        studio.viewModel->clipboardSuggestion()->tool != VedeRirurCore::ToolIdentifier::jsonStudio)
        state.SkipWithError("the JSON was not recognised");
}
BENCHMARK(BM_ToolsStudioViewModel_RefreshClipboardSuggestion199999JSON)->Unit(benchmark::kMillisecond);

// A clipboard far over the detector's limit (ten megabytes of log text) is passed over, not examined.
static void BM_ToolsStudioViewModel_RefreshClipboardSuggestion10MBText(benchmark::State& state) {
    BenchStudio studio;
    QString text;
    while (text.size() < 10 * (1 << 20))
        text += QStringLiteral("2026-12-12T23:50:12Z INFO request served in 12 ms\n");
    studio.desktop->text = text;
    for (auto _ : state)
        studio.viewModel->refreshClipboardSuggestion();
}
BENCHMARK(BM_ToolsStudioViewModel_RefreshClipboardSuggestion10MBText)->Unit(benchmark::kMillisecond);
