/*
 * Times the text-case engine on the 100k-line fixture: text statistics, case conversion in each
 * mode, sorting, deduplicating and trimming empty lines. A separate benchmark times one
 * number-base conversion. Each text benchmark loads its input through VEDERIRUR_BENCH_INPUT, which
 * declares the pointer it uses. Each one reports bytes processed as iterations times the input
 * size, so the results compare as throughput over the same input.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "format/TextCaseAndBaseEngine.h"

using namespace VedeRirurCore;

namespace {

void BM_TextCase_TextStatsText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCaseAndBaseEngine::textStats(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_TextCase_TextStatsText100k)->Unit(benchmark::kMillisecond);

void BM_TextCase_ConvertCaseText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    // The benchmark argument indexes allTextCaseModes, so each registered run converts with
    // exactly one mode, and the label shows that mode's raw value.
    const auto mode = allTextCaseModes[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(rawValue(mode)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCaseAndBaseEngine::convertCase(*text, mode));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
// DenseRange includes both ends, so the upper bound is size minus one; with five modes the runs
// take arguments 0 through 4.
BENCHMARK(BM_TextCase_ConvertCaseText100k)
    ->DenseRange(0, allTextCaseModes.size() - 1)
    ->Unit(benchmark::kMillisecond);

void BM_TextCase_SortLinesText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCaseAndBaseEngine::sortLines(*text, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_TextCase_SortLinesText100k)->Unit(benchmark::kMillisecond);

void BM_TextCase_DeduplicateLinesText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCaseAndBaseEngine::deduplicateLines(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_TextCase_DeduplicateLinesText100k)->Unit(benchmark::kMillisecond);

void BM_TextCase_TrimEmptyLinesText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCaseAndBaseEngine::trimEmptyLines(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_TextCase_TrimEmptyLinesText100k)->Unit(benchmark::kMillisecond);

void BM_TextCase_ConvertNumber(benchmark::State& state) {
    // A constant literal input needs no fixture file, so this benchmark runs even when the text
    // inputs are absent.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TextCaseAndBaseEngine::convertNumber("0xFFFF_FFFF_FFFF_FFFF", NumberBase::hexadecimal));
}
BENCHMARK(BM_TextCase_ConvertNumber);

} // namespace
