#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "format/FormatAndConvertEngine.h"

using namespace VedeRirurCore;

// The operations of the format-and-convert entry point that are its own (the others are measured with
// their engines), on 100,000 lines (about 10 MB) of logs, CSV and URLs with some non-ASCII text.
namespace {

void BM_FormatAndConvert_ReverseLinesText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatAndConvertEngine::reverseLines(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_FormatAndConvert_ReverseLinesText100k)->Unit(benchmark::kMillisecond);

void BM_FormatAndConvert_AsciiHexDumpText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatAndConvertEngine::asciiHexDump(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_FormatAndConvert_AsciiHexDumpText100k)->Unit(benchmark::kMillisecond);

} // namespace
