#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "ViewBenchSupport.h"
#include "viewmodel/ToolsStudioViewModel.h"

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

// A clipboard far over the detector's limit (ten megabytes of log text) is passed over, not read.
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

// The sidebar reads the filtered sections on each keystroke in its search field: a query that keeps a few
// tools, one that keeps none (every title, subtitle and keyword is tested), and a pasted megabyte.
static void BM_ToolsStudioViewModel_FilteredGroups(benchmark::State& state) {
    BenchStudio studio;
    const QString queries[] = {QStringLiteral(" Json\n"), QStringLiteral("zzz"),
                               QString(1 << 20, u'a') + QStringLiteral("İı")};
    const QString& query = queries[state.range(0)];
    studio.viewModel->setSearchText(query);
    std::size_t sections = 0;
    for (auto _ : state) {
        const auto groups = studio.viewModel->filteredGroups();
        sections += groups.size();
        benchmark::DoNotOptimize(groups.data());
    }
    state.SetLabel(state.range(0) == 0 ? "two tools" : state.range(0) == 1 ? "no match" : "1 MB query");
    if (state.range(0) == 0 && static_cast<std::int64_t>(sections) != state.iterations())
        state.SkipWithError("the JSON tools were not found");
}
BENCHMARK(BM_ToolsStudioViewModel_FilteredGroups)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The encoders tool re-encodes its input as it changes: a megabyte of text.
static void BM_ToolsStudioViewModel_RunBase64Encode1MB(benchmark::State& state) {
    BenchStudio studio;
    QString text;
    while (text.size() < (1 << 20))
        text += QStringLiteral("Deep Sea Glass · ünicode ✓ ");
    studio.viewModel->setBase64Input(text);
    for (auto _ : state)
        studio.viewModel->runBase64Encode();
    if (studio.viewModel->base64Output().isEmpty())
        state.SkipWithError("nothing was encoded");
}
BENCHMARK(BM_ToolsStudioViewModel_RunBase64Encode1MB)->Unit(benchmark::kMillisecond);
