/*
 * Times the timestamp engine: reading each line of a generated input into a full report against a
 * fixed reference date, and formatting the current time. The parse bench splits the input into
 * lines before timing, counts lines the parser throws on and skips the run if any did.
 */
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "base/VedeRirurError.h"
#include "inspect/InspectAndTestEngine.h"

using namespace VedeRirurCore;

// Each line read into a full report (five text forms, relative phrases), as the converter does per input.
static void BM_Timestamp_ParseLines_Iso100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "time/iso-100k.txt");
    std::vector<std::string_view> lines;
    // The views point into the loaded input, which must outlive them; blank lines are dropped, and
    // a last line without a newline is still taken.
    for (std::size_t start = 0; start < text->size();) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        if (end > start)
            lines.emplace_back(text->data() + start, end - start);
        // After the last line, end equals the size, so start passes it and the loop stops.
        start = end + 1;
    }
    std::size_t failures = 0;
    for (auto _ : state) {
        for (const std::string_view line : lines) {
            try {
                benchmark::DoNotOptimize(InspectAndTestEngine::parseTimestamp(line, Date{1704164645}));
            } catch (const VedeRirurError&) {
                ++failures;
            }
        }
    }
    if (failures)
        state.SkipWithError("some lines were not recognised");
    // Each iteration reads every line, so the items are iterations times lines.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Timestamp_ParseLines_Iso100k)->Unit(benchmark::kMillisecond);

static void BM_Timestamp_FormatNow(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::formatTimestamp(Date::now(), Date::now()));
}
BENCHMARK(BM_Timestamp_FormatNow)->Unit(benchmark::kMicrosecond);
