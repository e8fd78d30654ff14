/*
 * Times three small core operations: the round trip of every tool identifier through its raw
 * value, and grapheme counting and UTF-8 validation over the 100,000-line text input. The last two
 * also report bytes per second.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "base/UnicodeText.h"
#include "studio/ToolCatalog.h"

using namespace VedeRirurCore;

static void BM_Catalog_RawValueLookup(benchmark::State& state) {
    // Each iteration converts every identifier in allToolIdentifiers to its raw value and back, so
    // the time per iteration grows with the size of the catalog.
    for (auto _ : state)
        for (ToolIdentifier tool : allToolIdentifiers)
            benchmark::DoNotOptimize(fromRawValue<ToolIdentifier>(rawValue(tool)));
}
BENCHMARK(BM_Catalog_RawValueLookup);

static void BM_Unicode_GraphemeCount_Text100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(UnicodeText::graphemeCount(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Unicode_GraphemeCount_Text100k)->Unit(benchmark::kMillisecond);

static void BM_Unicode_ValidateUTF8_Text100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(UnicodeText::isValidUTF8(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Unicode_ValidateUTF8_Text100k)->Unit(benchmark::kMillisecond);
