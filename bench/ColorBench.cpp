#include <array>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "base/VedeRirurError.h"
#include "design/DesignAndColorEngine.h"

using namespace VedeRirurCore;

namespace {

// What users type and paste into the colour fields, in every accepted form.
constexpr std::array<std::string_view, 10> kColorTexts{
    "#FFA95C",
    "  #fa08\n",
    "ffaa0080",
    "rgb(255, 169, 92)",
    "RGBA(51 102 153 / 50%)",
    "rgba(128, 128, 128, 0.998)",
    "hsl(28, 100%, 68%)",
    "hsla(210deg, 50%, 40%, 0.5)",
    "#336699CC",
    "rgb(150%, -10%, 50%)",
};

} // namespace

static void BM_Color_ParseMixed(benchmark::State& state) {
    std::size_t bytes = 0;
    for (std::string_view text : kColorTexts)
        bytes += text.size();
    for (auto _ : state)
        for (std::string_view text : kColorTexts)
            benchmark::DoNotOptimize(DesignAndColorEngine::parseColor(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kColorTexts.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Color_ParseMixed);

// A megabyte pasted into the field: one rgb() with a long run of separators, read once, linearly.
static void BM_Color_ParseLongRGB1M(benchmark::State& state) {
    std::string text = "rgb(12";
    text.append(1 << 20, ' ');
    text += ",34,56)";
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignAndColorEngine::parseColor(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Color_ParseLongRGB1M)->Unit(benchmark::kMillisecond);

// The report with the longest search: lightening runs to white and fails, then 24 steps darker.
static void BM_Color_WCAGReportSearchBothDirections(benchmark::State& state) {
    const ColorValue foreground(0.45, 0.45, 0.45, 1);
    const ColorValue background(0.5, 0.5, 0.5, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignAndColorEngine::wcagReport(foreground, background));
}
BENCHMARK(BM_Color_WCAGReportSearchBothDirections);

static void BM_Color_WCAGReportPassing(benchmark::State& state) {
    const ColorValue foreground(0, 0, 0, 1);
    const ColorValue background(1, 1, 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignAndColorEngine::wcagReport(foreground, background));
}
BENCHMARK(BM_Color_WCAGReportPassing);

static void BM_Color_Harmonies(benchmark::State& state) {
    const ColorValue color(1, 0.663, 0.361, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DesignAndColorEngine::harmonies(color));
}
BENCHMARK(BM_Color_Harmonies);

// A large paste that is not a colour (what the clipboard detector may hand over): rejected after trimming.
static void BM_Color_ParseRejectsLargeText(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state) {
        try {
            DesignAndColorEngine::parseColor(*text);
        } catch (const VedeRirurError& error) {
            benchmark::DoNotOptimize(error.message().size());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Color_ParseRejectsLargeText)->Unit(benchmark::kMillisecond);

// One megabyte of hexadecimal digits after "#": every digit is checked before the length is refused.
static void BM_Color_ParseLongHex1M(benchmark::State& state) {
    std::string text = "#";
    text.append(1 << 20, 'a');
    for (auto _ : state) {
        try {
            DesignAndColorEngine::parseColor(text);
        } catch (const VedeRirurError& error) {
            benchmark::DoNotOptimize(error.message().size());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Color_ParseLongHex1M)->Unit(benchmark::kMillisecond);
