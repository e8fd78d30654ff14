#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "InspectAndTestEngine.h"

using namespace VedeRirurCore;

namespace {

// What the cron view does on each keystroke: ten runs from now in a zone.
void BM_InspectAndTest_CronNext10Runs(benchmark::State& state, const char* expression, const char* zone) {
    const Date from{1773137740.0}; // 2026-03-10T10:15:40Z
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::parseCron(expression, from, 10, zone));
}
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, weekdays_utc, "*/15 9-17 * * 1-5", "UTC")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, daily_new_york, "0 9 * * *", "America/New_York")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, daily_local_zone, "0 9 * * *", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_InspectAndTest_CronNext10Runs, leap_day_utc, "0 0 29 2 *", "UTC")
    ->Unit(benchmark::kMicrosecond);

void BM_InspectAndTest_DiffLinesText100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(left, "text/lines-100k.txt");
    VEDERIRUR_BENCH_INPUT(right, "text/lines-100k.v2.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::diffLines(*left, *right));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (left->size() + right->size())));
}
BENCHMARK(BM_InspectAndTest_DiffLinesText100k)->Unit(benchmark::kMillisecond);

// One changed block in the middle, small enough for the table walk.
void BM_InspectAndTest_DiffLinesText100kOneBlock(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(left, "text/lines-100k.txt");
    const std::size_t cut = left->find('\n', left->size() / 2);
    std::string right = left->substr(0, cut);
    for (int k = 0; k < 500; ++k)
        right += "\nchanged line " + std::to_string(k);
    right += left->substr(left->find('\n', cut + 40'000));
    for (auto _ : state)
        benchmark::DoNotOptimize(InspectAndTestEngine::diffLines(*left, right));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (left->size() + right.size())));
}
BENCHMARK(BM_InspectAndTest_DiffLinesText100kOneBlock)->Unit(benchmark::kMillisecond);

} // namespace
